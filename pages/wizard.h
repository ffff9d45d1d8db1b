// The wizard's pages. Wizard creates the seven pages in their fixed order, each
// attached to the shell's PageFlow as it is built; WizardPage (wizard_page.h) is
// what they share: the fixed window, the picture, Enter and Esc, the close query
// and the error box for a failed handler. Each page is one class with its own
// Designer form (<name>_page.ui), and names its controls and handlers as the
// wizard's design does (butNext, lblInstructions, FormShow, butNextClick).
#pragma once

#include <QPointer>
#include <array>

#include "pages/wizard_page.h"

namespace sweepkin {

class TfrmAbout;
class TfrmDrive;
class TfrmOptions;
class TfrmOptions2;
class TfrmProcess;
class TfrmLisence;
class TfrmConfiguration;

class Wizard {
  public:
    // Creates frmAbout, frmDrive, frmOptions, frmOptions2, frmProcess, frmLisence and
    // frmConfiguration, in that order, all hidden; PageFlow::Start shows the first.
    explicit Wizard(const PageContext& context);
    // Deletes the pages that are still alive; nothing is asked or written.
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // Null once the page has been released and deleted.
    WizardPage* Find(PageId id) const;

  private:
    std::array<QPointer<WizardPage>, kPageCount> pages_;
};

}  // namespace sweepkin
