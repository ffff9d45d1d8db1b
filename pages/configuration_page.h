// The configuration page, always the last: its four switches decide which pages the
// next start shows and whether cleaning runs in server mode; Close saves them and
// ends the program.
#pragma once

#include "pages/wizard_page.h"
#include "ui_configuration_page.h"

namespace sweepkin {

class ConfigurationPage final : public WizardPage {
    Q_OBJECT

  public:
    explicit ConfigurationPage(const PageContext& context);

    // Server mode as loaded at start; the cleaning run reads it from here.
    bool ServerMode() const { return ui.serverModeBox->isChecked(); }

  protected:
    void OnShow() override;

  private:
    void LoadChoices();
    void OnShowConfigurationToggled();
    void OnNext();

    Ui::ConfigurationPage ui;
};

}  // namespace sweepkin
