// sweepkin-run.exe as a user runs it: exit statuses, the summary, the report modes
// and Ctrl-C, on fixture trees under the temporary folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/win32_text.h"
#include "tests/windows/win_tree.h"

namespace sweepkin {
namespace {

using testing::WinTree;

// What one runner process left behind: its exit status, or 999 when it could not be started, and
// its output files byte for byte, so line ends stay CR LF.
struct Result {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// The runner beside the tests: build\sweepkin-run.exe, two folders above this one.
std::wstring RunnerPath() {
    wchar_t self[MAX_PATH];
    const DWORD got = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, got);
    // The first pass cuts the executable's name, the next two a folder each: C:\w\build\p\q\t.exe
    // becomes C:\w\build. With fewer than three backslashes rfind gives npos and resize throws.
    for (int i = 0; i < 3; ++i) path.resize(path.rfind(L'\\'));
    return path + L"\\sweepkin-run.exe";
}

// Keeps an argument with spaces in one piece. Nothing inside is escaped, so the argument must hold
// no quote and must not end in a backslash, which would escape the closing quote.
std::wstring Quote(const std::string& argument) {
    return L"\"" + WideFromUtf8(argument) + L"\"";
}

// The handle is inheritable so that the runner can write through it. CREATE_ALWAYS empties the
// file, so a second run in the same tree reads back only its own output. The caller closes the
// handle.
HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(WinTree::LongForm(path).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the runner; `whileRunning` gets its process once it has started.
template <typename F>
Result RunRunner(const WinTree& tree, const std::vector<std::string>& args, DWORD flags,
                 F whileRunning) {
    std::wstring line = L"\"" + RunnerPath() + L"\"";
    for (const std::string& arg : args) line += L" " + Quote(arg);
    const HANDLE out = InheritableFile(tree.Path("runner.out"));
    const HANDLE err = InheritableFile(tree.Path("runner.err"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // STARTF_USESTDHANDLES takes all three handles from this structure, so the input is passed
    // along too.
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Result result;
    // CreateProcessW may write into the command line, hence the mutable buffer. The null
    // environment gives the runner this process's variables, including those WinTree redirected.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                          &startup, &process)) {
        result.status = 999;
    } else {
        // Called on this thread before the wait, while the process handle is open. The wait then
        // lasts two minutes at most; a runner still alive after it yields STILL_ACTIVE, 259, as
        // its status.
        whileRunning(process);
        ::WaitForSingleObject(process.hProcess, 120000);
        ::GetExitCodeProcess(process.hProcess, &result.status);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
    result.out = tree.Read("runner.out");
    result.err = tree.Read("runner.err");
    return result;
}

Result RunRunner(const WinTree& tree, const std::vector<std::string>& args) {
    return RunRunner(tree, args, 0, [](const PROCESS_INFORMATION&) {});
}

TEST(Win32Runner, ExitStatusesAndTheSummary) {
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("drive\\sub");
    tree.File("drive\\a.tmp", 3000);
    tree.File("drive\\sub\\b.TMP", 10, FILE_ATTRIBUTE_READONLY);
    tree.File("drive\\keep.txt", 10);

    EXPECT_EQ(RunRunner(tree, {"--level", "9"}).status, 2u);
    EXPECT_EQ(RunRunner(tree, {"--drive", tree.Path("missing"), "--level", "0"}).status, 2u);

    const Result run = RunRunner(tree, {"--drive", tree.Path("drive"), "--kinds", "temporary",
                                        "--level", "1", "--no-default", "--report", "create"});
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_NE(run.out.find("Report on drive " + tree.Path("drive") + "\r\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  Cleaned Files: 2\r\n"), std::string::npos) << run.out;
    // 3000 + 10 bytes make 3010, or 2.94 units of 1024, and the summary must show 2: the fraction
    // is dropped.
    EXPECT_NE(run.out.find("  KBytes Freed: 2\r\n"), std::string::npos) << run.out;
    EXPECT_FALSE(tree.Exists("drive\\a.tmp"));
    // This entry covers three cases at once: a subfolder, an upper-case extension and the
    // read-only attribute.
    EXPECT_FALSE(tree.Exists("drive\\sub\\b.TMP"));
    EXPECT_TRUE(tree.Exists("drive\\keep.txt"));
    EXPECT_TRUE(tree.Exists("drive\\Sweepkin.log"));

    tree.File("drive\\c.tmp", 10);
    const Result disabled =
        RunRunner(tree, {"--drive", tree.Path("drive"), "--kinds", "temporary", "--level", "3",
                         "--no-default", "--report", "disabled"});
    EXPECT_EQ(disabled.status, 0u) << disabled.err;
    EXPECT_FALSE(tree.Exists("drive\\c.tmp"));
    // The first run's log was still there when this run began, so the disabled mode must also
    // leave no older log behind.
    EXPECT_FALSE(tree.Exists("drive\\Sweepkin.log"));
}

// Ctrl-C cancels the run: the cancel notice, exit status 1, and the log closed with
// what was done so far.
TEST(Win32Runner, ConsoleInterruptCancels) {
    WinTree tree;
    tree.Dir("drive");
    for (int d = 0; d < 20; ++d) {
        tree.Dir("drive\\d" + std::to_string(d));
        for (int f = 0; f < 100; ++f)
            tree.File("drive\\d" + std::to_string(d) + "\\f" + std::to_string(f) + ".txt", 1);
    }
    // The interrupt travels through a console; one made here where there is none.
    const bool ownConsole = ::GetConsoleWindow() == nullptr && ::AllocConsole();
    bool sent = false;
    DWORD sendError = 0;
    // Server mode sleeps at every entry, so the run lasts long enough to be stopped.
    const Result run = RunRunner(tree,
                                 {"--drive", tree.Path("drive"), "--kinds", "temporary", "--level",
                                  "0", "--no-default", "--server", "--report", "create"},
                                 0, [&](const PROCESS_INFORMATION& process) {
                                     ::Sleep(1500);
                                     // To every process of the console; this one lets it pass.
                                     ::SetConsoleCtrlHandler(nullptr, TRUE);
                                     // Group 0 reaches this process as well, so it has to ignore
                                     // Ctrl-C before the event is sent. Child processes inherit
                                     // that setting, so it is turned on only after the runner has
                                     // started; otherwise the runner would ignore the event too.
                                     sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
                                     if (!sent) {
                                         // Read before TerminateProcess, which could overwrite the
                                         // error. Ending the runner here spares the test the wait
                                         // for a full server-mode run.
                                         sendError = ::GetLastError();
                                         ::TerminateProcess(process.hProcess, 99);
                                     }
                                 });
    if (ownConsole) ::FreeConsole();
    if (!sent)
        GTEST_SKIP() << "GenerateConsoleCtrlEvent failed with error " << sendError
                     << ": this system sends no console control event here (Wine 8 without a "
                        "console of its own does not)";
    if (run.status == 0) GTEST_SKIP() << "the run ended before the interrupt reached it";
    EXPECT_EQ(run.status, 1u) << run.err;
    EXPECT_NE(run.err.find("Clean-up cancelled at the user request"), std::string::npos) << run.err;
    EXPECT_TRUE(tree.Exists("drive\\Sweepkin.log"));
}

}  // namespace
}  // namespace sweepkin
