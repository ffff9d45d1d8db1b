// The Win32 wizard: the seven pages of wizard.rc as plain Win32 dialogs over the
// same flow (flow/), choices and texts (config/) and engine as the Qt wizard. How
// the pieces fit:
//
//   WinWizard (win_wizard.h)         creates the seven pages in their fixed order and
//                                    reads the user's choices off their controls
//   WinPage (win_page.h)             one page's window: the fixed client area, the
//                                    picture, Enter, Esc, the close box, translation
//   the pages (win_pages.h)          one source file each, as in pages/
//   WinRunDisplay (win_run_display.h) the run's observer on the process page
//   WinReviewDialog                  the review window of a listing run, over the
//     (win_review_dialog.h)          toolkit-free config/review_list.h
//   win_platform.h                   message boxes, termination, the message loop
//   win_accessible.h                 what screen readers learn beyond the templates
//
// Everything runs on the UI thread: a cleaning run pumps the waiting messages from
// its progress calls, as the Qt process page processes events.
#pragma once

#include <array>
#include <memory>

#include "config/page_run.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "winpages/win_page.h"

namespace sweepkin {

class WinWizard;
class DrivePage;
class FileKindsPage;
class CleaningModePage;
class ConfigurationPage;

// The user's choices as the run reads them off the pages (config/page_run.h).
class WinWizardOptions final : public LivePageOptions {
  public:
    explicit WinWizardOptions(const WinWizard& wizard) : wizard_(wizard) {}

  protected:
    std::optional<std::string> ReadDrive() const override;
    std::optional<FileKinds> ReadKinds() const override;
    std::optional<ModeReading> ReadMode() const override;
    std::optional<bool> ReadServerMode() const override;

  private:
    const WinWizard& wizard_;
};

class WinWizard {
  public:
    // Creates the seven pages, all hidden, each attached to the flow; PageFlow::Start
    // shows the first.
    explicit WinWizard(const PageContext& context);
    ~WinWizard();
    WinWizard(const WinWizard&) = delete;
    WinWizard& operator=(const WinWizard&) = delete;

    // Null once the flow has released the page.
    const DrivePage* FindDrivePage() const;
    const FileKindsPage* FindFileKindsPage() const;
    const CleaningModePage* FindCleaningModePage() const;
    const ConfigurationPage* FindConfigurationPage() const;

  private:
    const WinPage* Find(PageId id) const;

    PageFlow& flow_;
    std::array<std::unique_ptr<WinPage>, kPageCount> pages_;
    RunReport lastRun_;
    WinWizardOptions options_{*this};
};

}  // namespace sweepkin
