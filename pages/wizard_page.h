// The common ground of the seven pages: each is a fixed-size top-level window with
// the picture on the left and its own controls on the right, and implements the
// shell's Page so that the page flow can show, hide and release it. On a screen
// whose available area is smaller than the page (a small screen, a large scale
// factor) the page takes the room there is: what lies above its button row scrolls,
// and the row stays in view at the bottom.
#pragma once

#include <QPoint>
#include <QWidget>
#include <exception>
#include <utility>
#include <vector>

#include "flow/message_box.h"
#include "flow/page.h"
#include "flow/page_flow.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace sweepkin {

// What the pages reach from their handlers: the flow (and through it the other pages
// and termination) and the message boxes.
struct PageContext {
    PageFlow& flow;
    MessageBoxes& boxes;
};

enum class MaximiseBox { Without, With };

// A shown window of its own (the review window) made no larger than the screen's
// available area with its frame, and moved inside it.
void KeepOnScreen(QWidget& window);

class WizardPage : public QWidget, public Page {
    Q_OBJECT

  public:
    // Attaches the page to the flow at once: the flow knows the page while the page's
    // own create handler runs.
    WizardPage(PageId id, const PageContext& context,
               MaximiseBox maximiseBox = MaximiseBox::Without);

    void Show() override;
    void Hide() override;
    void Release() override;
    bool Visible() const override;

    PageId Id() const { return id_; }

  signals:
    // The flow has released this page; it is deleted back in the event loop.
    void Released();

  protected:
    // After setupUi: puts the picture in place (named as decoration for screen
    // readers) and names the buttons that Enter (default) and Esc (cancel) press;
    // either may be null.
    void SetUpPage(QLabel* picture, QPushButton* defaultButton, QPushButton* cancelButton);
    // Enter's button from now on; none: Enter means nothing page-wide.
    void SetDefaultButton(QPushButton* button);

    // Runs before the page becomes visible, each time it goes from hidden to shown.
    virtual void OnShow() {}

    // Runs a handler so that no exception crosses into Qt: an exception stops the
    // handler where it was raised, and the user sees it in the error box.
    template <class Handler>
    void Guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(boxes_, error);
        }
    }

    PageFlow& Flow() const { return flow_; }
    MessageBoxes& Boxes() const { return boxes_; }

    // Whether the user's close request (close box, system menu, Alt+F4) may close the
    // window: what ConfirmExit answers, the same on every page.
    bool MayClose();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The window manager's frame is known once it has framed the window, which
    // moves it: the page fits the screen again then.
    void moveEvent(QMoveEvent* event) override;
    // Keeps the focus drawn on a page the keyboard has moved the focus in, also when
    // the user comes back to it.
    bool event(QEvent* event) override;

  private:
    // The page's size within the screen's available area, less the frame; its frame
    // moved inside the area when the size changed.
    void FitToScreen();
    // The page's controls above its button row into a scrolling area of `size` less
    // the row; the row moved to the bottom of `size` (back in place at full size).
    void ArrangeFor(QSize size);

    PageId id_;
    PageFlow& flow_;
    MessageBoxes& boxes_;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool placed_ = false;
    bool released_ = false;
    // The keyboard moved the focus in this page: the style draws it.
    bool keyboardFocus_ = false;
    // Made the first time the page is smaller than it is drawn, and kept; the row's
    // controls with their places as drawn.
    QScrollArea* contentScroll_ = nullptr;
    std::vector<std::pair<QWidget*, QPoint>> buttonRow_;
};

}  // namespace sweepkin
