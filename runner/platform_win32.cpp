// sweepkin-run's side of Windows: UTF-8 arguments and console output, Ctrl-C through
// SetConsoleCtrlHandler, Notepad on the report through ShellExecute.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <atomic>

#include "engine/translate.h"
#include "engine/win32_file_system.h"
#include "engine/win32_text.h"
#include "runner/platform.h"

namespace sweepkin {
namespace {

CancelToken* interruptCancels = nullptr;
std::atomic<int> interrupts{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            // The first one cancels; a second one goes to the system, which ends the
            // program.
            if (interrupts.fetch_add(1) > 0 || interruptCancels == nullptr) return FALSE;
            interruptCancels->Request();
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // The narrow argv is in the ANSI code page; the wide command line has every name.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    // The summary and the messages are UTF-8.
    ::SetConsoleOutputCP(CP_UTF8);
    return arguments;
}

bool StandardErrorIsTerminal() {
    // The progress line redraws itself with escape sequences: only on a console that
    // takes them.
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error == INVALID_HANDLE_VALUE || !::GetConsoleMode(error, &mode)) return false;
    return ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return columns;
    }
    return 80;
}

void CatchInterrupts(CancelToken& cancel) {
    interruptCancels = &cancel;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StartViewer(const std::string& path) {
    const std::wstring parameters = L"\"" + WideFromUtf8(path) + L"\"";
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", L"NOTEPAD.EXE", parameters.c_str(), L"", SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

const char* ViewerName() {
    return "Notepad";
}

// No signal ends a program whose pipe lost its reader: the write fails.
void IgnoreBrokenPipes() {}

// The engine opens files as handles, never as C runtime descriptors, so a closed
// standard output is never taken by a file of the run's.
bool StandardOutputIsOpen() {
    return true;
}

void LowerPriority() {
    ::SetPriorityClass(::GetCurrentProcess(), IDLE_PRIORITY_CLASS);
    // Background mode lowers the I/O priority too, where the system has it.
    ::SetPriorityClass(::GetCurrentProcess(), PROCESS_MODE_BACKGROUND_BEGIN);
}

bool IsDirectory(const std::string& path) {
    const std::wstring full = LongPath(path);
    if (full.empty()) return false;
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string OpenMountTable(const std::string&, DriveSources&) {
    return "sweepkin-run: " + std::string(Translated("Runner",
                                                     "--mount-table is for Linux; on Windows "
                                                     "the drives are the drive letters"));
}

std::error_code ReplaceFileWith(const std::string& folder, const std::string& name,
                                std::string_view content) {
    const std::wstring target = LongPath(folder + "\\" + name);
    if (target.empty()) return std::make_error_code(std::errc::invalid_argument);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (DWORD attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const unsigned long long tag =
            ::GetTickCount64() ^ (static_cast<unsigned long long>(::GetCurrentProcessId()) << 16) ^
            attempt;
        temporary = LongPath(folder + "\\." + name + "." + std::to_string(tag));
        // CREATE_NEW: never an existing file, nor through a link in its place.
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return win32::LastError();
    std::error_code error;
    for (std::size_t done = 0; !error && done < content.size();) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0)
            error = win32::LastError();
        done += written;
    }
    if (!error && !::FlushFileBuffers(file)) error = win32::LastError();
    ::CloseHandle(file);
    if (!error && !::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = win32::LastError();
    if (error) ::DeleteFileW(temporary.c_str());
    return error;
}

}  // namespace sweepkin
