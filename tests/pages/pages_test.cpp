// The real pages, headless: windows, controls, keys and the settings file they
// leave behind, each test in a settings folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "flow/qt_platform.h"
#include "pages/configuration_page.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

using Pages = std::vector<PageId>;

// Base of the tests below. GoogleTest constructs it anew for each TEST_F, after the WizardTest
// part, so tree_, drive_ and drives_ can already be used in the constructor, and a folder or drive
// list changed by one test does not reach the next.
class PagesTest : public WizardTest {
  public:
    // The settings folder below HOME, as on most machines, so that the configuration
    // warning names it with a tilde; the fixture drive listed under a short name, as a
    // mount point usually has: its long path would wrap the drive information past its
    // label, and the fitting check is about the pages' own texts.
    PagesTest() {
        // Has to be in place before Start or WalkTo builds the pages.
        // ClearingTheConfigurationSwitchAsksAndNoPutsItBack compares the whole warning text, which
        // contains ~/.config, so moving this folder out of home breaks that test.
        tree_.SetEnv("XDG_CONFIG_HOME", tree_.Dir("home/.config"));
        drives_ = {{"drive [FIXTURE]", drive_, kDriveFixed}};
    }
};

// ---- windows and controls --------------------------------------------------------

TEST_F(PagesTest, EveryPageIsAFixedWindowWithItsCaptionIconAndFont) {
    // One row per page. The captions are compared whole, so the step numbers count as well: six
    // pages carry "Step n of 6", while the configuration page stands outside the numbering and is
    // the one that has a maximise box.
    const struct {
        PageId id;
        const char* caption;
        bool maximiseBox;
    } cases[] = {
        {PageId::Welcome, "Sweepkin - About - (Step 1 of 6)", false},
        {PageId::Drive, "Sweepkin - Drive - (Step 2 of 6)", false},
        {PageId::FileKinds, "Sweepkin - Options - (Step 3 of 6)", false},
        {PageId::CleaningMode, "Sweepkin - Options - (Step 4 of 6)", false},
        {PageId::Process, "Sweepkin - Process - (Step 5 of 6)", false},
        {PageId::Closing, "Sweepkin - Lisence - (Step 6 of 6)", false},
        {PageId::Configuration, "Sweepkin - Configuration -", true},
    };
    // QFontInfo reports the font that was really matched, not the one asked for, so the expected
    // family depends on what is installed. Without MS Sans Serif the pages have to resolve to
    // Liberation Sans, and a machine with neither font fails the check.
    const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                               ? QStringLiteral("MS Sans Serif")
                               : QStringLiteral("Liberation Sans");
    Start();
    for (const auto& c : cases) {
        const WizardPage* page = Page(c.id);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(page->windowTitle().toStdString(), c.caption);
        // Equal minimum and maximum sizes are what make the window fixed: the user cannot resize
        // it, even on the configuration page with its maximise box.
        EXPECT_EQ(page->minimumSize(), QSize(472, 293));
        EXPECT_EQ(page->maximumSize(), QSize(472, 293));
        const Qt::WindowFlags flags = page->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximiseBox);
        EXPECT_FALSE(page->windowIcon().isNull());
        EXPECT_EQ(QFontInfo(page->font()).family(), family);
        EXPECT_EQ(QFontInfo(page->font()).pixelSize(), 11);
        const auto* picture = Control<QLabel>(c.id, "pictureLabel");
        // The size is taken in device-independent pixels, so a 400 x 600 pixmap with a pixel ratio
        // of 2 also counts as 200 x 300. The picture is 7 pixels taller than the 293 of the page.
        // The hint is compared up to "1." so that a new minor version does not break the test.
        EXPECT_EQ(picture->pixmap().deviceIndependentSize(), QSizeF(200, 300));
        EXPECT_TRUE(picture->toolTip().startsWith(QStringLiteral("Sweepkin 1.")));
    }
}

