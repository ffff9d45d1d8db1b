#include "pages/drive_page.h"

#include <QAbstractItemView>
#include <QByteArray>

#include "config/settings.h"

namespace sweepkin {

TfrmDrive::TfrmDrive(const PageContext& context, const std::vector<DriveEntry>& drives)
    : WizardPage(PageId::Drive, context) {
    ui.setupUi(this);
    SetUpPage(ui.imgImage, ui.butNext, ui.butPrevious);
    // The mount point is kept as bytes: a path need not be UTF-8, and a QString would
    // turn what is not into another path. The text is escaped, always valid UTF-8.
    for (const DriveEntry& entry : drives)
        ui.cboDrives->addItem(
            QString::fromStdString(entry.text),
            QByteArray(entry.drive.data(), static_cast<qsizetype>(entry.drive.size())));
    // The box is narrow; its list opens wide enough for whole network names.
    ui.cboDrives->view()->setMinimumWidth(ui.cboDrives->view()->sizeHintForColumn(0) + 8);
    connect(ui.cboDrives, &QComboBox::currentIndexChanged, this, &TfrmDrive::cboDrivesChange);
    connect(ui.butPrevious, &QPushButton::clicked, this, &TfrmDrive::butPreviousClick);
    connect(ui.butNext, &QPushButton::clicked, this, &TfrmDrive::butNextClick);
    ui.butNext->setFocus();
    Guarded([this] { FormCreate(); });
}

void TfrmDrive::FormCreate() {
    const int index = Settings().ReadInteger("Drive", "Drive", 0);
    // A stored position outside the list selects nothing.
    ui.cboDrives->setCurrentIndex(index >= 0 && index < ui.cboDrives->count() ? index : -1);
    UpdateDriveInfo();
}

std::string TfrmDrive::SelectedDrive() const {
    const QByteArray drive = ui.cboDrives->currentData().toByteArray();
    return std::string(drive.constData(), static_cast<std::size_t>(drive.size()));
}

void TfrmDrive::cboDrivesChange() {
    UpdateDriveInfo();
}

bool TfrmDrive::FitsInformation(const QString& text) const {
    const QLabel& label = *ui.lblInformation;
    const QRect room = label.contentsRect();
    // The closing line feed draws nothing.
    const QString shown = text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text;
    const QRect needed = label.fontMetrics().boundingRect(
        room, static_cast<int>(label.alignment()) | Qt::TextWordWrap, shown);
    return needed.height() <= room.height();
}

void TfrmDrive::UpdateDriveInfo() {
    const std::string drive = SelectedDrive();
    std::string text;
    if (drive.empty()) {
        // No choice: the type of the root, as the empty box text gives it.
        text = DriveInfoText("", QueryDriveType("/"), std::nullopt);
    } else {
        const std::string entry = ui.cboDrives->currentText().toStdString();
        const int type = QueryDriveType(drive);
        text = DriveInfoText(entry, type, QueryDriveSpace(drive));
        // The entry is always shown whole; the size lines give way to a long one.
        if (!FitsInformation(QString::fromStdString(text)))
            text = DriveInfoText(entry, type, std::nullopt);
    }
    ui.lblInformation->setText(QString::fromStdString(text));
    ui.lblInformation->repaint();
}

void TfrmDrive::WelcomeReleased() {
    ui.butPrevious->setEnabled(Flow().CanGoBack(PageId::Drive));
}

void TfrmDrive::butPreviousClick() {
    Flow().Back(PageId::Drive);
}

void TfrmDrive::butNextClick() {
    // With no drive at all there is nothing the run could clean.
    if (ui.cboDrives->count() == 0) {
        Boxes().Notify("No drive was found to clean.\n", "Sweepkin - Error -");
        return;
    }
    Guarded([this] {
        Settings().WriteInteger("Drive", "Drive", ui.cboDrives->currentIndex());
        // The index alone names another drive once a mount sorting earlier appears;
        // sweepkin-run checks the index against this.
        Settings().WriteText("Drive", "MountPoint", EncodeMountPoint(SelectedDrive()));
        Flow().Forward(PageId::Drive);
    });
}

}  // namespace sweepkin
