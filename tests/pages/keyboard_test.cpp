// The pages by keyboard and by screen reader: Tab walks each page in the order the
// eye reads it, every control the focus reaches has an accessible name, Enter goes on
// to Next wherever no control takes it (and never starts a run), the slider names
// its level in words, the summary scrolls by the keys, and the style draws the focus.
// The accessible tree is Qt's (QAccessible), the one its AT-SPI bridge hands on.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <optional>

#include "pages/qt_run_display.h"
#include "pages/review_dialog.h"
#include "pages/translations.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

class KeyboardTest : public WizardTest {
  public:
    ~KeyboardTest() override { UseLanguage(""); }

    // The page shown and active, as the user meets it: Qt delivers focus events (and
    // the style draws the focus) only in the active window.
    void ActiveAt(PageId id) {
        WalkTo(id);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Page(id)));
    }
    std::string Focused(PageId id) const {
        const QWidget* focused = Page(id)->focusWidget();
        return focused != nullptr ? focused->objectName().toStdString() : "(none)";
    }
    static QAccessibleInterface* Accessible(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

// Every page from the control that has the focus when it is shown (Next), round to it
// again: top to bottom, left to right; Backtab goes the same way back. A group of
// radio buttons is one stop, at the chosen one; a disabled or hidden control none.
TEST_F(KeyboardTest, TabWalksEachPageInItsVisualOrder) {
    const struct {
        PageId id;
        std::vector<std::string> order;
    } cases[] = {
        {PageId::Welcome, {"nextButton", "previousButton"}},
        {PageId::Drive, {"nextButton", "driveBox", "previousButton"}},
        {PageId::FileKinds,
         {"nextButton", "temporaryBox", "unneededBox", "installationBox", "previousButton"}},
        {PageId::CleaningMode,
         {"nextButton", "defaultLocationsBox", "aggressivenessSlider", "reportViewButton",
          "trashBox", "previousButton"}},
        {PageId::Process, {"nextButton", "instructionsScroll", "previousButton"}},
        {PageId::Closing, {"nextButton"}},
        {PageId::Configuration,
         {"nextButton", "showWelcomeBox", "showConfigurationBox", "serverModeBox"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.size() > 1 ? c.order[1] : c.order[0]);
        ActiveAt(c.id);
        std::vector<std::string> forward{Focused(c.id)};
        std::vector<std::string> back{Focused(c.id)};
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            Press(c.id, Qt::Key_Tab);
            forward.push_back(Focused(c.id));
        }
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            Press(c.id, Qt::Key_Backtab);
            back.push_back(Focused(c.id));
        }
        std::vector<std::string> expected = c.order;
        expected.push_back(c.order.front());
        EXPECT_EQ(forward, expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(back, expected);
    }
}

// What a screen reader would announce without a name: a control the focus can reach,
// or a picture (which says it is decoration). A label tied to the control names it
// too: on Linux Qt names a combo box by its text and hands its label on as a relation.
// Hidden controls are not announced.
void CollectUnnamed(QAccessibleInterface* node, const QWidget* page,
                    std::vector<std::string>& unnamed) {
    if (node == nullptr) return;
    const auto* widget = qobject_cast<const QWidget*>(node->object());
    if (widget != nullptr && widget != page && !widget->isVisibleTo(page)) return;
    const bool announced = node->state().focusable || node->role() == QAccessible::Graphic;
    if (announced && node->text(QAccessible::Name).trimmed().isEmpty() &&
        node->relations(QAccessible::Label).isEmpty())
        unnamed.push_back(widget != nullptr ? widget->objectName().toStdString() : "(item)");
    for (int i = 0; i < node->childCount(); ++i) CollectUnnamed(node->child(i), page, unnamed);
}

TEST_F(KeyboardTest, EveryFocusableControlAndPictureHasAnAccessibleName) {
    Start();
    for (int i = 0; i < kPageCount; ++i) {
        WizardPage* page = Page(static_cast<PageId>(i));
        SCOPED_TRACE(page->objectName().toStdString());
        std::vector<std::string> unnamed;
        CollectUnnamed(Accessible(page), page, unnamed);
        EXPECT_EQ(unnamed, std::vector<std::string>{});
    }
    // Names that no caption gives, and the labels tied to their controls.
    const struct {
        PageId id;
        const char* control;
        const char* name;   // nullptr: the control's own text
        const char* label;  // nullptr: no label
    } cases[] = {
        {PageId::Drive, "driveBox", nullptr, "instructionsLabel"},
        {PageId::CleaningMode, "aggressivenessSlider", "Agressivity", "aggressivenessLabel"},
        {PageId::CleaningMode, "defaultLocationsBox", "Clean Default", "defaultLocationsLabel"},
        {PageId::FileKinds, "unneededBox", "Clean Unneeded files", "unneededLabel"},
        {PageId::Configuration, "serverModeBox", "Run in Server mode", "serverModeLabel"},
        {PageId::Process, "instructionsScroll", "Process", nullptr},
        {PageId::Process, "progressBar", "Process progress", nullptr},
        {PageId::Process, "adminButton", "Clean as administrator", nullptr},
        {PageId::Welcome, "pictureLabel", "Sweepkin's picture (decoration)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QAccessibleInterface* control = Accessible(Control(c.id, c.control));
        if (c.name != nullptr) {
            EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name);
        }
        const auto labels = control->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), c.label != nullptr ? 1 : 0);
        if (c.label != nullptr) {
            EXPECT_EQ(labels[0].first->object()->objectName().toStdString(), c.label);
        }
    }
}