TEST_F(PagesTest, ControlsStandAtTheirPlacesWithTheirCaptionsAndHints) {
    // The four numbers are x, y, width and height. They line up with the 472 pixel page: the
    // configuration labels end at 233 + 239 = 472 and its check boxes at 213 + 259 = 472. The
    // administrator button runs from the left edge of Previous, 242, to the right edge of Next,
    // 362 + 75 = 437. Moving one control usually means changing its neighbours' rows too.
    const ControlPlace cases[] = {
        {PageId::Welcome, "creditsLabel", {0, 0, 200, 300}, nullptr, "Internal information"},
        {PageId::Welcome, "pictureLabel", {0, 0, 200, 300}, "", nullptr},
        {PageId::Welcome, "instructionsLabel", {201, 0, 270, 250}, nullptr, "About"},
        {PageId::Welcome, "previousButton", {242, 263, 75, 25}, "&Exit", "Exit Sweepkin"},
        {PageId::Welcome, "nextButton", {362, 263, 75, 25}, "&Next", "Next page"},
        {PageId::Drive, "previousButton", {242, 263, 75, 25}, "&Previous", "Previous page"},
        {PageId::Drive, "nextButton", {362, 263, 75, 25}, "&Next", "Next page"},
        {PageId::FileKinds, "previousButton", {242, 263, 75, 25}, "&Previous", ""},
        {PageId::FileKinds, "nextButton", {362, 263, 75, 25}, "&Next", ""},
        {PageId::CleaningMode, "pictureLabel", {0, 0, 200, 301}, "", nullptr},
        {PageId::CleaningMode, "previousButton", {242, 263, 75, 25}, "&Previous", ""},
        {PageId::CleaningMode, "nextButton", {362, 263, 75, 25}, "&Next", ""},
        {PageId::Process, "previousButton", {242, 263, 75, 25}, "&Previous", "Previous page"},
        {PageId::Process, "nextButton", {362, 263, 75, 25}, "&Clean", "Clean disk"},
        {PageId::Process,
         "adminButton",
         {242, 149, 195, 25},
         "Clean as &administrator",
         "Clean with the administrator's rights, after asking for the password"},
        {PageId::Closing, "instructionsLabel", {201, 0, 270, 250}, nullptr, "License"},
        {PageId::Closing, "previousButton", {242, 263, 75, 25}, "&Previous", "Previous page"},
        {PageId::Closing, "nextButton", {362, 263, 75, 25}, "&Finish", "Finish Sweepkin"},
        {PageId::Configuration,
         "instructionsLabel",
         {201, 0, 270, 50},
         "Choose the options you want to use Sweepkin",
         "Drive"},
        {PageId::Configuration,
         "showWelcomeLabel",
         {233, 80, 239, 17},
         "Shows or hides the About screen (Step 1 of 6).",
         "Shows or hides the About screen (Step 1 of 6)"},
        {PageId::Configuration,
         "showClosingLabel",
         {233, 120, 239, 17},
         "Shows or hides the Lisence screen (Step 6 of 6).",
         "Shows or hides the Lisence screen (Step 6 of 6)"},
        {PageId::Configuration,
         "showConfigurationLabel",
         {233, 159, 239, 31},
         "Shows or hides the Configuration screen (this one).",
         "Shows or hides the Configuration screen (this one)"},
        {PageId::Configuration,
         "serverModeLabel",
         {233, 207, 239, 31},
         "Sets Sweepkin for running in a low priority mode (very useful for servers).",
         "Sets Sweepkin for running in a low priority mode (very useful for servers)."},
        {PageId::Configuration, "nextButton", {304, 263, 75, 25}, "&Close", ""},
        {PageId::Configuration,
         "showWelcomeBox",
         {213, 63, 259, 17},
         "Show &About screen",
         "Shows or hides the About screen (Step 1 of 6)"},
        {PageId::Configuration,
         "showClosingBox",
         {213, 103, 259, 17},
         "Show &Lisence screen",
         "Shows or hides the Lisence screen (Step 6 of 6)"},
        {PageId::Configuration,
         "showConfigurationBox",
         {213, 142, 259, 18},
         "Show &Configuration screen",
         "Shows or hides the Configuration screen (this one)"},
        {PageId::Configuration,
         "serverModeBox",
         {213, 190, 259, 18},
         "Run in &Server mode",
         "Sets Sweepkin for running in a low priority mode (very useful for servers)."},
    };
    Start();
    ExpectControlPlaces(cases);
    // The picture lies over the internal label; the closing page's Previous and the
    // Lisence switch can never be used.
    EXPECT_FALSE(Control(PageId::Welcome, "creditsLabel")->isVisible());
    EXPECT_FALSE(Control(PageId::Closing, "previousButton")->isEnabled());
    EXPECT_FALSE(Control(PageId::Configuration, "showClosingBox")->isEnabled());
}

