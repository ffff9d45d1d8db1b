#include "winpages/win_platform.h"

#include <string>

#include "engine/translate.h"
#include "engine/win32_text.h"
#include "winpages/win_page.h"

namespace sweepkin {
namespace {

// The flow's own fixed texts in the user's language; any other text, already
// translated by its caller, is not in that context and comes back as it was.
std::wstring Translated(std::string_view text) {
    return ControlText(TranslatedText("MessageBoxes", text));
}

// No owner window: the box stands on its own. Task-modal, as the Qt wizard's boxes are
// application-modal: no page takes input while a question is open.
// The page that was active gets the keyboard back once the box is gone, as a box
// without an owner hands it to no window in particular.
int Show(std::string_view text, std::string_view title, UINT type) {
    const HWND active = ::GetActiveWindow();
    const int answer = ::MessageBoxW(nullptr, Translated(text).c_str(), Translated(title).c_str(),
                                     type | MB_TASKMODAL | MB_SETFOREGROUND);
    if (active != nullptr && ::IsWindowVisible(active)) ::SetForegroundWindow(active);
    return answer;
}

// The program's own dialog that is no page (the review window) whose window, or a
// child of it, `window` is; its dialog manager takes its keys as a page's does.
HWND OwnDialogOf(HWND window) {
    const HWND root = window != nullptr ? ::GetAncestor(window, GA_ROOT) : nullptr;
    if (root == nullptr || ::GetWindowLongPtrW(root, GWLP_HINSTANCE) !=
                               reinterpret_cast<LONG_PTR>(::GetModuleHandleW(nullptr)))
        return nullptr;
    wchar_t name[16] = {};
    ::GetClassNameW(root, name, 16);
    return std::wstring_view(name) == L"#32770" ? root : nullptr;
}

bool quitTaken = false;
bool busyCursor = false;
WPARAM quitCode = 0;

}  // namespace

Answer WinMessageBoxes::Ask(std::string_view text, std::string_view title) {
    return Show(text, title, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON1) == IDYES ? Answer::Yes
                                                                                  : Answer::No;
}

void WinMessageBoxes::Notify(std::string_view text, std::string_view title) {
    Show(text, title, MB_ICONINFORMATION | MB_OK);
}

void WinMessageBoxes::ShowError(std::string_view text, std::string_view title) {
    Show(text, title, MB_ICONERROR | MB_OK);
}

// Queued: the calling handler runs on to its end, and the loop ends when it takes
// the request.
void WinApplication::Terminate() {
    ::PostQuitMessage(0);
}

void DispatchPageMessage(MSG& message) {
    if (WinPage* page = WinPage::Of(message.hwnd)) {
        if (page->TakesMessage(message)) return;
        if (::IsDialogMessageW(page->Window(), &message)) return;
    } else if (const HWND root = OwnDialogOf(message.hwnd);
               root != nullptr && ::IsDialogMessageW(root, &message)) {
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

// Once a quit request has been taken, nothing more is: the run goes on to its end
// with its page hidden, and the message loop then ends the program.
void PumpWaitingMessages() {
    MSG message;
    while (!quitTaken && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitTaken = true;
            quitCode = message.wParam;
            break;
        }
        DispatchPageMessage(message);
    }
}

int RunMessageLoop() {
    MSG message;
    for (;;) {
        if (quitTaken) return static_cast<int>(quitCode);
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        DispatchPageMessage(message);
    }
}

void SetBusyCursor(bool busy) {
    if (busy == busyCursor) return;
    busyCursor = busy;
    // The cursor changes at once, not at the next mouse move.
    POINT at;
    if (::GetCursorPos(&at)) ::SetCursorPos(at.x, at.y);
}

bool BusyCursor() {
    return busyCursor;
}

std::wstring ControlText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) text += '\r';
        text += utf8[i];
    }
    return WideFromUtf8(text);
}

std::string WindowTextOf(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(::GetWindowTextW(window, wide.data(), length + 1)));
    std::string text;
    for (char c : Utf8FromWide(wide))
        if (c != '\r') text += c;
    return text;
}

void SetWindowTextUtf8(HWND window, std::string_view utf8) {
    ::SetWindowTextW(window, ControlText(utf8).c_str());
}

void TranslateCaptions(HWND dialog, const char* context) {
    const auto translate = [context](HWND window) {
        const std::string text = WindowTextOf(window);
        if (text.empty()) return;
        const std::string_view translated = TranslatedText(context, text);
        if (translated != text) SetWindowTextUtf8(window, translated);
    };
    translate(dialog);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        ::GetClassNameW(child, kind, 16);
        if (std::wstring_view(kind) == L"Static" || std::wstring_view(kind) == L"Button")
            translate(child);
    }
}

int Scaled(HWND window, int value) {
    return ::MulDiv(value, static_cast<int>(::GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI);
}

}  // namespace sweepkin
