#include "pages/qt_run_display.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QUrl>
#include <algorithm>

#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/qt_platform.h"

namespace sweepkin {
bool OpenInDesktopViewer(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void SetInstructionsText(QLabel& instructions, const QString& text) {
    instructions.setText(text);
    for (QWidget* up = instructions.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            // The area is what takes the focus: a screen reader reads the text there.
            area->setAccessibleDescription(text);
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
      progress_(std::max(bar.value(), bar.minimum()), bar.maximum()) {}

QtRunDisplay::~QtRunDisplay() {
    SetBusyCursor(false);
}

void QtRunDisplay::ShowProgress() {
    // A new range resets a bar whose value falls outside it: range first.
    if (bar_.maximum() != progress_.Maximum()) bar_.setMaximum(progress_.Maximum());
    bar_.setValue(std::min(progress_.Position(), progress_.Maximum()));
}

void QtRunDisplay::Started() {
    SetBusyCursor(true);
}

void QtRunDisplay::Progress(int percent, std::string_view /*folder*/) {
    progress_.MoveTo(percent);
    ShowProgress();
    QCoreApplication::processEvents();
}

void QtRunDisplay::DefaultLocationsDone() {
    progress_.Step();
    ShowProgress();
}

void QtRunDisplay::Finished(const RunReport& report) {
    if (report.outcome == RunOutcome::Cancelled) {
        boxes_.Notify(TranslatedText("Summary", kCancelledText), kCancelTitle);
    } else {
        progress_.Fill();
        ShowProgress();
    }
    SetBusyCursor(false);
    SetInstructionsText(instructions_, ToQString(FormatSummary(report) + FormatRunNotes(report)));
}

void QtRunDisplay::OpenLog(const std::string& path) {
    // The page says so where no viewer opened the log: the user asked to see it.
    if (!viewer_ || viewer_(path)) return;
    const std::string escaped = Escaped(path);
    SetInstructionsText(
        instructions_,
        instructions_.text() + QStringLiteral("\n\n") +
            ToQString(FormatText(Translated("Process",
                                            "The report log could not be opened in a viewer; "
                                            "it is at %1"),
                                 {escaped})));
}

void QtRunDisplay::SetBusyCursor(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace sweepkin
