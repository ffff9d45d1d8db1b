/*
 * Decides which page follows which, and shows, hides or releases pages through a table of slots
 * indexed by page id. Pages are attached before Start, and lookups go through Find, which treats a
 * released page as absent. Forward and Back choose a target and leave the switch to Move. Showing
 * a page can run its show handler, which may call back into this object and release pages or end
 * the program before Show returns.
 */
#include "flow/page_flow.h"

namespace sweepkin {
namespace {

constexpr std::size_t Index(PageId id) {
    return static_cast<std::size_t>(id);
}

}  // namespace

// Keeps a plain pointer without taking ownership; attaching again replaces the slot and clears its
// released mark.
void PageFlow::Attach(PageId id, Page& page) {
    slots_[Index(id)] = Slot{&page, false};
}

Page* PageFlow::Find(PageId id) const {
    const Slot& slot = slots_[Index(id)];
    return slot.released ? nullptr : slot.page;
}

bool PageFlow::Exists(PageId id) const {
    return Find(id) != nullptr;
}

bool PageFlow::Visible(PageId id) const {
    const Page* page = Find(id);
    return page != nullptr && page->Visible();
}

void PageFlow::Start() {
    Page* welcome = Find(PageId::Welcome);
    if (welcome == nullptr) return;
    // Set only while Show runs, so WelcomeShown, called from inside it, can tell the program's
    // start from a later return to the page.
    starting_ = true;
    welcome->Show();
    starting_ = false;
}

// With no target page nothing changes, and the source stays on screen. The source is looked up
// only after Show, because the target's show handler may have released it.
void PageFlow::Move(PageId from, PageId to) {
    Page* target = Find(to);
    if (target == nullptr) return;
    target->Show();
    // Hidden even when the new page's show handler has just asked to terminate.
    if (Page* source = Find(from)) source->Hide();
}

void PageFlow::Forward(PageId from) {
    if (!Exists(from)) return;
    switch (from) {
        case PageId::Welcome:
            Move(from, PageId::Drive);
            break;
        case PageId::Drive:
            Move(from, PageId::FileKinds);
            break;
        case PageId::FileKinds:
            Move(from, PageId::CleaningMode);
            break;
        case PageId::CleaningMode:
            Move(from, PageId::Process);
            break;
        case PageId::Process:
            Move(from, PageId::Closing);
            break;
        case PageId::Closing:
            Move(from, PageId::Configuration);
            break;
        case PageId::Configuration:
            Terminate();
            break;
    }
}

// The welcome page falls under the default: its way back is to end the program, so it counts as
// possible.
bool PageFlow::CanGoBack(PageId from) const {
    switch (from) {
        case PageId::Drive:
            return Exists(PageId::Welcome);
        case PageId::Closing:
        case PageId::Configuration:
            return false;
        default:
            return true;
    }
}

void PageFlow::Back(PageId from) {
    if (!Exists(from) || !CanGoBack(from)) return;
    switch (from) {
        // The welcome page's Previous is its Exit button.
        case PageId::Welcome:
            Terminate();
            break;
        case PageId::Drive:
            Move(from, PageId::Welcome);
            break;
        case PageId::FileKinds:
            Move(from, PageId::Drive);
            break;
        case PageId::CleaningMode:
            Move(from, PageId::FileKinds);
            break;
        case PageId::Process:
            Move(from, PageId::CleaningMode);
            break;
        case PageId::Closing:
        case PageId::Configuration:
            break;
    }
}

void PageFlow::WelcomeShown(bool showWelcome) {
    // Skipped only at start. Shown again later (the drive page's Previous) after a hand
    // edit cleared the switch, the page stays: releasing it then would leave no page
    // on screen once the drive page hides itself.
    if (showWelcome || !starting_) return;
    if (Page* drive = Find(PageId::Drive)) drive->Show();
    // This can run inside the welcome page's own show handler, which is why destruction has to be
    // queued and not immediate.
    Release(PageId::Welcome);
}

void PageFlow::ClosingShown(bool showClosing) {
    if (!showClosing) {
        Terminate();
        return;
    }
    // The process page is left out: Move still has to hide it once this handler returns.
    for (PageId id : {PageId::Welcome, PageId::Drive, PageId::FileKinds, PageId::CleaningMode})
        Release(id);
}

void PageFlow::ConfigurationShown(bool showConfiguration) {
    if (!showConfiguration) Terminate();
}

void PageFlow::Release(PageId id) {
    Page* page = Find(id);
    if (page == nullptr) return;
    // Marked before the call, so Find stops handing out the pointer and a second Release does
    // nothing.
    slots_[Index(id)].released = true;
    page->Release();
}

}  // namespace sweepkin
