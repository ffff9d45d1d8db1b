#include "winpages/win_wizard.h"

#include "config/choices.h"
#include "config/drive_list.h"
#include "winpages/win_pages.h"

namespace sweepkin {

std::string WinWizardOptions::Drive() const {
    const DrivePage* page = wizard_.FindDrivePage();
    return page != nullptr ? page->SelectedDrive() : std::string();
}

bool WinWizardOptions::Temporary() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Kinds().temporary;
}

bool WinWizardOptions::Unneeded() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Kinds().unneeded;
}

bool WinWizardOptions::Installation() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Kinds().installation;
}

bool WinWizardOptions::CleanDefault() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr && page->CleanDefault();
}

// With no page to ask, list only: nothing is removed.
int WinWizardOptions::Aggressiveness() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->Aggressiveness() : 0;
}

ReportMode WinWizardOptions::Report() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->Report() : ReportMode::Create;
}

bool WinWizardOptions::ServerMode() const {
    const ConfigurationPage* page = wizard_.FindConfigurationPage();
    return page != nullptr && page->ServerMode();
}

bool WinWizardOptions::ToTrash() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr && page->ToTrash();
}

// With no page to ask, the saved list: a kept folder stays kept.
std::vector<std::string> WinWizardOptions::KeepPatterns() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->KeepPatterns() : LoadKeepList();
}

// With no page to ask, the saved trash age: young trash entries stay.
int WinWizardOptions::TrashDays() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->TrashDays() : LoadSavedChoices().mode.trashDays;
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
