#include "pages/configuration_page.h"

#include <QDir>
#include <string>

#include "config/choices.h"
#include "config/page_texts.h"
#include "config/settings.h"

namespace sweepkin {

ConfigurationPage::ConfigurationPage(const PageContext& context)
    : WizardPage(PageId::Configuration, context, MaximiseBox::With) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, nullptr);
    // Every change of state, also one made by the program, as the check boxes' click
    // events of the platform the page was drawn for.
    connect(ui.showConfigurationBox, &QCheckBox::toggled, this,
            &ConfigurationPage::OnShowConfigurationToggled);
    connect(ui.serverModeBox, &QCheckBox::toggled, this,
            &ConfigurationPage::OnShowConfigurationToggled);
    connect(ui.nextButton, &QPushButton::clicked, this, &ConfigurationPage::OnNext);
    ui.nextButton->setFocus();
    Guarded([this] { LoadChoices(); });
}

void ConfigurationPage::LoadChoices() {
    const ConfigurationSwitches switches = LoadSavedChoices().configuration;
    ui.showWelcomeBox->setChecked(switches.showWelcome);
    ui.showClosingBox->setChecked(switches.showClosing);
    ui.showConfigurationBox->setChecked(switches.showConfiguration);
    ui.serverModeBox->setChecked(switches.serverMode);
}

void ConfigurationPage::OnShow() {
    Flow().ConfigurationShown(LoadShowSwitch(SwitchedPage::Configuration));
}

// Shared by showConfigurationBox and serverModeBox; either way it is about showConfigurationBox.
void ConfigurationPage::OnShowConfigurationToggled() {
    // Not while the boxes are loaded at creation.
    if (!isVisible()) return;
    // Draw the new state before the question covers the page.
    ui.showConfigurationBox->repaint();
    if (ui.showConfigurationBox->isChecked()) return;
    const std::string warning =
        ConfigurationWarning(SettingsPath(), QDir::homePath().toStdString());
    if (Boxes().Ask(warning, kWarningTitle) == Answer::No)
        ui.showConfigurationBox->setChecked(true);
}

// Close.
void ConfigurationPage::OnNext() {
    Guarded([this] {
        SaveConfigurationSwitches({.showWelcome = ui.showWelcomeBox->isChecked(),
                                   .showClosing = ui.showClosingBox->isChecked(),
                                   .showConfiguration = ui.showConfigurationBox->isChecked(),
                                   .serverMode = ui.serverModeBox->isChecked()});
        Flow().Forward(PageId::Configuration);
    });
}

}  // namespace sweepkin
