#include "pages/wizard.h"

#include "pages/about_page.h"
#include "pages/configuration_page.h"
#include "pages/drive_page.h"
#include "pages/lisence_page.h"
#include "pages/options2_page.h"
#include "pages/options_page.h"
#include "pages/process_page.h"

namespace sweepkin {

WizardServices SystemServices() {
    return {[] { return ListDrives(); }, OpenInDesktopViewer};
}

std::string WizardCleanOptions::Drive() const {
    const TfrmDrive* page = wizard_.frmDrive();
    return page != nullptr ? page->SelectedDrive() : std::string();
}

bool WizardCleanOptions::Temporary() const {
    const TfrmOptions* page = wizard_.frmOptions();
    return page != nullptr && page->Temporary();
}

bool WizardCleanOptions::Unneeded() const {
    const TfrmOptions* page = wizard_.frmOptions();
    return page != nullptr && page->Unneeded();
}

bool WizardCleanOptions::Installation() const {
    const TfrmOptions* page = wizard_.frmOptions();
    return page != nullptr && page->Installation();
}

bool WizardCleanOptions::CleanDefault() const {
    const TfrmOptions2* page = wizard_.frmOptions2();
    return page != nullptr && page->CleanDefault();
}

// With no page to ask, list only: nothing is removed.
int WizardCleanOptions::Aggressiveness() const {
    const TfrmOptions2* page = wizard_.frmOptions2();
    return page != nullptr ? page->Aggressiveness() : 0;
}

ReportMode WizardCleanOptions::Report() const {
    const TfrmOptions2* page = wizard_.frmOptions2();
    return page != nullptr ? page->Report() : ReportMode::Create;
}

bool WizardCleanOptions::ServerMode() const {
    const TfrmConfiguration* page = wizard_.frmConfiguration();
    return page != nullptr && page->ServerMode();
}

Wizard::Wizard(const PageContext& context, const WizardServices& services) {
    auto* frmAbout = new TfrmAbout(context);
    auto* frmDrive = new TfrmDrive(
        context, services.listDrives ? services.listDrives() : std::vector<DriveEntry>());
    auto* frmOptions = new TfrmOptions(context);
    auto* frmOptions2 = new TfrmOptions2(context);
    auto* frmProcess = new TfrmProcess(context, CleaningRun{options_, runState_, services.viewer});
    auto* frmLisence = new TfrmLisence(context);
    auto* frmConfiguration = new TfrmConfiguration(context);
    pages_ = {frmAbout,   frmDrive,   frmOptions,      frmOptions2,
              frmProcess, frmLisence, frmConfiguration};
    QObject::connect(frmAbout, &WizardPage::Released, frmDrive, &TfrmDrive::WelcomeReleased);
}

Wizard::~Wizard() {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) delete it->data();
}

WizardPage* Wizard::Find(PageId id) const {
    return pages_[static_cast<std::size_t>(id)].data();
}

TfrmDrive* Wizard::frmDrive() const {
    return static_cast<TfrmDrive*>(Find(PageId::Drive));
}

TfrmOptions* Wizard::frmOptions() const {
    return static_cast<TfrmOptions*>(Find(PageId::Options));
}

TfrmOptions2* Wizard::frmOptions2() const {
    return static_cast<TfrmOptions2*>(Find(PageId::Options2));
}

TfrmConfiguration* Wizard::frmConfiguration() const {
    return static_cast<TfrmConfiguration*>(Find(PageId::Configuration));
}

}  // namespace sweepkin
