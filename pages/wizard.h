// The wizard's pages. Wizard creates the seven pages in their fixed order, each
// attached to the PageFlow (flow/) as it is built; WizardPage (wizard_page.h) is
// what they share: the fixed window, the picture, Enter and Esc, the close query
// and the error box for a failed handler. Each page is one class with its own
// Designer form (<name>_page.ui): WelcomePage, DrivePage, FileKindsPage,
// CleaningModePage, ProcessPage, ClosingPage and ConfigurationPage. Every page has
// an instructionsLabel and a nextButton, most a previousButton; handlers are named
// for what they do (LoadChoices, OnShow, OnNext, OnPrevious).
//
// The cleaning run is started by the process page (process_page.h) and reads the
// user's choices from the live controls of the drive, file-kind, cleaning-mode and
// configuration pages through the Wizard (WizardCleanOptions); it moves the process
// page's bar and label through QtRunDisplay (qt_run_display.h). The Wizard keeps the
// report of the last run.
#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "config/drive_list.h"
#include "config/page_run.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "pages/qt_run_display.h"
#include "pages/wizard_page.h"

namespace sweepkin {

class WelcomePage;
class DrivePage;
class FileKindsPage;
class CleaningModePage;
class ProcessPage;
class ClosingPage;
class ConfigurationPage;
class Wizard;

// What the wizard takes from the machine: the drives the drive page offers and the
// viewer that shows a report log. Tests give fixture drives and record the viewer.
struct WizardServices {
    std::function<std::vector<DriveEntry>()> listDrives;
    ReportViewer viewer;
};

// The machine's drives (ListDrives) and the desktop's viewer.
WizardServices SystemServices();

// The user's choices as the run reads them off the pages (config/page_run.h).
class WizardCleanOptions final : public LivePageOptions {
  public:
    explicit WizardCleanOptions(const Wizard& wizard) : wizard_(wizard) {}

  protected:
    std::optional<std::string> ReadDrive() const override;
    std::optional<FileKinds> ReadKinds() const override;
    std::optional<ModeReading> ReadMode() const override;
    std::optional<bool> ReadServerMode() const override;

  private:
    const Wizard& wizard_;
};

class Wizard {
  public:
    // Creates welcomePage, drivePage, fileKindsPage, cleaningModePage, processPage, closingPage and
    // configurationPage, in that order, all hidden; PageFlow::Start shows the first.
    Wizard(const PageContext& context, const WizardServices& services);
    // Deletes the pages that are still alive; nothing is asked or written.
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // Null once the page has been released and deleted.
    WizardPage* Find(PageId id) const;

    DrivePage* FindDrivePage() const;
    FileKindsPage* FindFileKindsPage() const;
    CleaningModePage* FindCleaningModePage() const;
    ConfigurationPage* FindConfigurationPage() const;

    // The current or last run.
    const RunReport& LastRun() const { return lastRun_; }

  private:
    std::array<QPointer<WizardPage>, kPageCount> pages_;
    RunReport lastRun_;
    WizardCleanOptions options_{*this};
};

}  // namespace sweepkin
