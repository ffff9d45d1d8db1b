// The pages in German: every text the user sees is translated, and every one fits
// its control on the fixed-size pages (nothing cut, wrapped past its label or left
// out of a button), at the page font the other tests use.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <utility>

#include "engine/translate.h"
#include "pages/listing_model.h"
#include "pages/process_page.h"
#include "pages/review_dialog.h"
#include "pages/translations.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

class GermanPagesTest : public WizardTest {
  public:
    GermanPagesTest() {
        // A short drive name, as a mount point usually has (see PagesTest).
        drives_ = {{"drive [FIXTURE]", drive_, kDriveFixed}};
    }
    ~GermanPagesTest() override { UseLanguage(""); }

    // Every named control's text, hint and caption, by page and name.
    using Texts = std::map<std::pair<int, QString>, QString>;
    Texts ShownTexts() const {
        Texts texts;
        for (int i = 0; i < kPageCount; ++i) {
            WizardPage* page = Page(static_cast<PageId>(i));
            texts[{i, QStringLiteral("caption")}] = page->windowTitle();
            for (const QWidget* w : page->findChildren<QWidget*>()) {
                const QString name = w->objectName();
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
                if (!w->toolTip().isEmpty() && name != QLatin1String("pictureLabel"))
                    texts[{i, name + QStringLiteral(" hint")}] = w->toolTip();
                if (const auto* label = qobject_cast<const QLabel*>(w);
                    label && !label->text().isEmpty())
                    texts[{i, name}] = label->text();
                if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                    texts[{i, name}] = button->text();
            }
        }
        return texts;
    }
};

TEST_F(GermanPagesTest, EveryTextOnThePagesIsTranslated) {
    Start();
    const Texts english = ShownTexts();
    ASSERT_TRUE(UseLanguage("de"));
    Start();
    const Texts german = ShownTexts();
    ASSERT_EQ(german.size(), english.size());
    for (const auto& [key, text] : german) {
        SCOPED_TRACE(std::to_string(key.first) + " " + key.second.toStdString());
        EXPECT_NE(text, english.at(key)) << text.toStdString();
    }
}

// What a control needs against what it has: a label's text within its contents (a
// word-wrapped one also by its height for its width), a check box's or radio
// button's width hint and its text's height (the indicator's height is the style's,
// the same in any language), a button's text with room for its frame.
TEST_F(GermanPagesTest, EveryGermanTextFitsItsControl) {
    ASSERT_TRUE(UseLanguage("de"));
    Start();
    for (int i = 0; i < kPageCount; ++i) {
        WizardPage* page = Page(static_cast<PageId>(i));
        SCOPED_TRACE(page->windowTitle().toStdString());
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
            const QRect room = label->contentsRect();
            const int flags =
                static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            }
        }
        for (const QAbstractButton* box : page->findChildren<QAbstractButton*>()) {
            if (qobject_cast<const QPushButton*>(box) != nullptr) continue;
            SCOPED_TRACE(box->objectName().toStdString() + ": " + box->text().toStdString());
            EXPECT_LE(box->sizeHint().width(), box->width());
            EXPECT_LE(box->fontMetrics().height(), box->height());
        }
        for (const QPushButton* button : page->findChildren<QPushButton*>()) {
            // The process page's button also reads Cancel and Next in its time.
            QStringList texts{button->text()};
            if (static_cast<PageId>(i) == PageId::Process && button->objectName() == "nextButton")
                texts << QCoreApplication::translate("ProcessPage", "&Cancel")
                      << QCoreApplication::translate("ProcessPage", "&Next");
            for (const QString& text : texts) {
                SCOPED_TRACE(button->objectName().toStdString() + ": " + text.toStdString());
                EXPECT_FALSE(text.contains(QLatin1String("Cancel")) || text == "&Next");
                const QFontMetrics metrics(button->font());
                EXPECT_LE(metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8,
                          button->width());
                EXPECT_LE(metrics.height() + 4, button->height());
            }
        }
    }
}

// Each shortcut (Alt and a letter) names one control of its page.
TEST_F(GermanPagesTest, ShortcutsAreUniqueOnEachPage) {
    ASSERT_TRUE(UseLanguage("de"));
    Start();
    for (int i = 0; i < kPageCount; ++i) {
        WizardPage* page = Page(static_cast<PageId>(i));
        std::map<QChar, QString> taken;
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            const QString text = button->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= text.size()) continue;
            const QChar key = text.at(at + 1).toLower();
            const auto [place, added] = taken.emplace(key, text);
            EXPECT_TRUE(added) << page->windowTitle().toStdString() << ": " << text.toStdString()
                               << " and " << place->second.toStdString();
        }
    }
}

