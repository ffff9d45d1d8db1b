// The wizard's flow, free of widgets. How its pieces fit:
//
//   PageFlow (page_flow.h)      which page each Next and Previous leads to, the Show
//                               switches, the pages the closing page releases
//   Page, Application (page.h)  the window operations the flow needs of a page
//   MessageBoxes (message_box.h) every box the program shows, with its titles;
//   ConfirmExit (confirm_exit.h) the question behind every page's close box
//   qt_platform.h               the Qt side of Application and MessageBoxes
//
// How the user moves through the wizard: which page each Next and Previous leads to,
// the three Show switches that skip the welcome page or end the program, and which
// pages the closing page releases. Every move shows the new page before it hides the
// old one, so the new page's show handler runs while the old page is still up.
#pragma once

#include <array>

#include "flow/page.h"

namespace sweepkin {

class PageFlow {
  public:
    explicit PageFlow(Application& app) : app_(app) {}
    PageFlow(const PageFlow&) = delete;
    PageFlow& operator=(const PageFlow&) = delete;

    // Called once per page as it is created; the page is hidden until shown.
    void Attach(PageId id, Page& page);

    // Shows the welcome page, the main window: the show that starts the event loop.
    void Start();

    // Next (Finish, Close) and Previous (Exit) of a page, after the page's own checks
    // and settings writes have succeeded. A released page moves nowhere.
    void Forward(PageId from);
    void Back(PageId from);
    // False where a page's Previous leads nowhere: the closing and configuration
    // pages, and the drive page once the welcome page has been released.
    bool CanGoBack(PageId from) const;

    // The rules of the three show handlers, each given its Show switch as read now.
    void WelcomeShown(bool showWelcome);
    void ClosingShown(bool showClosing);
    void ConfigurationShown(bool showConfiguration);

    // Attached and not released.
    bool Exists(PageId id) const;
    bool Visible(PageId id) const;
    void Release(PageId id);
    void Terminate() { app_.Terminate(); }
    Application& App() { return app_; }

  private:
    void Move(PageId from, PageId to);
    Page* Find(PageId id) const;

    struct Slot {
        Page* page = nullptr;
        bool released = false;
    };

    Application& app_;
    std::array<Slot, kPageCount> slots_{};
    bool starting_ = false;
};

}  // namespace sweepkin
