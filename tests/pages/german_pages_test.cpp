// The pages in German: every text the user sees is translated, and every one fits
// its control on the fixed-size pages (nothing cut, wrapped past its label or left
// out of a button), at the page font the other tests use.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <utility>

#include "engine/translate.h"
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
