// Program entry of the Win32 wizard: answers --help and --version in a message box
// (a windowed program has no terminal to write to), refuses any other argument, then
// creates the seven pages and runs the message loop until a page asks to terminate.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "engine/win32_text.h"
#include "flow/page_flow.h"
#include "sweepkin/version.h"
#include "winpages/win_platform.h"
#include "winpages/win_wizard.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(sweepkin::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    using namespace sweepkin;

    WinMessageBoxes boxes;
    const std::vector<std::string> owned = Arguments();
    const std::vector<std::string_view> args(owned.begin(), owned.end());
    const WizardCommand command = ParseWizardCommandLine(args);
    switch (command.action) {
        case WizardCommand::Action::ShowHelp:
            boxes.Notify(WizardHelp(), "Sweepkin");
            return 0;
        case WizardCommand::Action::ShowVersion:
            boxes.Notify("sweepkin " SWEEPKIN_VERSION, "Sweepkin");
            return 0;
        case WizardCommand::Action::Refuse:
            boxes.ShowError(command.refusal, "Sweepkin");
            return 2;
        case WizardCommand::Action::RunWizard:
            break;
    }

    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    int code = 0;
    try {
        WinApplication app;
        PageFlow flow(app);
        WinWizard wizard(PageContext{flow, boxes});
        flow.Start();
        code = RunMessageLoop();
    } catch (const std::exception& error) {
        ShowException(boxes, error);
    }
    return code;
}
