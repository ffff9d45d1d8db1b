#include "winpages/win_wizard.h"

#include "config/drive_list.h"
#include "winpages/win_pages.h"

namespace sweepkin {

std::optional<std::string> WinWizardOptions::ReadDrive() const {
    const DrivePage* page = wizard_.FindDrivePage();
    if (page == nullptr) return std::nullopt;
    return page->SelectedDrive();
}

std::optional<FileKinds> WinWizardOptions::ReadKinds() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    if (page == nullptr) return std::nullopt;
    return page->Kinds();
}

std::optional<LivePageOptions::ModeReading> WinWizardOptions::ReadMode() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    if (page == nullptr) return std::nullopt;
    return ReadingOf(*page);
}

std::optional<bool> WinWizardOptions::ReadServerMode() const {
    const ConfigurationPage* page = wizard_.FindConfigurationPage();
    if (page == nullptr) return std::nullopt;
    return page->ServerMode();
}

WinWizard::WinWizard(const PageContext& context) : flow_(context.flow) {
    auto welcome = std::make_unique<WelcomePage>(context);
    auto drive = std::make_unique<DrivePage>(context, ListDrives());
    DrivePage& drivePage = *drive;
    welcome->onReleased = [&drivePage] { drivePage.WelcomeReleased(); };
    pages_ = {std::move(welcome),
              std::move(drive),
              std::make_unique<FileKindsPage>(context),
              std::make_unique<CleaningModePage>(context),
              std::make_unique<ProcessPage>(context, CleaningRun{options_, lastRun_}),
              std::make_unique<ClosingPage>(context),
              std::make_unique<ConfigurationPage>(context)};
    // In creation order: each page's create handler may rely on those before it.
    for (const auto& page : pages_) page->Create();
}

WinWizard::~WinWizard() {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) it->reset();
}

const WinPage* WinWizard::Find(PageId id) const {
    return flow_.Exists(id) ? pages_[static_cast<std::size_t>(id)].get() : nullptr;
}

const DrivePage* WinWizard::FindDrivePage() const {
    return static_cast<const DrivePage*>(Find(PageId::Drive));
}

const FileKindsPage* WinWizard::FindFileKindsPage() const {
    return static_cast<const FileKindsPage*>(Find(PageId::FileKinds));
}

const CleaningModePage* WinWizard::FindCleaningModePage() const {
    return static_cast<const CleaningModePage*>(Find(PageId::CleaningMode));
}

const ConfigurationPage* WinWizard::FindConfigurationPage() const {
    return static_cast<const ConfigurationPage*>(Find(PageId::Configuration));
}

}  // namespace sweepkin
