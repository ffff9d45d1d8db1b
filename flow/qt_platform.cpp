#include "flow/qt_platform.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <string>

namespace sweepkin {
namespace {

// The flow's own fixed texts in the user's language; any other text, already
// translated by its caller, is not in that context and comes back as it was.
QString Translated(std::string_view text) {
    const std::string key(text);
    return QCoreApplication::translate("MessageBoxes", key.c_str());
}

// No owner window: the box stands on its own, centred on the screen.
QMessageBox::StandardButton Run(QMessageBox::Icon icon, std::string_view text,
                                std::string_view title, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, Translated(title), Translated(text), buttons);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

Answer QtMessageBoxes::Ask(std::string_view text, std::string_view title) {
    return Run(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes
               ? Answer::Yes
               : Answer::No;
}

void QtMessageBoxes::Notify(std::string_view text, std::string_view title) {
    Run(QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::ShowError(std::string_view text, std::string_view title) {
    Run(QMessageBox::Critical, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void QtApplication::Terminate() {
    // exit(), not quit(): quit() would first try to close every window, which asks
    // each page's close query. Queued, so the calling handler runs on to its end.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace sweepkin
