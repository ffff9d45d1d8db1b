#include "pages/qt_run_display.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/qt_platform.h"

namespace sweepkin {
bool OpenInDesktopViewer(const std::string& path, std::function<void()> openedNothing) {
    const QString file = QString::fromStdString(path);
    // QDesktopServices starts xdg-open detached and so never learns that it found no
    // viewer (exit status 3 or 4); started here, its exit says so.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    // Without a parent and deleted only once it has ended: xdg-open may run the viewer
    // in its foreground, and a QProcess deleted while it runs kills it.
    auto* launch = new QProcess;
    launch->setProcessChannelMode(QProcess::ForwardedChannels);
    launch->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(
        launch, &QProcess::finished, launch,
        [launch, openedNothing = std::move(openedNothing)](int code, QProcess::ExitStatus status) {
            if ((status != QProcess::NormalExit || code != 0) && openedNothing) openedNothing();
            launch->deleteLater();
        });
    launch->start(launcher, {file});
    if (launch->waitForStarted()) return true;
    delete launch;
    return false;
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
    if (!viewer_) return;
    // The page says so where no viewer opened the log: the user asked to see it. Said
    // later, the note goes below the summary while the page still shows it.
    const QString note = ToQString(FormatText(
        Translated("Process", "The report log could not be opened in a viewer; it is at %1"),
        {Escaped(path)}));
    const QString summary = instructions_.text();
    auto sayNotOpened = [label = QPointer<QLabel>(&instructions_), note, summary] {
        if (label != nullptr && label->text().startsWith(summary))
            SetInstructionsText(*label, label->text() + QStringLiteral("\n\n") + note);
    };
    if (!viewer_(path, sayNotOpened)) sayNotOpened();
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
