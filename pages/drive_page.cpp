#include "pages/drive_page.h"

#include <QAbstractItemView>
#include <QByteArray>

#include "config/choices.h"
#include "config/page_texts.h"

namespace sweepkin {

DrivePage::DrivePage(const PageContext& context, const std::vector<DriveEntry>& drives)
    : WizardPage(PageId::Drive, context) {
    ui.setupUi(this);
    SetUpPage(ui.pictureLabel, ui.nextButton, ui.previousButton);
    // The mount point is kept as bytes: a path need not be UTF-8, and a QString would
    // turn what is not into another path. The text is escaped, always valid UTF-8.
    for (const DriveEntry& entry : drives)
        ui.driveBox->addItem(
            QString::fromStdString(entry.text),
            QByteArray(entry.drive.data(), static_cast<qsizetype>(entry.drive.size())));
    // The box is narrow; its list opens wide enough for whole network names.
    ui.driveBox->view()->setMinimumWidth(ui.driveBox->view()->sizeHintForColumn(0) + 8);
    connect(ui.driveBox, &QComboBox::currentIndexChanged, this, &DrivePage::OnDriveChosen);
    connect(ui.previousButton, &QPushButton::clicked, this, &DrivePage::OnPrevious);
    connect(ui.nextButton, &QPushButton::clicked, this, &DrivePage::OnNext);
    ui.nextButton->setFocus();
    Guarded([&] { LoadChoices(drives); });
}

// The saved drive by its mount point: its position names another drive once a mount
// sorting earlier appears. Not listed, nothing is selected and the page says so.
void DrivePage::LoadChoices(const std::vector<DriveEntry>& drives) {
    const DriveChoice saved = LoadSavedChoices().drive;
    std::vector<std::string> mountPoints;
    for (const DriveEntry& entry : drives) mountPoints.push_back(entry.drive);
    const int position = DriveToSelect(saved, mountPoints);
    if (position < 0 && !saved.mountPointText.empty())
        savedDriveMissing_ = SavedDriveMissingText(saved);
    ui.driveBox->setCurrentIndex(position);
    UpdateDriveInfo();
}

std::string DrivePage::SelectedDrive() const {
    const QByteArray drive = ui.driveBox->currentData().toByteArray();
    return std::string(drive.constData(), static_cast<std::size_t>(drive.size()));
}

void DrivePage::OnDriveChosen() {
    UpdateDriveInfo();
}

bool DrivePage::FitsInformation(const QString& text) const {
    const QLabel& label = *ui.driveInformationLabel;
    const QRect room = label.contentsRect();
    // The closing line feed draws nothing.
    const QString shown = text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text;
    const QRect needed = label.fontMetrics().boundingRect(
        room, static_cast<int>(label.alignment()) | Qt::TextWordWrap, shown);
    return needed.height() <= room.height();
}

void DrivePage::UpdateDriveInfo() {
    const std::string drive = SelectedDrive();
    std::string text;
    if (drive.empty()) {
        // No choice: why, where the saved drive is gone; else the type of the root, as
        // the empty box text gives it.
        text = !savedDriveMissing_.empty() ? savedDriveMissing_
                                           : DriveInfoText("", QueryDriveType("/"), std::nullopt);
    } else {
        const std::string entry = ui.driveBox->currentText().toStdString();
        const int type = QueryDriveType(drive);
        text = DriveInfoText(entry, type, QueryDriveSpace(drive));
        // The entry is always shown whole; the size lines give way to a long one.
        if (!FitsInformation(QString::fromStdString(text)))
            text = DriveInfoText(entry, type, std::nullopt);
    }
    ui.driveInformationLabel->setText(QString::fromStdString(text));
    ui.driveInformationLabel->repaint();
    // A screen reader reads it with the box, which the instructions label.
    ui.driveBox->setAccessibleDescription(QString::fromStdString(text));
}

void DrivePage::WelcomeReleased() {
    ui.previousButton->setEnabled(Flow().CanGoBack(PageId::Drive));
}

void DrivePage::OnPrevious() {
    Flow().Back(PageId::Drive);
}

void DrivePage::OnNext() {
    // With no drive at all there is nothing the run could clean.
    if (ui.driveBox->count() == 0) {
        Boxes().Notify(NoDriveMessage(), kErrorTitle);
        return;
    }
    Guarded([this] {
        // The index alone names another drive once a mount sorting earlier appears;
        // sweepkin-run checks the index against the mount point saved with it.
        SaveDrive(ui.driveBox->currentIndex(), SelectedDrive());
        Flow().Forward(PageId::Drive);
    });
}

}  // namespace sweepkin
