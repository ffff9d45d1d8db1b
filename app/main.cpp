// Program entry: answers --help and --version (without a display), refuses any other
// argument, then starts Qt, creates the seven pages and runs the event loop until a
// page asks to terminate.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "engine/translate.h"
#include "flow/page_flow.h"
#include "flow/qt_platform.h"
#include "pages/translations.h"
#include "pages/wizard.h"
#include "sweepkin/version.h"

int main(int argc, char* argv[]) {
    using namespace sweepkin;

    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const WizardCommand command = ParseWizardCommandLine(args);
    switch (command.action) {
        case WizardCommand::Action::ShowHelp:
            std::fputs(WizardHelp().c_str(), stdout);
            return 0;
        case WizardCommand::Action::ShowVersion:
            std::puts("sweepkin " SWEEPKIN_VERSION);
            return 0;
        case WizardCommand::Action::Refuse:
            std::fprintf(stderr, "%s\n", command.refusal.c_str());
            return 2;
        case WizardCommand::Action::RunWizard:
            break;
    }

    // Without a display Qt would abort with a long message; say what is needed instead.
    if (!CanOpenDisplay([](const char* name) { return std::getenv(name); })) {
        const std::string_view message = TranslatedText("Wizard", kNoDisplayMessage);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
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
    // The user's language, for the pages, the engine's texts and Qt's own buttons.
    UseEnvironmentLanguage();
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
