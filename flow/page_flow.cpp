#include "flow/page_flow.h"

namespace sweepkin {
namespace {

constexpr std::size_t Index(PageId id) {
    return static_cast<std::size_t>(id);
}

}  // namespace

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
    Page* welcome = Find(PageId::About);
    if (welcome == nullptr) return;
    starting_ = true;
    welcome->Show();
    starting_ = false;
}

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
        case PageId::About:
            Move(from, PageId::Drive);
            break;
        case PageId::Drive:
            Move(from, PageId::Options);
            break;
        case PageId::Options:
            Move(from, PageId::Options2);
            break;
        case PageId::Options2:
            Move(from, PageId::Process);
            break;
        case PageId::Process:
            Move(from, PageId::Lisence);
            break;
        case PageId::Lisence:
            Move(from, PageId::Configuration);
            break;
        case PageId::Configuration:
            Terminate();
            break;
    }
}

bool PageFlow::CanGoBack(PageId from) const {
    switch (from) {
        case PageId::Drive:
            return Exists(PageId::About);
        case PageId::Lisence:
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
        case PageId::About:
            Terminate();
            break;
        case PageId::Drive:
            Move(from, PageId::About);
            break;
        case PageId::Options:
            Move(from, PageId::Drive);
            break;
        case PageId::Options2:
            Move(from, PageId::Options);
            break;
        case PageId::Process:
            Move(from, PageId::Options2);
            break;
        case PageId::Lisence:
        case PageId::Configuration:
            break;
    }
}

void PageFlow::WelcomeShown(bool aboutShow) {
    // Skipped only at start. Shown again later (the drive page's Previous) after a hand
    // edit cleared the switch, the page stays: releasing it then would leave no page
    // on screen once the drive page hides itself.
    if (aboutShow || !starting_) return;
    if (Page* drive = Find(PageId::Drive)) drive->Show();
    Release(PageId::About);
}

void PageFlow::ClosingShown(bool lisenceShow) {
    if (!lisenceShow) {
        Terminate();
        return;
    }
    for (PageId id : {PageId::About, PageId::Drive, PageId::Options, PageId::Options2}) Release(id);
}

void PageFlow::ConfigurationShown(bool configurationShow) {
    if (!configurationShow) Terminate();
}

void PageFlow::Release(PageId id) {
    Page* page = Find(id);
    if (page == nullptr) return;
    slots_[Index(id)].released = true;
    page->Release();
}

}  // namespace sweepkin