TEST_F(PagesTest, TabOrderStartsAtNextAndEnterAndEscGoToTheirButtons) {
    // The names in tabOrder are object names in the order Tab visits them, beginning with the
    // control that has the focus when the page opens. The process page is the exception for Enter:
    // its button starts a cleaning run and must not be the default button.
    const struct {
        PageId id;
        std::vector<std::string> tabOrder;
        bool enterIsNext;
        const char* escButton;
    } cases[] = {
        {PageId::Welcome, {"nextButton", "previousButton"}, true, "previousButton"},
        {PageId::Drive, {"nextButton", "driveBox", "previousButton"}, true, "previousButton"},
        {PageId::FileKinds,
         {"nextButton", "temporaryBox", "unneededBox", "installationBox", "previousButton"},
         true,
         nullptr},
        {PageId::CleaningMode,
         {"nextButton", "defaultLocationsBox", "aggressivenessSlider", "reportViewButton",
          "trashBox", "previousButton"},
         true,
         nullptr},
        {PageId::Process,
         {"nextButton", "instructionsScroll", "adminButton", "reviewButton", "putBackButton",
          "previousButton"},
         false,
         nullptr},
        {PageId::Closing, {"nextButton", "previousButton"}, true, "previousButton"},
        {PageId::Configuration,
         {"nextButton", "showWelcomeBox", "showClosingBox", "showConfigurationBox",
          "serverModeBox"},
         true,
         nullptr},
    };
    Start();
    for (const auto& c : cases) {
        WizardPage* page = Page(c.id);
        SCOPED_TRACE(page->objectName().toStdString());
        std::vector<std::string> order;
        // On a page without the active focus this gives the child that will receive it, so
        // starting here checks the first focus and the order in one comparison. It is null if no
        // child was ever given the focus, and the walk below would then have nowhere to start.
        QWidget* first = page->focusWidget();
        ASSERT_NE(first, nullptr);
        QWidget* widget = first;
        // Qt links the widgets of a window in a ring, so the walk ends when it is back at its
        // first widget. The condition is already false at the start, hence do-while.
        do {
            // The ring also holds the page itself and its labels, which Tab does not stop at. The
            // filter looks at the focus policy and not at whether a control is enabled or visible,
            // so the disabled previousButton of the closing page and showClosingBox are still part
            // of the expected lists.
            if (widget != page && (widget->focusPolicy() & Qt::TabFocus) != 0)
                order.push_back(widget->objectName().toStdString());
            widget = widget->nextInFocusChain();
        } while (widget != first);
        EXPECT_EQ(order, c.tabOrder);
        EXPECT_EQ(Control<QPushButton>(c.id, "nextButton")->isDefault(), c.enterIsNext);
    }
}

// Nothing is cut off: every text fits its control at the page font.
TEST_F(PagesTest, EveryTextFitsItsControl) {
    Start();
    // Goes through the pages by number, which needs the PageId values to run from 0 to kPageCount
    // - 1 without a gap. A new page is covered as soon as kPageCount includes it.
    for (int i = 0; i < kPageCount; ++i) {
        WizardPage* page = Page(static_cast<PageId>(i));
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            SCOPED_TRACE(label->objectName().toStdString());
            const QRect room = label->contentsRect();
            // The text is measured with the label's own alignment and wrapping. Without the wrap
            // flag a long paragraph would be measured as one line and fail on its width.
            const int flags =
                static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            // The rectangle passed in guides the wrapping but does not clip the result: text with
            // too many lines comes back taller than the room, and a single word that is too long
            // comes back wider. That is what the two checks below catch.
            const QRect needed =
                QFontMetrics(label->font()).boundingRect(room, flags, label->text());
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
        }
        for (const QCheckBox* box : page->findChildren<QCheckBox*>()) {
            SCOPED_TRACE(box->objectName().toStdString());
            // The size hint includes the box and the gap before the caption, so the text width
            // needs no allowance added here, unlike for the buttons.
            EXPECT_LE(box->sizeHint().width(), box->width());
        }
        for (const QPushButton* button : page->findChildren<QPushButton*>()) {
            SCOPED_TRACE(button->objectName().toStdString());
            const QFontMetrics metrics(button->font());
            // The ampersand marks the shortcut letter and is not drawn, so it is removed before
            // measuring. The 8 pixels are kept for the frame: a button 75 wide has room for a
            // caption of 67. In the same way a button 25 high leaves 21 for the line of text.
            EXPECT_LE(
                metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 8,
                button->width());
            EXPECT_LE(metrics.height() + 4, button->height());
        }
    }
}

