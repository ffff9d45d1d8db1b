// Runs to the trash into the Recycle Bin, through sweepkin-run.exe on fixture trees.
//
// Only under Wine: there the Recycle Bin is the freedesktop trash of XDG_DATA_HOME,
// which each test points into its own tree (each runner is a new process, and the
// shell reads the variable once in a process), so nothing outside the tree is
// touched. On Windows the bin is the user's own, and these tests skip.
//
// What Wine cannot show: IFileOperation (Wine 8 answers E_NOTIMPL, so the runner
// falls back to SHFileOperationW here), the per-entry refusal of one the bin would
// not keep (PreDeleteItem), a network or removable drive without a bin, and where in
// the bin an entry went (Wine's handles keep the name they were opened by, so the
// report names the Recycle Bin itself).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/win32_text.h"
#include "tests/windows/win_tree.h"

namespace sweepkin {
namespace {

using testing::WinTree;

// Wine's path of a Windows path; empty on Windows.
std::string UnixPathOf(const std::string& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* unix = convert(WideFromUtf8(path).c_str());
    if (unix == nullptr) return {};
    std::string converted(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return converted;
}

struct Result {
    DWORD status = 999;
    std::string out;
    std::string err;
};

// Runs build\sweepkin-run.exe, two folders above this test, with the tree's output files.
Result RunRunner(const WinTree& tree, const std::vector<std::string>& args) {
    wchar_t self[MAX_PATH];
    std::wstring line(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    for (int i = 0; i < 3; ++i) line.resize(line.rfind(L'\\'));
    line = L"\"" + line + L"\\sweepkin-run.exe\"";
    for (const std::string& arg : args) line += L" \"" + WideFromUtf8(arg) + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto output = [&](const char* name) {
        return ::CreateFileW(WinTree::LongForm(tree.Path(name)).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    };
    const HANDLE out = output("runner.out");
    const HANDLE err = output("runner.err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Result result;
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process)) {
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

// A tree whose Recycle Bin (Wine's, in `xdg`) lies inside it.
class RecycleTree : public WinTree {
  public:
    RecycleTree() {
        Dir("xdg");
        Dir("drive");
        Dir("drive\\sub");
        Dir("drive\\empty.tmp");
        File("drive\\a.tmp", 3000);
        File("drive\\sub\\b.TMP", 10, FILE_ATTRIBUTE_READONLY);
        File("drive\\keep.txt", 10);
    }

    // Whether the tests can run: under Wine, with the bin pointed into the tree.
    bool PointBinInto(const std::string& relative) {
        const std::string unix = UnixPathOf(Path(relative));
        if (unix.empty()) return false;
        SetEnv(L"XDG_DATA_HOME", unix);
        return true;
    }

    Result TrashRun() {
        return RunRunner(*this, {"--drive", Path("drive"), "--kinds", "temporary", "--level", "1",
                                 "--no-default", "--to-trash", "--json", Path("report.json")});
    }
};

// Every chosen entry, an empty folder and a read-only file among them, leaves the drive
// for the bin with its content; the summary and the report say so, and --restore
// sends the user to the Recycle Bin, leaving everything where it is.
TEST(Win32RecycleBin, TrashRunMovesTheEntriesIntoTheRecycleBin) {
    RecycleTree tree;
    if (!tree.PointBinInto("xdg")) GTEST_SKIP() << "the Recycle Bin is the user's own here";

    const Result run = tree.TrashRun();
    EXPECT_EQ(run.status, 0u) << run.out << run.err;
    for (const char* gone : {"drive\\a.tmp", "drive\\sub\\b.TMP", "drive\\empty.tmp"})
        EXPECT_FALSE(tree.Exists(gone)) << gone;
    EXPECT_TRUE(tree.Exists("drive\\keep.txt"));
    EXPECT_EQ(tree.Read("xdg\\Trash\\files\\a.tmp"), std::string(3000, 'x'));
    EXPECT_TRUE(tree.Exists("xdg\\Trash\\files\\b.TMP"));
    EXPECT_TRUE(tree.Exists("xdg\\Trash\\files\\empty.tmp"));
    // The bin keeps where it came from.
    EXPECT_NE(tree.Read("xdg\\Trash\\info\\a.tmp.trashinfo")
                  .find("Path=" + UnixPathOf(tree.Path("drive\\a.tmp"))),
              std::string::npos);
    EXPECT_NE(run.out.find("  Cleaned Files: 3\r\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("3 entries were moved to the Recycle Bin of " + tree.Path("drive")),
              std::string::npos)
        << run.out;
    const std::string report = tree.Read("report.json");
    std::size_t trashed = 0;
    for (std::size_t at = 0; (at = report.find("\"status\":\"trashed\"", at)) != std::string::npos;
         ++at)
        ++trashed;
    EXPECT_EQ(trashed, 3u) << report;

    const Result restore = RunRunner(tree, {"--restore", tree.Path("report.json")});
    EXPECT_EQ(restore.status, 2u);
    EXPECT_NE(restore.err.find("restore them from the Recycle Bin itself"), std::string::npos)
        << restore.err;
    EXPECT_FALSE(tree.Exists("drive\\a.tmp"));
    EXPECT_TRUE(tree.Exists("xdg\\Trash\\files\\a.tmp"));
}

// Where the drive has no Recycle Bin (Wine's cannot be made: its folder is taken by a
// file), nothing is moved or deleted, and the summary says why.
TEST(Win32RecycleBin, WithoutARecycleBinNothingIsRemoved) {
    RecycleTree tree;
    tree.File("blocked", 1);
    if (!tree.PointBinInto("blocked")) GTEST_SKIP() << "the Recycle Bin is the user's own here";

    const Result run = tree.TrashRun();
    EXPECT_EQ(run.status, 3u) << run.out << run.err;
    for (const char* stays : {"drive\\a.tmp", "drive\\sub\\b.TMP", "drive\\empty.tmp"})
        EXPECT_TRUE(tree.Exists(stays)) << stays;
    EXPECT_NE(run.out.find("The Recycle Bin of " + tree.Path("drive")), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("nothing was moved to it or removed"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace sweepkin
