// The pages and the review window on a small or scaled screen, headless: the tests
// run on an offscreen screen the build describes (small_screen_*.json) at the scale
// factor it sets, and every window's buttons lie inside the screen's available area.
// Where the area is smaller than a page, the page takes the room there is, its
// controls scroll above the button row and the focused one is brought into view.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "pages/review_dialog.h"
#include "wizard_fixture.h"

namespace sweepkin {
namespace {

class SmallScreenTest : public WizardTest {
  public:
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The button's whole face on the screen: inside the available area, and not cut by
    // the scrolling area it may lie in.
    static void ExpectOnScreen(const QPushButton& button) {
        SCOPED_TRACE(button.objectName().toStdString());
        const QRect onScreen(button.mapToGlobal(QPoint(0, 0)), button.size());
        EXPECT_TRUE(Available().contains(onScreen))
            << Describe(onScreen) << " outside " << Describe(Available());
        EXPECT_EQ(button.visibleRegion().boundingRect(), button.rect())
            << "seen: " << Describe(button.visibleRegion().boundingRect());
    }
    // Every shown button of the window; one in a scrolling area once it has the focus,
    // as the keyboard brings it.
    static void ExpectButtonsOnScreen(QWidget& window) {
        EXPECT_TRUE(Available().contains(window.frameGeometry()))
            << Describe(window.frameGeometry()) << " outside " << Describe(Available());
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isHidden()) continue;
            if (button->isEnabled()) {
                button->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
            }
            ExpectOnScreen(*button);
        }
    }
};

TEST_F(SmallScreenTest, EveryPageShowsItsButtonsInsideTheScreen) {
    SCOPED_TRACE("screen " + Describe(Available()) + " at " +
                 std::to_string(QGuiApplication::primaryScreen()->devicePixelRatio()));
    for (int i = 0; i < kPageCount; ++i) {
        const auto id = static_cast<PageId>(i);
        SCOPED_TRACE(i);
        WalkTo(id);
        WizardPage* page = Page(id);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        ExpectButtonsOnScreen(*page);
        // As large as the page is drawn where there is room for it, never larger.
        const QSize frame = page->frameGeometry().size() - page->size();
        EXPECT_EQ(page->size(), QSize(472, 293).boundedTo(Available().size() - frame));
    }
}

// Tab goes round the page's controls in the same order, whether they scroll or not,
// and brings each into view.
TEST_F(SmallScreenTest, TabWalksThePageInTheSameOrder) {
    WalkTo(PageId::CleaningMode);
    WizardPage* page = Page(PageId::CleaningMode);
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    std::vector<std::string> order;
    for (int i = 0; i < 7; ++i) {
        const QWidget* focused = page->focusWidget();
        order.push_back(focused->objectName().toStdString());
        // In view, scrolled there where it lies beyond the area's edge: as much of it as
        // lies inside the page as drawn.
        const auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("contentScroll"));
        const QWidget* drawn =
            scroll != nullptr && scroll->widget()->isAncestorOf(focused) ? scroll->widget() : page;
        const QPoint at = focused->mapTo(drawn, QPoint(0, 0));
        const QRect inside = (QRect(at, focused->size()) & QRect(0, 0, 472, 293)).translated(-at);
        EXPECT_EQ(focused->visibleRegion().boundingRect(), inside) << order.back();
        Press(PageId::CleaningMode, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"nextButton", "defaultLocationsBox",
                                               "aggressivenessSlider", "reportViewButton",
                                               "trashBox", "previousButton", "nextButton"}));
}

// What the page says after a listing run, with its review and administrator buttons.
TEST_F(SmallScreenTest, TheReviewWindowAndTheFinishedProcessPageShowTheirButtons) {
    tree_.File("drive/a.tmp", 10);
    WriteSettings("[Options]\nAgressivity=0\nDefault=0\nReport=1\n");
    WalkTo(PageId::Process);
    Next(PageId::Process);
    WizardPage* page = Page(PageId::Process);
    ExpectButtonsOnScreen(*page);
    if (Available().width() < 512 || Available().height() < 300)
        GTEST_SKIP() << "the review window is made for 512x300 logical pixels and up";
    Control<QPushButton>(PageId::Process, "reviewButton")->click();
    auto* review = page->findChild<ReviewDialog*>();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(review));
    ExpectButtonsOnScreen(*review);
}

}  // namespace
}  // namespace sweepkin