// ---- welcome page ----------------------------------------------------------------

TEST_F(PagesTest, WelcomeComesFirstAndEnterWritesAboutShowAndMovesOn) {
    Start();
    // Comparing the whole list shows two things at once: the welcome page is visible and no other
    // page is.
    EXPECT_EQ(VisiblePages(), Pages{PageId::Welcome});
    EXPECT_EQ(Control<QLabel>(PageId::Welcome, "instructionsLabel")->text().toStdString(),
              "Welcome to Sweepkin Version 1.1!\n\nSweepkin is a program specially designed to "
              "help you in the task of maintaining your hard disk.\n\nIt has the ability to "
              "easily remove your temporary, unneeded and installation files.\n\nNext you will "
              "be asked for the drive to clean and for the options you want to use.\n\nWe "
              "encourage you to run Sweepkin at least once a week in order to keep your system "
              "performing well and avoid the slowdown that an excess of unneeded files on your "
              "hard disk brings.");
    // Starting reads the settings but must not create the file. The first write comes from leaving
    // the page with Next, which is why the key appears only after Enter below.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    Press(PageId::Welcome, Qt::Key_Return);
    EXPECT_EQ(VisiblePages(), Pages{PageId::Drive});
    EXPECT_EQ(Setting("About", "Show"), "1");
    EXPECT_TRUE(boxes_.shown.empty());
}

