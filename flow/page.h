// The wizard shell's view of a page and of the application: the handful of window
// operations the page flow needs, so that the flow runs the same over Qt widgets or
// over test doubles.
#pragma once

namespace sweepkin {

// The seven pages, in creation order.
enum class PageId { Welcome, Drive, FileKinds, CleaningMode, Process, Closing, Configuration };
inline constexpr int kPageCount = 7;

class Page {
  public:
    virtual ~Page() = default;

    // Runs the page's show handler, then makes the page visible and brings it to the
    // front. The handler runs only when the page goes from hidden to shown.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Queues the page's destruction: it goes once the current handler has returned to
    // the event loop. The caller never uses the page again.
    virtual void Release() = 0;
    virtual bool Visible() const = 0;
};

class Application {
  public:
    virtual ~Application() = default;

    // Posts the quit request and returns at once: the caller's handler runs on to its
    // end, and the event loop stops when it takes the request.
    virtual void Terminate() = 0;
};

}  // namespace sweepkin
