#include "pages/wizard.h"

#include "pages/about_page.h"
#include "pages/configuration_page.h"
#include "pages/drive_page.h"
#include "pages/lisence_page.h"
#include "pages/options2_page.h"
#include "pages/options_page.h"
#include "pages/process_page.h"

namespace sweepkin {

Wizard::Wizard(const PageContext& context) {
    auto* frmAbout = new TfrmAbout(context);
    auto* frmDrive = new TfrmDrive(context);
    auto* frmOptions = new TfrmOptions(context);
    auto* frmOptions2 = new TfrmOptions2(context);
    auto* frmProcess = new TfrmProcess(context);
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

}  // namespace sweepkin