// Esc here acts as the Exit button: it ends the program at once, without the question that the
// close box asks. It also writes nothing, because About/Show is saved by Next and not by leaving
// in general.
TEST_F(PagesTest, EscOnWelcomeEndsWithoutAsking) {
    Start();
    Press(PageId::Welcome, Qt::Key_Escape);
    EXPECT_EQ(app_.terminations, 1);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(PagesTest, DoubleClickSwapsPictureAndInternalLabelAndTheChoiceOutlivesAMove) {
    Start();
    auto* picture = Control<QLabel>(PageId::Welcome, "pictureLabel");
    auto* internal = Control<QLabel>(PageId::Welcome, "creditsLabel");
    EXPECT_EQ(internal->text().toStdString(),
              "Sweepkin \nVersion 1.1 \nBuild 45\n\n\nBy The Sweepkin developers");

    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(internal->isVisible());

    // Goes to the drive page and back. The label pointers taken above stay valid, since moving on
    // from the welcome page does not release it, and the swapped visibility has to survive the
    // page being hidden and shown again.
    Press(PageId::Welcome, Qt::Key_Return);
    Press(PageId::Drive, Qt::Key_Escape);
    EXPECT_EQ(VisiblePages(), Pages{PageId::Welcome});
    EXPECT_TRUE(internal->isVisible());

    QTest::mouseDClick(internal, Qt::LeftButton);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(internal->isVisible());
}

TEST_F(PagesTest, WelcomeSwitchedOffIsSkippedAndReleasedAndDrivePreviousIsDisabled) {
    WriteSettings("[About]\nShow=0\n");
    Start();
    EXPECT_EQ(VisiblePages(), Pages{PageId::Drive});
    // A skipped page is released through a queued request, so it still exists right after Start.
    // Without this call the lookup below would still find it.
    FlushReleases();
    EXPECT_EQ(Page(PageId::Welcome), nullptr);
    EXPECT_FALSE(Control(PageId::Drive, "previousButton")->isEnabled());
    // With the welcome page gone there is nothing to go back to. Esc must neither leave the drive
    // page nor end the program, as it would on the welcome page.
    Press(PageId::Drive, Qt::Key_Escape);
    EXPECT_EQ(VisiblePages(), Pages{PageId::Drive});
    EXPECT_EQ(app_.terminations, 0);
}

TEST_F(PagesTest, WelcomeSwitchedOffWhileRunningStaysOnScreen) {
    Start();
    Press(PageId::Welcome, Qt::Key_Return);
    // Has to come after the key press: leaving the welcome page writes Show=1 and would overwrite
    // this. The skip is decided at the start, so a later change of the file must not take away a
    // page already in use.
    WriteSettings("[About]\nShow=0\n");
    Press(PageId::Drive, Qt::Key_Escape);
    // Carries out whatever release is waiting, so that one queued by mistake shows up in the next
    // check and does not go unnoticed.
    FlushReleases();
    EXPECT_EQ(VisiblePages(), Pages{PageId::Welcome});
}

TEST_F(PagesTest, CloseBoxAsksAndOnlyYesEnds) {
    for (PageId id : {PageId::Welcome, PageId::Drive}) {
        WalkTo(id);
        WizardPage* page = Page(id);
        boxes_.Queue(Answer::No);
        // close() returns false when the page refuses the close event, which is how the answer No
        // keeps it open. The answer is queued beforehand because the question is asked and
        // answered inside this call.
        EXPECT_FALSE(page->close());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(app_.terminations, 0);
        boxes_.Queue(Answer::Yes);
        EXPECT_TRUE(page->close());
        EXPECT_EQ(app_.terminations, 1);
        // One box for each attempt: the first was answered No, the second Yes. Both the list and
        // the termination count are cleared at the end of the round, so the numbers hold for the
        // second page as well.
        ASSERT_EQ(boxes_.shown.size(), 2u);
        EXPECT_EQ(boxes_.shown[1].text, "Are you sure to exit?");
        EXPECT_EQ(boxes_.shown[1].title, "Sweepkin - Exit -");
        boxes_.shown.clear();
        app_.terminations = 0;
    }
}

// Walks backwards from the process page, so that no cleaning run is started. On each of the three
// pages Esc is tried first and must change nothing, then Previous moves one step, ending on the
// drive page.
TEST_F(PagesTest, MiddlePagesGoBackAndOnAndOnlyTheDrivePageTakesEsc) {
    WalkTo(PageId::Process);
    for (PageId id : {PageId::Process, PageId::CleaningMode, PageId::FileKinds}) {
        Press(id, Qt::Key_Escape);
        EXPECT_EQ(VisiblePages(), Pages{id});
        Previous(id);
    }
    EXPECT_EQ(VisiblePages(), Pages{PageId::Drive});
    // The counterpart of the test with the welcome page switched off: here that page still exists,
    // so the way back stays open.
    EXPECT_TRUE(Control(PageId::Drive, "previousButton")->isEnabled());
    Press(PageId::Drive, Qt::Key_Return);
    EXPECT_EQ(VisiblePages(), Pages{PageId::FileKinds});
    EXPECT_EQ(app_.terminations, 0);
    EXPECT_TRUE(boxes_.shown.empty());
}

// ---- closing page ----------------------------------------------------------------

TEST_F(PagesTest, ClosingPageReleasesTheFirstFourAndFinishLeadsToConfiguration) {
    // Reaching the closing page gives up the pages of the steps before the run. The process page
    // is kept, although Previous is disabled here and does not lead back to it.
    WalkTo(PageId::Closing);
    for (PageId id : {PageId::Welcome, PageId::Drive, PageId::FileKinds, PageId::CleaningMode})
        EXPECT_EQ(Page(id), nullptr);
    for (PageId id : {PageId::Process, PageId::Closing, PageId::Configuration})
        EXPECT_NE(Page(id), nullptr);
    const QString terms = Control<QLabel>(PageId::Closing, "instructionsLabel")->text();
    EXPECT_TRUE(terms.contains(QStringLiteral("MIT License")));
    EXPECT_TRUE(terms.endsWith(QStringLiteral("the issue tracker of the Sweepkin project")));

    Press(PageId::Closing, Qt::Key_Escape);
    EXPECT_EQ(VisiblePages(), Pages{PageId::Closing});
    EXPECT_EQ(app_.terminations, 0);

    Press(PageId::Closing, Qt::Key_Return);
    EXPECT_EQ(VisiblePages(), Pages{PageId::Configuration});
    EXPECT_EQ(Setting("Lisence", "Show"), "1");
}

TEST_F(PagesTest, ShowSwitchesOffEndTheProgramWhereTheirPageWouldShow) {
    WriteSettings("[Lisence]\nShow=0\n");
    WalkTo(PageId::Process);
    Next(PageId::Process);  // Clean
    // The first Next runs the cleaning and the second one leaves the page. With the closing page
    // switched off the program ends at this point and does not go on to the configuration page.
    Next(PageId::Process);
    EXPECT_EQ(app_.terminations, 1);
    EXPECT_FALSE(Page(PageId::Process)->isVisible());

    app_.terminations = 0;
    // WriteSettings replaces the whole file, so the earlier Lisence switch is gone and the closing
    // page shows again. This time the configuration page is the one left out, and Finish ends the
    // program.
    WriteSettings("[Configuration]\nShow=0\n");
    WalkTo(PageId::Closing);
    Press(PageId::Closing, Qt::Key_Return);
    EXPECT_EQ(app_.terminations, 1);
    EXPECT_TRUE(boxes_.shown.empty());
}

// ---- configuration page ----------------------------------------------------------

TEST_F(PagesTest, ConfigurationLoadsItsSwitchesAtStartWithoutAsking) {
    // The first row shows the defaults for missing keys: the three screens are on and server mode
    // is off. The last row shows that Server is on for a value other than 1 too, here -1.
    const struct {
        std::string file;
        bool about, lisence, configuration, server;
    } cases[] = {
        {"", true, true, true, false},
        {"[About]\nShow=0\n[Configuration]\nShow=1\nServer=1\n", false, true, true, true},
        {"[Lisence]\nShow=0\n[Configuration]\nShow=0\nServer=-1\n", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        Start();
        EXPECT_EQ(Control<QCheckBox>(PageId::Configuration, "showWelcomeBox")->isChecked(),
                  c.about);
        EXPECT_EQ(Control<QCheckBox>(PageId::Configuration, "showClosingBox")->isChecked(),
                  c.lisence);
        EXPECT_EQ(Control<QCheckBox>(PageId::Configuration, "showConfigurationBox")->isChecked(),
                  c.configuration);
        EXPECT_EQ(Control<QCheckBox>(PageId::Configuration, "serverModeBox")->isChecked(),
                  c.server);
    }
    // The third row loads the configuration switch as cleared. Setting it from the file must not
    // raise the warning that a click by the user does.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(PagesTest, ClearingTheConfigurationSwitchAsksAndNoPutsItBack) {
    WalkTo(PageId::Configuration);
    auto* configuration = Control<QCheckBox>(PageId::Configuration, "showConfigurationBox");
    auto* server = Control<QCheckBox>(PageId::Configuration, "serverModeBox");

    boxes_.Queue(Answer::No);
    // The click first clears the box and then asks, all before it returns. No therefore has to set
    // the box again, and that change must not ask a second time: exactly one box is expected.
    configuration->click();
    EXPECT_TRUE(configuration->isChecked());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Question);
    EXPECT_EQ(boxes_.shown[0].title, "Sweepkin - Warning -");
    EXPECT_EQ(boxes_.shown[0].text,
              "If you select not to show the configuration\nscreen, you showld manually edit the "
              "Sweepkin.ini file in your\n~/.config directory or remove it, in order to change "
              "the program\nconfiguration again.\n\nAre you sure you want not to show the "
              "configuration screen any more?");

    boxes_.Queue(Answer::Yes);
    configuration->click();
    EXPECT_FALSE(configuration->isChecked());
    EXPECT_EQ(boxes_.shown.size(), 2u);

    // While it is cleared, the server switch asks again; No puts the configuration
    // switch back and the server switch keeps its own change.
    boxes_.Queue(Answer::No);
    server->click();
    EXPECT_TRUE(configuration->isChecked());
    EXPECT_TRUE(server->isChecked());
    EXPECT_EQ(boxes_.shown.size(), 3u);

    server->click();  // the configuration switch is on: nothing to ask
    EXPECT_EQ(boxes_.shown.size(), 3u);
    // Each queued answer was used, so no expected question was left out.
    EXPECT_EQ(boxes_.Unanswered(), 0u);
}

TEST_F(PagesTest, CloseWritesTheFourSwitchesAndEnds) {
    WalkTo(PageId::Configuration);
    Control<QCheckBox>(PageId::Configuration, "showWelcomeBox")->click();
    Control<QCheckBox>(PageId::Configuration, "serverModeBox")->click();
    // The configuration switch is cleared last on purpose. Once it is off, a click on the server
    // switch asks again and would need a second answer.
    boxes_.Queue(Answer::Yes);
    Control<QCheckBox>(PageId::Configuration, "showConfigurationBox")->click();

    // Enter from a check box presses Close; Esc does nothing here.
    Control(PageId::Configuration, "serverModeBox")->setFocus();
    Press(PageId::Configuration, Qt::Key_Escape);
    EXPECT_EQ(app_.terminations, 0);
    Press(PageId::Configuration, Qt::Key_Return);
    EXPECT_EQ(app_.terminations, 1);
    EXPECT_EQ(Setting("About", "Show"), "0");
    EXPECT_EQ(Setting("Lisence", "Show"), "1");
    EXPECT_EQ(Setting("Configuration", "Show"), "0");
    EXPECT_EQ(Setting("Configuration", "Server"), "1");

    // The next start skips the welcome page.
    Start();
    EXPECT_EQ(VisiblePages(), Pages{PageId::Drive});
}

// ---- settings writes -------------------------------------------------------------

TEST_F(PagesTest, FailedWriteShowsTheErrorBoxAndKeepsThePage) {
    for (PageId id : {PageId::Welcome, PageId::Closing, PageId::Configuration}) {
        SCOPED_TRACE(static_cast<int>(id));
        WalkTo(id);
        app_.terminations = 0;
        boxes_.shown.clear();
        // Done after WalkTo, because the pages passed on the way write their own keys and would
        // already fail there.
        BreakSettingsFolder();
        Press(id, Qt::Key_Return);
        EXPECT_EQ(VisiblePages(), Pages{id});
        EXPECT_EQ(app_.terminations, 0);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].icon, ShownBox::Icon::Error);
        EXPECT_EQ(boxes_.shown[0].text, "Unable to write to Sweepkin.ini.");
        EXPECT_EQ(boxes_.shown[0].title, "Sweepkin");

        // Pressing again once the file can be written goes on.
        RepairSettingsFolder();
        Press(id, Qt::Key_Return);
        // Success looks different from page to page: welcome and closing move on to another page,
        // while the configuration page ends the program. The box count stays at 1, so the second
        // attempt showed no error.
        EXPECT_TRUE(VisiblePages() != Pages{id} || app_.terminations == 1);
        EXPECT_EQ(boxes_.shown.size(), 1u);
    }
}