// Every text of ours the review window shows, by where it shows: the window's title,
// each named control's text, hint, placeholder and accessible name, the column
// headers, the level choices, the totals and each row's kind. Paths, sizes and times
// are the drive's, not ours.
std::map<QString, QString> ReviewTexts(ReviewDialog& review) {
    std::map<QString, QString> texts;
    texts[QStringLiteral("title")] = review.windowTitle();
    for (const QWidget* w : review.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        const auto add = [&](const char* what, const QString& text) {
            if (!text.isEmpty()) texts[name + QLatin1Char(' ') + QLatin1String(what)] = text;
        };
        add("hint", w->toolTip());
        add("name", w->accessibleName());
        if (const auto* label = qobject_cast<const QLabel*>(w)) add("text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add("text", button->text());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            add("placeholder", edit->placeholderText());
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(("item " + std::to_string(i)).c_str(), combo->itemText(i));
    }
    const QAbstractItemModel& model = *review.View().sourceModel();
    for (int column = 0; column < model.columnCount(); ++column)
        texts[QStringLiteral("header %1").arg(column)] =
            model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    texts[QStringLiteral("kind")] = model.index(0, ListingModel::KindColumn).data().toString();
    return texts;
}

// The review window speaks the wizard's language throughout: every text differs from
// the English one (but for words German shares), and the drive's name is the only
// part they share.
TEST_F(GermanPagesTest, ReviewWindowIsGermanThroughout) {
    tree_.File("drive/a.tmp", 100);
    WriteSettings("[Options]\nAgressivity=0\nDefault=0\nReport=0\n");
    const auto reviewTexts = [this] {
        WalkTo(PageId::Process);
        Next(PageId::Process);
        Control<QPushButton>(PageId::Process, "reviewButton")->click();
        auto* review = Page(PageId::Process)->findChild<ReviewDialog*>();
        EXPECT_NE(review, nullptr);
        return review != nullptr ? ReviewTexts(*review) : std::map<QString, QString>();
    };
    const auto english = reviewTexts();
    ASSERT_TRUE(UseLanguage("de"));
    const auto german = reviewTexts();
    ASSERT_EQ(german.size(), english.size());
    ASSERT_GT(german.size(), 20u);
    // German has the very word.
    const QStringList sameInBoth = {QStringLiteral("&Filter:"), QStringLiteral("Filter")};
    for (const auto& [key, text] : german) {
        SCOPED_TRACE(key.toStdString() + ": " + text.toStdString());
        if (sameInBoth.contains(text)) continue;
        QString withoutDrive = text;
        withoutDrive.remove(QString::fromStdString(drive_));
        EXPECT_NE(withoutDrive, QString(english.at(key)).remove(QString::fromStdString(drive_)));
    }
    EXPECT_EQ(german.at(QStringLiteral("header 0")), QStringLiteral("Pfad"));
    EXPECT_TRUE(german.at(QStringLiteral("totalsLabel text"))
                    .startsWith(QStringLiteral("Markiert: 1 von 1")))
        << german.at(QStringLiteral("totalsLabel text")).toStdString();
    EXPECT_TRUE(boxes_.shown.empty());
}

// The administrator run's own messages come from the catalogue too.
TEST_F(GermanPagesTest, AdministratorRunsMessagesAreGerman) {
    ASSERT_TRUE(UseLanguage("de"));
    WriteSettings("[Options]\nAgressivity=1\nDefault=0\nTrash=0\nReport=1\n");
    WalkTo(PageId::Process);
    auto* page = static_cast<ProcessPage*>(Page(PageId::Process));
    page->SetAdministratorRun({QString::fromStdString(tree_.Path("no-runner")),
                               QString::fromStdString(tree_.Path("no-pkexec")),
                               [](const std::string&) { return true; }});
    Control<QPushButton>(PageId::Process, "adminButton")->click();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_TRUE(boxes_.shown[0].text.starts_with("Sweepkin kann " + tree_.Path("no-pkexec") +
                                                 " nicht starten: "))
        << boxes_.shown[0].text;
}

// The texts of the Qt-free layers follow the same language: the drive information
// comes from the drive list's words.
TEST_F(GermanPagesTest, EngineTextsFollowTheWizardsLanguage) {
    ASSERT_TRUE(UseLanguage("de"));
    EXPECT_EQ(CurrentLanguage(), "de");
    Start();
    const std::string information = Text(PageId::Drive, "driveInformationLabel");
    EXPECT_TRUE(information.starts_with("Laufwerk drive [FIXTURE] (")) << information;
    EXPECT_NE(information.find("\nGesamt: "), std::string::npos) << information;
    // Qt's own, for the message boxes' standard buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    UseLanguage("");
    EXPECT_EQ(CurrentLanguage(), "");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_EQ(QCoreApplication::translate("WelcomePage", "&Next"), QStringLiteral("&Next"));
}

}  // namespace
}  // namespace sweepkin
