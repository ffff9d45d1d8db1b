#include "pages/configuration_page.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#include "config/settings.h"

namespace sweepkin {

QString ConfigurationWarning(const QString& settingsPath, const QString& home) {
    QString folder = QFileInfo(settingsPath).absolutePath();
    const QString homeRoot = QDir::cleanPath(home);
    if (!home.isEmpty() && homeRoot != QStringLiteral("/")) {
        if (folder == homeRoot)
            folder = QStringLiteral("~");
        else if (folder.startsWith(homeRoot + QLatin1Char('/')))
            folder = QStringLiteral("~") + folder.mid(homeRoot.size());
    }
    return QStringLiteral(
               "If you select not to show the configuration\n"
               "screen, you showld manually edit the Sweepkin.ini file in your\n"
               "%1 directory or remove it, in order to change the program\n"
               "configuration again.\n\n"
               "Are you sure you want not to show the configuration screen any more?")
        .arg(folder);
}

TfrmConfiguration::TfrmConfiguration(const PageContext& context)
    : WizardPage(PageId::Configuration, context, MaximiseBox::With) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, ui.butNext, nullptr);
    // Every change of state, also one made by the program, as the check boxes' click
    // events of the platform the page was drawn for.
    connect(ui.chkConfiguration, &QCheckBox::toggled, this,
            &TfrmConfiguration::chkConfigurationClick);
    connect(ui.chkServer, &QCheckBox::toggled, this, &TfrmConfiguration::chkConfigurationClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmConfiguration::butNextClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmConfiguration::FormCreate() {
    const Settings settings;
    ui.chkAbout->setChecked(settings.ReadBool("About", "Show", true));
    ui.chkLisence->setChecked(settings.ReadBool("Lisence", "Show", true));
    ui.chkConfiguration->setChecked(settings.ReadBool("Configuration", "Show", true));
    ui.chkServer->setChecked(settings.ReadBool("Configuration", "Server", false));
}

void TfrmConfiguration::FormShow() {
    Flow().ConfigurationShown(Settings().ReadBool("Configuration", "Show", true));
}

// Shared by chkConfiguration and chkServer; either way it is about chkConfiguration.
void TfrmConfiguration::chkConfigurationClick() {
    // Not while the boxes are loaded at creation.
    if (!isVisible()) return;
    // Draw the new state before the question covers the page.
    ui.chkConfiguration->repaint();
    if (ui.chkConfiguration->isChecked()) return;
    const std::string warning =
        ConfigurationWarning(QString::fromStdString(SettingsPath()), QDir::homePath())
            .toStdString();
    if (Boxes().Ask(warning, "Sweepkin - Warning -") == Answer::No)
        ui.chkConfiguration->setChecked(true);
}

// Close.
void TfrmConfiguration::butNextClick() {
    Guarded([this] {
        Settings settings;
        settings.WriteBool("About", "Show", ui.chkAbout->isChecked());
        settings.WriteBool("Lisence", "Show", ui.chkLisence->isChecked());
        settings.WriteBool("Configuration", "Show", ui.chkConfiguration->isChecked());
        settings.WriteBool("Configuration", "Server", ui.chkServer->isChecked());
        Flow().Forward(PageId::Configuration);
    });
}

}  // namespace sweepkin
