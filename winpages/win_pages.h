// The seven Win32 pages, each in its own source file, over the templates of
// wizard.rc. They do what the Qt pages (pages/) do, with the same texts, rules and
// settings from config/page_texts.h and config/choices.h; their controls hold the
// user's choices while the program runs, and the run reads them there through the
// wizard (win_wizard.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/choices.h"
#include "config/drive_list.h"
#include "config/page_texts.h"
#include "config/review_list.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"
#include "engine/run_report.h"
#include "winpages/win_page.h"
#include "winpages/win_review_dialog.h"
#include "winpages/win_run_display.h"

namespace sweepkin {

// Step 1: greets the user; a double click on the picture brings up the internal
// information behind it.
class WelcomePage final : public WinPage {
  public:
    explicit WelcomePage(const PageContext& context);

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int control, int code) override;
};

// Step 2: the drive to clean, and what the chosen one is (type and space). The box
// holds the choice; the drives' paths are kept beside its entries.
class DrivePage final : public WinPage {
  public:
    DrivePage(const PageContext& context, std::vector<DriveEntry> drives);

    // The welcome page has been released (skipped at start): Previous leads nowhere.
    void WelcomeReleased();
    // The drive of the selected entry; empty when nothing is selected.
    std::string SelectedDrive() const;

  protected:
    void OnCreate() override;
    void OnCommand(int control, int code) override;

  private:
    int Selected() const;
    void UpdateDriveInfo();
    bool FitsInformation(const std::string& text) const;

    std::vector<DriveEntry> drives_;
    // Said in place of the information while nothing is selected because the saved
    // drive is not listed; empty otherwise.
    std::string savedDriveMissing_;
};

// Step 3: which kinds of files a run removes.
class FileKindsPage final : public WinPage {
  public:
    explicit FileKindsPage(const PageContext& context);

    FileKinds Kinds() const;

  protected:
    void OnCreate() override;
    void OnCommand(int control, int code) override;

  private:
    void OnInstallationToggled();
};

// Step 4: the default locations, the level (named in words under the slider), the
// report mode and the trash.
class CleaningModePage final : public WinPage {
  public:
    explicit CleaningModePage(const PageContext& context);

    bool CleanDefault() const;
    int Aggressiveness() const;
    ReportMode Report() const;
    bool ToTrash() const;
    // As the settings file held them when the page was created.
    const std::vector<std::string>& KeepPatterns() const { return keep_; }
    int TrashDays() const { return trashDays_; }
    int CacheDays() const { return cacheDays_; }

  protected:
    void OnCreate() override;
    void OnCommand(int control, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    void ShowLevelInWords();
    void KeepReportTabStopAtChoice();

    std::vector<std::string> keep_;
    int trashDays_ = CleaningMode{}.trashDays;
    int cacheDays_ = CleaningMode{}.cacheDays;
};

// What a run needs beyond the page: the user's choices, read from the other pages
// while it goes, and the program's record of the last run.
struct CleaningRun {
    const CleanOptions& options;
    RunReport& report;
};

// Step 5: runs the clean-up on this thread with the progress bar, Cancel and the
// summary in a scrolling read-only text; it is ready (Clean), running (Cancel) or
// finished (Next). A run to the trash keeps its report, and Put back puts back what
// it moved. A listing run keeps what it listed (engine/listing.h), and Review opens
// it in the review window; the entries checked there are cleaned through ApplyPlan,
// each looked at again before it goes, as sweepkin-run --apply does.
class ProcessPage final : public WinPage {
  public:
    ProcessPage(const PageContext& context, CleaningRun run);

    bool TakesMessage(const MSG& message) override;
    // The review window while it exists; null otherwise.
    const WinReviewDialog* Review() const { return review_.get(); }

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int control, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    void MakeReady();
    void Clean();
    void RunAndShow(const CleanOptions& options,
                    const std::function<RunOutcome(RunObserver&)>& run);
    void ShowNextButton();
    void PutBack();
    void OpenReview();
    void CleanChecked();
    void ForgetListing();

    CleaningRun run_;
    ProcessStage stage_ = ProcessStage::Ready;
    CancelToken cancel_;
    std::string keptReport_;
    // The last listing run's entries and the choices it ran with; the window over them
    // goes first.
    std::unique_ptr<ReviewList> listing_;
    OptionValues listingValues_;
    std::unique_ptr<WinReviewDialog> review_;
};

// Step 6: the distribution terms. Once it is up the first four pages are gone.
class ClosingPage final : public WinPage {
  public:
    explicit ClosingPage(const PageContext& context);

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int control, int code) override;
};

// Always last: the four switches; Close saves them and ends the program.
class ConfigurationPage final : public WinPage {
  public:
    explicit ConfigurationPage(const PageContext& context);

    bool ServerMode() const;

  protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int control, int code) override;

  private:
    void OnShowConfigurationToggled();
};

}  // namespace sweepkin
