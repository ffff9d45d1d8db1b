#include "pages/qt_run_display.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QUrl>
#include <algorithm>

namespace sweepkin {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void OpenInDesktopViewer(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void SetInstructionsText(QLabel& instructions, const QString& text) {
    instructions.setText(text);
    for (QWidget* up = instructions.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            // The area fits its widget to the text's height on a layout request, which
            // Qt would otherwise post for later.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(area, &request);
            return;
        }
    }
}

QtRunDisplay::QtRunDisplay(QProgressBar& bar, QLabel& instructions, MessageBoxes& boxes,
                           ReportViewer viewer)
    : bar_(bar),
      instructions_(instructions),
      boxes_(boxes),
      viewer_(std::move(viewer)),
      position_(std::max(bar.value(), bar.minimum())) {}

QtRunDisplay::~QtRunDisplay() {
    SetBusyCursor(false);
}

void QtRunDisplay::ShowPosition() {
    bar_.setValue(std::min(position_, bar_.maximum()));
}

void QtRunDisplay::SetProgressPosition(int position) {
    position_ = position;
    ShowPosition();
}

int QtRunDisplay::ProgressMaximum() const {
    return bar_.maximum();
}

void QtRunDisplay::SetProgressMaximum(int maximum) {
    // A new range resets a bar whose value falls outside it.
    bar_.setMaximum(maximum);
    ShowPosition();
}

void QtRunDisplay::StepProgress() {
    ++position_;
    ShowPosition();
}

void QtRunDisplay::SetInstructions(std::string_view text) {
    SetInstructionsText(instructions_, ToQString(text));
}

void QtRunDisplay::AppendInstructions(std::string_view text) {
    SetInstructionsText(instructions_, instructions_.text() + ToQString(text));
}

void QtRunDisplay::PumpMessages() {
    QCoreApplication::processEvents();
}

void QtRunDisplay::SetBusyCursor(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtRunDisplay::ShowCancelled(std::string_view text, std::string_view title) {
    boxes_.Notify(text, title);
}

void QtRunDisplay::OpenInViewer(const std::string& path) {
    if (viewer_) viewer_(path);
}

}  // namespace sweepkin
