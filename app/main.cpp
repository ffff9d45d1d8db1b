// Program entry: starts Qt, creates the seven pages and runs the event loop until a
// page asks to terminate. The command line is not used.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "pages/wizard.h"
#include "app/display_check.h"
#include "flow/page_flow.h"
#include "flow/qt_platform.h"

int main(int /*argc*/, char* /*argv*/[]) {
    using namespace sweepkin;

    // Without a display Qt would abort with a long message; say what is needed instead.
    if (!CanOpenDisplay([](const char* name) { return std::getenv(name); })) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kNoDisplayMessage.size()),
                     kNoDisplayMessage.data());
        return 1;
    }

    // Qt sees only the program's name, so no option of Qt's own is taken either.
    static char programName[] = "sweepkin";
    static char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Sweepkin"));
    // The installed desktop entry's name, so that a Wayland compositor finds the icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sweepkin.Sweepkin"));
    // Only a page's request ends the program; hiding or closing windows never does.
    QApplication::setQuitOnLastWindowClosed(false);

    QtMessageBoxes boxes;
    try {
        QtApplication app;
        PageFlow flow(app);
        Wizard wizard(PageContext{flow, boxes}, SystemServices());
        flow.Start();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(boxes, error);
    }
    return 0;
}
