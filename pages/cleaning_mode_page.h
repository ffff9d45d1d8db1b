// The cleaning-mode page, step 4: whether the default junk locations are emptied
// first, the aggressiveness level (0 lists only, 1 to 3 remove; named in words under
// the slider) and what becomes of the report log. Its controls hold the choices while
// the program runs; the cleaning run reads them there.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/choices.h"
#include "engine/run_options.h"
#include "pages/wizard_page.h"
#include "ui_cleaning_mode_page.h"

namespace sweepkin {

class CleaningModePage final : public WizardPage {
    Q_OBJECT

  public:
    explicit CleaningModePage(const PageContext& context);

    bool CleanDefault() const { return ui.defaultLocationsBox->isChecked(); }
    int Aggressiveness() const { return ui.aggressivenessSlider->value(); }
    // The buttons are tested in the order Disabled, Create; anything else is View.
    ReportMode Report() const;
    bool ToTrash() const { return ui.trashBox->isChecked(); }
    // The keep list as the settings file held it when the page was created.
    const std::vector<std::string>& KeepPatterns() const { return keep_; }
    // The trash age as the settings file held it when the page was created; no control
    // shows it (the file and sweepkin-run --trash-days set it).
    int TrashDays() const { return trashDays_; }
    int CacheDays() const { return cacheDays_; }

  private:
    void LoadChoices();
    void ShowLevelInWords();
    void KeepReportTabStopAtChoice();
    std::array<QRadioButton*, 3> ReportButtons() const {
        return {ui.reportDisabledButton, ui.reportCreateButton, ui.reportViewButton};
    }
    void OnPrevious();
    void OnNext();

    Ui::CleaningModePage ui;
    std::vector<std::string> keep_;
    int trashDays_ = CleaningMode{}.trashDays;
    int cacheDays_ = CleaningMode{}.cacheDays;
};

}  // namespace sweepkin
