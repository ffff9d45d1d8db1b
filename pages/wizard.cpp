#include "pages/wizard.h"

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

std::optional<std::string> WizardCleanOptions::ReadDrive() const {
    const DrivePage* page = wizard_.FindDrivePage();
    if (page == nullptr) return std::nullopt;
    return page->SelectedDrive();
}

std::optional<FileKinds> WizardCleanOptions::ReadKinds() const {
    const FileKindsPage* page = wizard_.FindFileKindsPage();
    if (page == nullptr) return std::nullopt;
    return FileKinds{.temporary = page->Temporary(),
                     .unneeded = page->Unneeded(),
                     .installation = page->Installation()};
}

std::optional<LivePageOptions::ModeReading> WizardCleanOptions::ReadMode() const {
    const CleaningModePage* page = wizard_.FindCleaningModePage();
    if (page == nullptr) return std::nullopt;
    return ReadingOf(*page);
}

std::optional<bool> WizardCleanOptions::ReadServerMode() const {
    const ConfigurationPage* page = wizard_.FindConfigurationPage();
    if (page == nullptr) return std::nullopt;
    return page->ServerMode();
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
