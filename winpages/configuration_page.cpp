#include "config/settings.h"
#include "winpages/resource_ids.h"
#include "winpages/win_pages.h"

namespace sweepkin {

ConfigurationPage::ConfigurationPage(const PageContext& context)
    : WinPage(PageId::Configuration, context,
              {.dialog = IDD_CONFIGURATION,
               .context = "ConfigurationPage",
               .defaultButton = IDC_NEXT,
               .boldLabels = {IDC_INSTRUCTIONS},
               .italicLabels = {IDC_SHOW_WELCOME_LABEL, IDC_SHOW_CLOSING_LABEL,
                                IDC_SHOW_CONFIGURATION_LABEL, IDC_SERVER_MODE_LABEL},
               .toolTips = {
                   {IDC_SHOW_WELCOME, "Shows or hides the About screen (Step 1 of 6)"},
                   {IDC_SHOW_CLOSING, "Shows or hides the Lisence screen (Step 6 of 6)"},
                   {IDC_SHOW_CONFIGURATION, "Shows or hides the Configuration screen (this one)"},
                   {IDC_SERVER_MODE,
                    "Sets Sweepkin for running in a low priority mode (very useful for servers)."},
               }}) {}

void ConfigurationPage::OnCreate() {
    const ConfigurationSwitches switches = LoadSavedChoices().configuration;
    SetChecked(IDC_SHOW_WELCOME, switches.showWelcome);
    SetChecked(IDC_SHOW_CLOSING, switches.showClosing);
    SetChecked(IDC_SHOW_CONFIGURATION, switches.showConfiguration);
    SetChecked(IDC_SERVER_MODE, switches.serverMode);
}

bool ConfigurationPage::ServerMode() const {
    return Checked(IDC_SERVER_MODE);
}

void ConfigurationPage::OnShow() {
    Flow().ConfigurationShown(LoadShowSwitch(SwitchedPage::Configuration));
}

// Shared by the configuration and server-mode boxes; either way it is about the
// configuration box.
void ConfigurationPage::OnShowConfigurationToggled() {
    Repaint(IDC_SHOW_CONFIGURATION);
    if (Checked(IDC_SHOW_CONFIGURATION)) return;
    // Windows names the folder whole: no home folder is written as "~".
    if (Boxes().Ask(ConfigurationWarning(SettingsPath(), ""), kWarningTitle) == Answer::No)
        SetChecked(IDC_SHOW_CONFIGURATION, true);
}

void ConfigurationPage::OnCommand(int control, int code) {
    if (code != BN_CLICKED) return;
    if (control == IDC_SHOW_CONFIGURATION || control == IDC_SERVER_MODE) {
        Guarded([this] { OnShowConfigurationToggled(); });
    } else if (control == IDC_NEXT) {
        // Close.
        Guarded([this] {
            SaveConfigurationSwitches({.showWelcome = Checked(IDC_SHOW_WELCOME),
                                       .showClosing = Checked(IDC_SHOW_CLOSING),
                                       .showConfiguration = Checked(IDC_SHOW_CONFIGURATION),
                                       .serverMode = Checked(IDC_SERVER_MODE)});
            Flow().Forward(PageId::Configuration);
        });
    }
}

}  // namespace sweepkin