// The review window after a listing run that found two entries: its filter, list
// (down to each cell, the check boxes included), buttons and choices.
TEST_F(KeyboardTest, EveryFocusableControlOfTheReviewWindowHasAnAccessibleName) {
    tree_.File("drive/a.tmp", 100);
    tree_.File("drive/sub/b.bak", 2048);
    WriteSettings("[Options]\nAgressivity=0\nDefault=0\nReport=0\n");
    WalkTo(PageId::Process);
    Next(PageId::Process);  // lists, removes nothing
    Control<QPushButton>(PageId::Process, "reviewButton")->click();
    auto* review = Page(PageId::Process)->findChild<ReviewDialog*>();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->isVisible());
    std::vector<std::string> unnamed;
    CollectUnnamed(Accessible(review), review, unnamed);
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

// Enter presses Next whatever has the focus, on every page where no control takes
// Enter itself; on the process page it never starts a run, not even on Clean itself,
// and goes on once the run is over.
TEST_F(KeyboardTest, EnterGoesToNextWhereNoControlTakesItAndNeverStartsARun) {
    const struct {
        PageId id;
        const char* focused;
        std::optional<PageId> after;  // none: the program ends
        bool finished = false;        // the process page after a (listing) run
    } cases[] = {
        {PageId::Welcome, "nextButton", PageId::Drive},
        {PageId::Drive, "driveBox", PageId::FileKinds},
        {PageId::FileKinds, "temporaryBox", PageId::CleaningMode},
        {PageId::FileKinds, "previousButton", PageId::Drive},  // a focused button takes it
        {PageId::CleaningMode, "defaultLocationsBox", PageId::Process},
        {PageId::CleaningMode, "aggressivenessSlider", PageId::Process},
        {PageId::CleaningMode, "reportCreateButton", PageId::Process},
        {PageId::CleaningMode, "trashBox", PageId::Process},
        {PageId::Process, "instructionsScroll", PageId::Process},
        {PageId::Process, "nextButton", PageId::Process},
        {PageId::Process, "instructionsScroll", PageId::Closing, true},
        {PageId::Closing, "nextButton", PageId::Configuration},
        {PageId::Configuration, "serverModeBox", std::nullopt},
    };
    WriteSettings("[Options]\nAgressivity=0\nDefault=0\nReport=0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + (c.finished ? " (finished)" : ""));
        ActiveAt(c.id);
        if (c.finished) Next(PageId::Process);
        app_.terminations = 0;
        Control(c.id, c.focused)->setFocus();
        Press(c.id, Qt::Key_Return);
        FlushReleases();
        if (c.after) {
            EXPECT_EQ(VisiblePages(), std::vector<PageId>{*c.after});
            EXPECT_EQ(app_.terminations, 0);
        } else {
            EXPECT_EQ(app_.terminations, 1);
        }
        EXPECT_TRUE(boxes_.shown.empty());
        if (c.id == PageId::Process && !c.finished) {
            EXPECT_EQ(Text(PageId::Process, "nextButton"), "&Clean");
            EXPECT_FALSE(Control(PageId::Process, "progressBar")->isVisible());
        }
    }
}