// A settings file the user made read-only refuses every write, even for root: each
// writing page shows the box and stays, and the file keeps what it held.
TEST_F(PagesTest, ReadOnlySettingsFileKeepsEveryWritingPage) {
    const std::string locked = "[About]\nShow=1\n; locked by hand\n";
    for (PageId id : {PageId::Welcome, PageId::Closing, PageId::Configuration}) {
        SCOPED_TRACE(static_cast<int>(id));
        WalkTo(id);
        // Written after the walk, which changes the file itself. The content must parse as
        // ordinary settings and also holds a comment line, so that a rewrite of the file would
        // show in the comparison below.
        WriteSettings(locked);
        ::chmod(SettingsPath().c_str(), 0444);
        app_.terminations = 0;
        boxes_.shown.clear();
        Press(id, Qt::Key_Return);
        ::chmod(SettingsPath().c_str(), 0644);
        // The file is writable again before the checks begin, so a failed assertion does not leave
        // it locked.
        EXPECT_EQ(VisiblePages(), Pages{id});
        EXPECT_EQ(app_.terminations, 0);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, "Unable to write to Sweepkin.ini.");
        std::ifstream in(SettingsPath());
        // Reads the file character by character, line ends included, so the comparison is exact
        // and not just key by key.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), locked);
    }
}

