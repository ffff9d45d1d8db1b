#include "pages/wizard.h"

#include "config/choices.h"
#include "pages/cleaning_mode_page.h"
#include "pages/closing_page.h"
#include "pages/configuration_page.h"
#include "pages/drive_page.h"
#include "pages/file_kinds_page.h"
#include "pages/process_page.h"
#include "pages/welcome_page.h"

namespace sweepkin {

WizardServices SystemServices() {
    return {[] { return ListDrives(); }, OpenInDesktopViewer};
}

std::string WizardCleanOptions::Drive() const {
    const DrivePage* page = wizard_.FindDrivePage();
    return page != nullptr ? page->SelectedDrive() : std::string();
}

bool WizardCleanOptions::Temporary() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Temporary();
}

bool WizardCleanOptions::Unneeded() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Unneeded();
}

bool WizardCleanOptions::Installation() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    return page != nullptr && page->Installation();
}

bool WizardCleanOptions::CleanDefault() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr && page->CleanDefault();
}

// With no page to ask, list only: nothing is removed.
int WizardCleanOptions::Aggressiveness() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->Aggressiveness() : 0;
}

ReportMode WizardCleanOptions::Report() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->Report() : ReportMode::Create;
}

bool WizardCleanOptions::ServerMode() const {
    const ConfigurationPage* page = wizard_.FindConfigurationPage();
    return page != nullptr && page->ServerMode();
}

bool WizardCleanOptions::ToTrash() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr && page->ToTrash();
}

// With no page to ask, the saved list: a kept folder stays kept.
std::vector<std::string> WizardCleanOptions::KeepPatterns() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->KeepPatterns() : LoadKeepList();
}

// With no page to ask, the saved trash age: young trash entries stay.
int WizardCleanOptions::TrashDays() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    return page != nullptr ? page->TrashDays() : LoadSavedChoices().mode.trashDays;
}

Wizard::Wizard(const PageContext& context, const WizardServices& services) {
    auto* welcomePage = new WelcomePage(context);
    auto* drivePage = new DrivePage(
        context, services.listDrives ? services.listDrives() : std::vector<DriveEntry>());
    auto* fileKindsPage = new FileKindsPage(context);
    auto* cleaningModePage = new CleaningModePage(context);
    auto* processPage = new ProcessPage(context, CleaningRun{options_, lastRun_, services.viewer});
    auto* closingPage = new ClosingPage(context);
    auto* configurationPage = new ConfigurationPage(context);
    pages_ = {welcomePage, drivePage,   fileKindsPage,    cleaningModePage,
              processPage, closingPage, configurationPage};
    QObject::connect(welcomePage, &WizardPage::Released, drivePage, &DrivePage::WelcomeReleased);
}

Wizard::~Wizard() {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) delete it->data();
}

WizardPage* Wizard::Find(PageId id) const {
    return pages_[static_cast<std::size_t>(id)].data();
}

DrivePage* Wizard::FindDrivePage() const {
    return static_cast<DrivePage*>(Find(PageId::Drive));
}

FileKindsPage* Wizard::FindFileKindsPage() const {
    return static_cast<FileKindsPage*>(Find(PageId::FileKinds));
}

CleaningModePage* Wizard::FindCleaningModePage() const {
    return static_cast<CleaningModePage*>(Find(PageId::CleaningMode));
}

ConfigurationPage* Wizard::FindConfigurationPage() const {
    return static_cast<ConfigurationPage*>(Find(PageId::Configuration));
}

}  // namespace sweepkin