// The installation question answered, the focus is back on the page, at its box, so
// that the next key (Enter to go on) lands there.
TEST_F(KeyboardTest, AfterTheInstallationQuestionTheFocusIsBackAtTheBox) {
    WriteSettings("[Options]\nInstallation=0\n");
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        ActiveAt(PageId::FileKinds);
        auto* box = Control<QCheckBox>(PageId::FileKinds, "installationBox");
        box->setFocus();
        boxes_.Queue(answer);
        Press(PageId::FileKinds, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), answer == Answer::Yes);
        EXPECT_EQ(Focused(PageId::FileKinds), "installationBox");
        EXPECT_EQ(QApplication::activeWindow(), Page(PageId::FileKinds));
        Press(PageId::FileKinds, Qt::Key_Return);
        EXPECT_EQ(VisiblePages(), std::vector<PageId>{PageId::CleaningMode});
        boxes_.shown.clear();
    }
}

// The words follow the slider from the level loaded at start (0 sends no change) as
// the keys move it, under it and as its accessible description, and fit their label.
TEST_F(KeyboardTest, SliderNamesItsLevelInWordsInEnglishAndGerman) {
    const struct {
        const char* language;
        const char* words[4];
    } cases[] = {
        {"",
         {"list only, remove nothing", "remove, read-only files too",
          "remove, but keep read-only files",
          "remove, read-only files too, clearing every protection"}},
        {"de",
         {"nur auflisten, nichts entfernen", "entfernen, auch schreibgeschützte Dateien",
          "entfernen, schreibgeschützte Dateien aber behalten",
          "entfernen, auch schreibgeschützte Dateien, jeder Schutz wird aufgehoben"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(UseLanguage(c.language));
        WriteSettings("[Options]\nAgressivity=0\n");
        ActiveAt(PageId::CleaningMode);
        auto* slider = Control<QSlider>(PageId::CleaningMode, "aggressivenessSlider");
        const auto* words = Control<QLabel>(PageId::CleaningMode, "aggressivenessWordsLabel");
        slider->setFocus();
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE(level);
            if (level > 0) Press(PageId::CleaningMode, Qt::Key_Right);
            ASSERT_EQ(slider->value(), level);
            EXPECT_EQ(words->text().toStdString(), c.words[level]);
            EXPECT_EQ(Accessible(slider)->text(QAccessible::Description).toStdString(),
                      c.words[level]);
            const QRect room = words->contentsRect();
            const QRect needed = words->fontMetrics().boundingRect(
                room, static_cast<int>(words->alignment()) | Qt::TextWordWrap, words->text());
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
        }
    }
}

TEST_F(KeyboardTest, SummaryTakesTheFocusScrollsByTheKeysAndIsReadOut) {
    ActiveAt(PageId::Process);
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QStringLiteral("Note %1").arg(i);
    const QString summary = lines.join(QLatin1Char('\n'));
    SetInstructionsText(*Control<QLabel>(PageId::Process, "instructionsLabel"), summary);

    Press(PageId::Process, Qt::Key_Tab);
    ASSERT_EQ(Focused(PageId::Process), "instructionsScroll");
    auto* area = Control<QScrollArea>(PageId::Process, "instructionsScroll");
    EXPECT_EQ(Accessible(area)->text(QAccessible::Description), summary);
    const QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    Press(PageId::Process, Qt::Key_PageDown);
    const int pageDown = bar->value();
    EXPECT_GE(pageDown, area->viewport()->height() / 2);
    Press(PageId::Process, Qt::Key_Down);
    EXPECT_GT(bar->value(), pageDown);
    Press(PageId::Process, Qt::Key_PageUp);
    EXPECT_LT(bar->value(), pageDown);
    EXPECT_EQ(Focused(PageId::Process), "instructionsScroll");
}

// Reached by Tab, each kind of control looks different from when Tab has moved on:
// the default style draws the focus on it (or, for the frameless summary, around it).
TEST_F(KeyboardTest, TheFocusReachedByTabIsDrawn) {
    const struct {
        PageId id;
        const char* control;
    } cases[] = {
        {PageId::Drive, "driveBox"},
        {PageId::FileKinds, "temporaryBox"},
        {PageId::FileKinds, "previousButton"},
        {PageId::CleaningMode, "aggressivenessSlider"},
        {PageId::CleaningMode, "reportViewButton"},
        {PageId::Process, "instructionsScroll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ActiveAt(c.id);
        WizardPage* page = Page(c.id);
        const QWidget* control = Control(c.id, c.control);
        const QRect around =
            QRect(control->mapTo(page, QPoint(0, 0)), control->size()).adjusted(-2, -2, 2, 2);
        for (int i = 0; i < 8 && Focused(c.id) != c.control; ++i) Press(c.id, Qt::Key_Tab);
        ASSERT_EQ(Focused(c.id), c.control);
        const QImage focused = page->grab(around).toImage();
        Press(c.id, Qt::Key_Tab);
        ASSERT_NE(Focused(c.id), c.control);
        EXPECT_TRUE(page->grab(around).toImage() != focused) << "the focus is not drawn";
    }
}

// Back on the drive page by the keyboard (Enter on the box goes on, Previous on the
// next page comes back), the box has the focus again, and it is drawn so.
TEST_F(KeyboardTest, TheFocusIsDrawnOnThePageTheUserComesBackTo) {
    ActiveAt(PageId::Drive);
    WizardPage* drive = Page(PageId::Drive);
    const QWidget* box = Control(PageId::Drive, "driveBox");
    const QRect around = QRect(box->mapTo(drive, QPoint(0, 0)), box->size()).adjusted(-2, -2, 2, 2);
    const QImage unfocused = drive->grab(around).toImage();
    Press(PageId::Drive, Qt::Key_Tab);
    ASSERT_EQ(Focused(PageId::Drive), "driveBox");
    const QImage focused = drive->grab(around).toImage();
    ASSERT_TRUE(focused != unfocused);

    Press(PageId::Drive, Qt::Key_Return);
    ASSERT_EQ(VisiblePages(), std::vector<PageId>{PageId::FileKinds});
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page(PageId::FileKinds)));
    for (int i = 0; i < 8 && Focused(PageId::FileKinds) != "previousButton"; ++i)
        Press(PageId::FileKinds, Qt::Key_Tab);
    Press(PageId::FileKinds, Qt::Key_Return);
    ASSERT_EQ(VisiblePages(), std::vector<PageId>{PageId::Drive});
    ASSERT_TRUE(QTest::qWaitForWindowActive(drive));
    EXPECT_EQ(Focused(PageId::Drive), "driveBox");
    EXPECT_TRUE(drive->grab(around).toImage() == focused) << "the focus is not drawn";
}

}  // namespace
}  // namespace sweepkin