TEST_F(PagesTest, SettingsFileAfterEachWayOut) {
    const std::string none = "(none)";
    // Each page saves its own key when it is left with its Next button, and the close box saves
    // nothing. Closing the drive page therefore leaves About from the step before, and closing the
    // configuration page leaves About and Lisence. Its Close button writes all four values.
    const struct {
        const char* path;
        PageId page;
        // Receives the running test as an argument, since the table is built without capturing it.
        std::function<void(PagesTest&)> leave;
        std::string about, lisence, configuration, server;
    } cases[] = {
        {"Exit on the welcome page", PageId::Welcome,
         [](PagesTest& t) { t.Press(PageId::Welcome, Qt::Key_Escape); }, none, none, none, none},
        {"close box on the drive page", PageId::Drive,
         [](PagesTest& t) {
             t.boxes_.Queue(Answer::Yes);
             t.Page(PageId::Drive)->close();
         },
         "1", none, none, none},
        {"close box on the configuration page", PageId::Configuration,
         [](PagesTest& t) {
             t.boxes_.Queue(Answer::Yes);
             t.Page(PageId::Configuration)->close();
         },
         "1", "1", none, none},
        {"Close on the configuration page", PageId::Configuration,
         [](PagesTest& t) { t.Press(PageId::Configuration, Qt::Key_Return); }, "1", "1", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears what the previous row saved, which would otherwise pass for a key written by this
        // one. Removing a file that does not exist is no error, as on the first round.
        std::filesystem::remove(SettingsPath());
        app_.terminations = 0;
        WalkTo(c.page);
        c.leave(*this);
        EXPECT_EQ(app_.terminations, 1);
        EXPECT_EQ(Setting("About", "Show"), c.about);
        EXPECT_EQ(Setting("Lisence", "Show"), c.lisence);
        EXPECT_EQ(Setting("Configuration", "Show"), c.configuration);
        EXPECT_EQ(Setting("Configuration", "Server"), c.server);
    }
}

// ---- the real event loop ---------------------------------------------------------

// With Qt's own termination: the skipped welcome page goes once the loop runs, and a
// termination request lets its handler run on and then ends the loop.
TEST_F(PagesTest, ReleaseAndTerminateTakeEffectInTheEventLoop) {
    WriteSettings("[About]\nShow=0\n");
    // Takes the place of app_, which merely counts terminations. The order of the three objects
    // matters: they are destroyed in reverse, so the wizard goes before the flow it was given, and
    // the flow before the application.
    QtApplication qtApplication;
    PageFlow flow(qtApplication);
    Wizard wizard(PageContext{flow, boxes_}, Services());
    flow.Start();
    EXPECT_NE(wizard.Find(PageId::Welcome), nullptr);  // queued, not yet carried out

    bool releasedInLoop = false;
    bool handlerRanOn = false;
    // Runs once the loop has started, after the release that flow.Start() queued. Terminate has to
    // return to its caller, so the line after it must still be reached before the loop ends.
    QTimer::singleShot(0, [&] {
        releasedInLoop = wizard.Find(PageId::Welcome) == nullptr;
        flow.Terminate();
        handlerRanOn = true;
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // a hung loop fails
    // Returns 0 for a termination through the flow. The timer above would make it 1, so a loop
    // that is never asked to end fails here after five seconds and does not block the test run.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(releasedInLoop);
    EXPECT_TRUE(handlerRanOn);
    // Ending the loop does not close the pages: the drive page is still on screen until the wizard
    // is destroyed.
    EXPECT_TRUE(wizard.Find(PageId::Drive)->isVisible());
}

}  // namespace
}  // namespace sweepkin
