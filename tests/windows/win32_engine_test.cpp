// The engine over the Win32 file system, in fixture trees under the temporary folder.
#include <windows.h>

#include <sddl.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cleanup.h"
#include "engine/file_system.h"
#include "engine/walk.h"
#include "engine/win32_text.h"
#include "tests/engine/recording_display.h"
#include "tests/windows/win_tree.h"

namespace sweepkin {
namespace {

using testing::RecordingDisplay;
using testing::WinTree;

// Short names for the Win32 bits the fixtures set and the tables below list; what the walk reports
// is compared with the engine's own kAttr constants instead.
constexpr DWORD kRO = FILE_ATTRIBUTE_READONLY;
constexpr DWORD kHid = FILE_ATTRIBUTE_HIDDEN;
constexpr DWORD kSys = FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kArc = FILE_ATTRIBUTE_ARCHIVE;

// Copies what the walk hands over, so a test can look at it after WalkTree has returned. It
// answers GoOn to every entry, so nothing the handler says cuts the walk short, and failures are
// kept as text for the assertion message.
class Recorder final : public WalkHandler {
  public:
    struct Seen {
        std::string path;
        std::uint32_t attributes;
        EntryType type;
    };
    std::vector<Seen> seen;
    std::vector<std::string> failures;
    // The path is the directory and the name joined with no separator between them, so lookups by
    // full path work only because the directory arrives with its trailing backslash.
    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override {
        seen.push_back(
            {std::string(directory).append(entry.name), entry.attributes, entry.stat.type});
        return WalkAnswer::GoOn;
    }
    void Failed(std::string_view path, WalkFailure, std::error_code cause) override {
        failures.push_back(std::string(path) + ": " + cause.message());
    }
    // The pointer goes into `seen`, so it holds only until the next entry is recorded; the test
    // calls this after the walk. Where a path was recorded twice, the first one is returned.
    const Seen* Find(const std::string& path) const {
        for (const Seen& s : seen)
            if (s.path == path) return &s;
        return nullptr;
    }
};

struct RunResult {
    RunReport report;
    RecordingDisplay display;
    RunOutcome outcome;
};

// Runs one whole cleanup over the tree's "drive" folder. `values` is a copy, so setting the drive
// here leaves the caller's options alone, and a `drive` the caller set is overwritten. The folder
// must exist before the call; each test makes it first.
RunResult Clean(const WinTree& tree, OptionValues values) {
    values.drive = tree.Path("drive");
    RunResult run;
    CancelToken cancel;
    run.outcome = RunCleanup(FixedOptions(values), run.display, cancel, run.report);
    return run;
}

// Asks for the log as well, because the tests that use these options read it back through LogLines
// or directly.
OptionValues Temporary(int level) {
    OptionValues values;
    values.temporary = true;
    values.aggressiveness = level;
    values.report = ReportMode::Create;
    return values;
}

// Every line of the log, each checked to end in CR LF.
std::vector<std::string> LogLines(const WinTree& tree) {
    // The checks in this function are EXPECT and not ASSERT because a fatal assertion returns
    // without a value, which a function returning a vector cannot do. A missing ending is
    // therefore reported and the lines gathered so far are still returned.
    const std::string text = tree.Read("drive\\Sweepkin.log");
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        EXPECT_NE(end, std::string::npos) << "a last line without its end";
        // Without this break, `end + 1` would wrap from npos to 0 and the loop would start over at
        // the first line for ever.
        if (end == std::string::npos) break;
        EXPECT_TRUE(end > at && text[end - 1] == '\r')
            << "line " << lines.size() + 1 << " ends in LF alone";
        // Cuts the CR off with the LF: for "ab\r\n" at 0, `end` is 3 and the line is the 2
        // characters before the CR. The test `end > at` keeps an empty line ended by LF alone from
        // looking at the character before its own start.
        lines.push_back(
            text.substr(at, end > at && text[end - 1] == '\r' ? end - 1 - at : end - at));
        at = end + 1;
    }
    return lines;
}

TEST(Win32Walk, HandsEveryEntryWithItsRealAttributes) {
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("drive\\sub");
    tree.File("drive\\plain.txt", 3, kArc);
    tree.File("drive\\ro.txt", 3, kRO);
    tree.File("drive\\hidden.txt", 3, kHid);
    tree.File("drive\\system.txt", 3, kSys);
    tree.File("drive\\.dotted", 3, kArc);
    tree.File("drive\\sub\\deep.txt", 5, kRO | kHid | kSys);
    tree.SetAttributes("drive\\sub", kHid);

    Recorder recorder;
    const std::string root = tree.Path("drive") + "\\";
    EXPECT_EQ(WalkTree(SystemFileSystem(), root, recorder), WalkResult::Done);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(recorder.failures.empty()) << recorder.failures.front();
    // Six entries in the drive folder and one beneath "sub". Together with the lookup of seven
    // different paths below, this shows that nothing was handed over twice and nothing extra came,
    // without fixing the order of the walk.
    ASSERT_EQ(recorder.seen.size(), 7u);
    const struct {
        const char* path;
        std::uint32_t attributes;
    } expected[] = {
        {"plain.txt", kAttrArchive},
        {"ro.txt", kAttrReadOnly},
        {"hidden.txt", kAttrHidden},
        {"system.txt", kAttrSystem},
        {".dotted", kAttrArchive},  // a leading dot hides nothing on Windows
        {"sub", kAttrHidden | kAttrDirectory},
        {"sub\\deep.txt", kAttrReadOnly | kAttrHidden | kAttrSystem},
    };
    for (const auto& e : expected) {
        const Recorder::Seen* seen = recorder.Find(root + e.path);
        ASSERT_NE(seen, nullptr) << e.path;
        // Wine may add the archive bit to a file it created; the others are exact.
        EXPECT_EQ(seen->attributes & ~kAttrArchive, e.attributes & ~kAttrArchive) << e.path;
    }
}

// The attributes each level clears before removal, and what goes: level 1 lifts
// read-only and system, level 2 only system (a read-only file stays), level 3 all;
// level 0 changes nothing and lists.
TEST(Win32Levels, AttributeRulesPerLevel) {
    struct Case {
        int level;
        DWORD attributes;
        bool removed;
    };
    // The mixed cases show that one remaining bit decides: at level 2 a file with kRO | kSys would
    // lose its system bit, but read-only still keeps it from going, so the check after the run
    // wants both bits back.
    const Case cases[] = {
        {0, kRO, false}, {0, kHid, false}, {0, kSys, false},      {1, kRO, true},
        {1, kHid, true}, {1, kSys, true},  {1, kRO | kSys, true}, {1, kRO | kHid, true},
        {2, kRO, false}, {2, kHid, true},  {2, kSys, true},       {2, kRO | kSys, false},
        {3, kRO, true},  {3, kHid, true},  {3, kSys, true},       {3, kRO | kHid | kSys, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " attributes " +
                     std::to_string(c.attributes));
        // A new tree for each case, so that neither the log nor the attributes left by one case
        // can reach the next.
        WinTree tree;
        tree.Dir("drive");
        // 2048 bytes, so that the size has a visible value in both places it is checked: "2" in
        // the log's Kb column and 2048 in bytesFreed.
        tree.File("drive\\A.TMP", 2048, c.attributes);
        const RunResult run = Clean(tree, Temporary(c.level));
        EXPECT_EQ(run.outcome, RunOutcome::Finished);
        EXPECT_EQ(!tree.Exists("drive\\A.TMP"), c.removed);
        if (!c.removed) {
            // What stays keeps its attributes: a failed removal gives back what it lifted.
            EXPECT_EQ(tree.Attributes("drive\\A.TMP") & (kRO | kHid | kSys), c.attributes);
        }
        const std::vector<std::string> lines = LogLines(tree);
        // The log's header is six lines, 0 to 5, so the first entry is lines[6]. The exact counts
        // are asserted in the branches before that line is read, since indexing past the end would
        // be undefined.
        ASSERT_GE(lines.size(), 6u);
        const std::string name = tree.Path("drive") + "\\A.TMP";
        if (c.level == 0) {
            // Level 0 still writes a line for the file, with the status "Error" though nothing was
            // tried on it, and counts it in the listing.
            ASSERT_EQ(lines.size(), 7u);
            EXPECT_EQ(lines[6].substr(0, 8), "Error   ");
            EXPECT_EQ(run.report.listing.entries, 1);
        } else if (c.removed) {
            ASSERT_EQ(lines.size(), 7u);
            EXPECT_EQ(lines[6].substr(0, 8), "Deleted ");
            // The status takes 8 characters and the name column 70, followed by one space, so the
            // size starts at 8 + 70 + 1 = 79.
            EXPECT_EQ(lines[6].substr(79), "2   ");
            EXPECT_EQ(run.report.counts.cleanedFiles, 1);
            EXPECT_EQ(run.report.counts.bytesFreed, 2048);
        } else {
            // A file the level's rule leaves alone gets no line at all: only the six header lines
            // are there.
            EXPECT_EQ(lines.size(), 6u);
            EXPECT_EQ(run.report.counts.cleanedFiles, 0);
        }
    }
}

// A folder selected by its name is unprotected by the level's rule like a file, and
// goes when it is empty.
TEST(Win32Levels, SelectedFoldersFollowTheLevelsToo) {
    for (const int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        WinTree tree;
        tree.Dir("drive");
        tree.Dir("drive\\EMPTY.BAK");
        tree.SetAttributes("drive\\EMPTY.BAK", kHid | kSys);
        tree.Dir("drive\\FULL.BAK");
        tree.File("drive\\FULL.BAK\\keep.txt", 5);
        // Set only after the file is inside, so the folder is complete, with its attributes as the
        // run will find them, before the cleanup starts.
        tree.SetAttributes("drive\\FULL.BAK", kHid | kSys);
        OptionValues values;
        values.unneeded = true;
        values.aggressiveness = level;
        const RunResult run = Clean(tree, values);
        EXPECT_EQ(run.outcome, RunOutcome::Finished);
        EXPECT_FALSE(tree.Exists("drive\\EMPTY.BAK"));
        // The folder's name selects the folder and not what is in it: keep.txt stays, and so the
        // folder cannot go. Unlike a file whose removal fails, the folder does not get its lifted
        // bits back: from kHid | kSys, level 2 leaves kHid and level 3 leaves none.
        ASSERT_TRUE(tree.Exists("drive\\FULL.BAK\\keep.txt"));
        // Level 2 clears the system bit of the folder that stays, level 3 every bit.
        EXPECT_EQ(tree.Attributes("drive\\FULL.BAK") & (kHid | kSys), level == 2 ? kHid : 0u);
    }
}

// A read-only file with a second name elsewhere is never made writable through this
// one: the attributes belong to the file, so the other name would lose its protection.
TEST(Win32Levels, ASecondNameKeepsItsProtection) {
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("outside");
    tree.File("outside\\precious.txt", 10, kRO);
    // Both names must be on one volume for a hard link, which they are within one tree. "outside"
    // lies beside the cleaned folder, so the run meets the file only through its name
    // precious.tmp.
    ASSERT_TRUE(::CreateHardLinkW(WinTree::LongForm(tree.Path("drive\\precious.tmp")).c_str(),
                                  WinTree::LongForm(tree.Path("outside\\precious.txt")).c_str(),
                                  nullptr));
    // Level 3 is the strictest choice here: it does lift read-only from a file with a single name,
    // as the table in AttributeRulesPerLevel shows, so it is the second name that has to hold it
    // back.
    const RunResult run = Clean(tree, Temporary(3));
    EXPECT_EQ(run.outcome, RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("outside\\precious.txt"));
    EXPECT_EQ(tree.Attributes("outside\\precious.txt") & kRO, kRO);
    EXPECT_EQ(tree.Read("outside\\precious.txt"), std::string(10, 'x'));
}

// Names cross between UTF-16 and UTF-8 and back unchanged, a lone surrogate as
// WTF-8; a byte that is no UTF-8 (an overlong form too) stands for itself, so that no
// NUL or separator hides in one.
TEST(Win32Text, NamesConvertBothWaysAndBrokenBytesStandForThemselves) {
    // `roundTrip` is false for broken input because the way back cannot restore it: the bytes C0
    // 80 become the characters U+00C0 and U+0080, which are valid and would be written as C3 80 C2
    // 80.
    struct Case {
        std::string bytes;
        std::wstring wide;
        bool roundTrip;
    };
    // The four-byte case is U+1F600: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give
    // D83D and lower ten bits 0x200 give DE00. Of the broken ones, C0 80 is an overlong NUL, C0 AF
    // and E0 80 AF are overlong slashes, F8 starts no UTF-8 sequence, and E2 82 lacks its third
    // byte.
    const Case cases[] = {
        {"a\xC3\xA9", {L'a', wchar_t(0xE9)}, true},
        {"\xF0\x9F\x98\x80", {wchar_t(0xD83D), wchar_t(0xDE00)}, true},
        {"\xED\xA0\x80x", {wchar_t(0xD800), L'x'}, true},
        {"\xED\xBF\xBF", {wchar_t(0xDFFF)}, true},
        {"\xC0\x80", {wchar_t(0xC0), wchar_t(0x80)}, false},
        {"a\xC0\xAF", {L'a', wchar_t(0xC0), wchar_t(0xAF)}, false},
        {"\xE0\x80\xAF", {wchar_t(0xE0), wchar_t(0x80), wchar_t(0xAF)}, false},
        {"\xF8\x80\x80\x80", {wchar_t(0xF8), wchar_t(0x80), wchar_t(0x80), wchar_t(0x80)}, false},
        {"\xE2\x82", {wchar_t(0xE2), wchar_t(0x82)}, false},
    };
    for (const Case& c : cases) {
        // The leading :: is needed: inside this namespace a plain `testing` means
        // sweepkin::testing, not GoogleTest's namespace.
        EXPECT_TRUE(WideFromUtf8(c.bytes) == c.wide) << ::testing::PrintToString(c.bytes);
        if (c.roundTrip) {
            EXPECT_EQ(Utf8FromWide(c.wide), c.bytes);
        }
    }
}

TEST(Win32Log, HeaderAndLinesEndInCrLfWithBackslashes) {
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("drive\\sub");
    tree.File("drive\\sub\\b.tmp", 10);
    const RunResult run = Clean(tree, Temporary(1));
    ASSERT_EQ(run.outcome, RunOutcome::Finished);
    const std::vector<std::string> lines = LogLines(tree);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(88, '-'));
    // 16 characters, 62 spaces and 10 more make 88, the width of the dashed rules. "Size" thus
    // begins at column 79, where the entries have their number.
    EXPECT_EQ(lines[3], "Status  Filename" + std::string(62, ' ') + " Size (Kb)");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], std::string(88, '-'));
    std::string name = tree.Path("drive") + "\\sub\\b.tmp";
    // A long path keeps its end: "..." and the last 67 characters fill the 70 columns exactly, so
    // a path of 80 characters loses its first 13. This must come before the padding below, where
    // 70 - name.size() would wrap round for a longer name.
    if (name.size() > 70) name = "..." + name.substr(name.size() - 67);
    EXPECT_EQ(lines[6], "Deleted " + name + std::string(70 - name.size(), ' ') + " 0   ");
    EXPECT_FALSE(tree.Exists("drive\\sub\\b.tmp"));
    // The folder stays although the run emptied it, since its own name was not selected.
    EXPECT_TRUE(tree.Exists("drive\\sub"));
}

TEST(Win32Log, TheRunsOwnLogStays) {
    WinTree tree;
    tree.Dir("drive");
    tree.File("drive\\Sweepkin.log", 100);
    // The control for this test: it has the same extension, size and folder as Sweepkin.log, so
    // its removal shows that such files are selected and that the other stays because of its name.
    tree.File("drive\\other.log", 100);
    OptionValues values;
    values.unneeded = true;
    values.aggressiveness = 3;
    const RunResult run = Clean(tree, values);
    EXPECT_EQ(run.outcome, RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("drive\\Sweepkin.log"));
    EXPECT_FALSE(tree.Exists("drive\\other.log"));
}

TEST(Win32FileSystem, RefusesAnEntryThatIsNoLongerTheOneListed) {
    WinTree tree;
    tree.Dir("drive");
    tree.File("drive\\x.tmp", 4);
    FileSystem& fs = SystemFileSystem();
    // The file system's calls return an error code, which is false on success; hence ASSERT_FALSE
    // where a call has to work and EXPECT_TRUE where it has to be refused.
    DirHandle dir;
    EntryStat rootStat, listed;
    ASSERT_FALSE(fs.OpenRoot(tree.Path("drive"), dir, rootStat));
    OpenDir closer(fs, dir);
    ASSERT_FALSE(fs.Stat(dir, "x.tmp", listed));
    // Replaces the file behind the engine's back: `listed` still describes the deleted file while
    // the same name now leads to a new one.
    ASSERT_TRUE(::DeleteFileW(WinTree::LongForm(tree.Path("drive\\x.tmp")).c_str()));
    tree.File("drive\\keep.tmp", 4);  // takes another file index first
    tree.File("drive\\x.tmp", 4);
    // The new file's true identity. It decides whether the test can tell the two files apart at
    // all, and it is passed with the malformed names below so that an outdated EntryStat cannot be
    // what gets them refused.
    EntryStat now;
    ASSERT_FALSE(fs.Stat(dir, "x.tmp", now));
    if (SameFile(now, listed)) GTEST_SKIP() << "the file system gave the new file the old index";
    EXPECT_EQ(fs.RemoveFile(dir, "x.tmp", listed, IfReadOnly::Remove),
              std::error_code(Refusal::Changed));
    EXPECT_EQ(fs.SetAttributes(dir, "x.tmp", listed, 0), std::error_code(Refusal::Changed));
    EXPECT_TRUE(tree.Exists("drive\\x.tmp"));
    // Names that reach past the folder are refused outright.
    for (const char* name : {"..", "sub\\x.tmp", "x.tmp:stream", ""})
        EXPECT_TRUE(fs.RemoveFile(dir, name, now, IfReadOnly::Remove)) << name;
    DirHandle sub;
    EXPECT_TRUE(fs.OpenBeneath(dir, "..\\", sub));
}

TEST(Win32FileSystem, WalksAndCleansPathsPastTheOldLimit) {
    WinTree tree;
    tree.Dir("drive");
    std::string relative = "drive";
    // Each round adds 41 characters, so the path ends between 400 and 440, well past the classic
    // MAX_PATH of 260, while each single name stays short. From a path of 66 characters, eight
    // rounds give 394 and the ninth 435. Every level is made before the next goes into it.
    while (tree.Path(relative).size() < 400) {
        relative += "\\" + std::string(40, 'd');
        tree.Dir(relative);
    }
    tree.File(relative + "\\deep.tmp", 1);
    const RunResult run = Clean(tree, Temporary(3));
    EXPECT_EQ(run.outcome, RunOutcome::Finished);
    EXPECT_FALSE(tree.Exists(relative + "\\deep.tmp"));
    EXPECT_EQ(run.report.counts.cleanedFiles, 1);
    const std::vector<std::string> lines = LogLines(tree);
    ASSERT_EQ(lines.size(), 7u);
    const std::string full = tree.Path(relative) + "\\deep.tmp";
    // Skips the 8 characters of the status and takes the whole name column, which holds the
    // shortened form of the long path.
    EXPECT_EQ(lines[6].substr(8, 70), "..." + full.substr(full.size() - 67));
}

// Makes `link` (an empty folder) a junction to the absolute folder `target`; false
// where the system cannot.
bool MakeJunction(const std::string& link, const std::string& target, std::string& why) {
    const std::wstring substitute = L"\\??\\" + WideFromUtf8(target);
    const std::wstring print = WideFromUtf8(target);
    // An 8-byte header (tag, data length, reserved), 8 bytes for the offsets and lengths of the
    // two names, then the names, each with its terminator. For the target C:\t the names have 8
    // and 4 characters, so the buffer is 16 + 14 * 2 = 44 bytes. The vector starts zeroed, which
    // leaves the reserved field at 0.
    std::vector<BYTE> data(8 + 8 + (substitute.size() + print.size() + 2) * sizeof(WCHAR));
    auto put16 = [&data](std::size_t at, std::size_t value) {
        const USHORT v = static_cast<USHORT>(value);
        std::memcpy(data.data() + at, &v, sizeof v);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(data.data(), &tag, sizeof tag);
    // The length counts what follows the header. The name offsets count from byte 16 and the name
    // lengths leave the terminators out: for C:\t that gives 36 here, then 0 and 16 for the
    // substitute name, 18 and 8 for the print name.
    put16(4, data.size() - 8);
    put16(8, 0);
    put16(10, substitute.size() * sizeof(WCHAR));
    put16(12, (substitute.size() + 1) * sizeof(WCHAR));
    put16(14, print.size() * sizeof(WCHAR));
    std::memcpy(data.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(WCHAR));
    std::memcpy(data.data() + 16 + (substitute.size() + 1) * sizeof(WCHAR), print.c_str(),
                (print.size() + 1) * sizeof(WCHAR));
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS;
    // FILE_FLAG_OPEN_REPARSE_POINT makes it open the entry itself and not what a link there points
    // to.
    HANDLE h =
        ::CreateFileW(WinTree::LongForm(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        why = "cannot open the folder to make a junction of it";
        return false;
    }
    DWORD got = 0;
    const bool made = ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, data.data(),
                                        static_cast<DWORD>(data.size()), nullptr, 0, &got, nullptr);
    // Taken before CloseHandle, which may change the last error. `why` is filled in on success
    // too, so it means something only when the function returns false.
    why = "FSCTL_SET_REPARSE_POINT failed with error " + std::to_string(::GetLastError());
    ::CloseHandle(h);
    return made;
}

// A junction and a symbolic link inside the drive, both pointing out of it: each is
// an entry of its own, never walked into, and what they point to is never touched.
TEST(Win32Links, JunctionsAndSymbolicLinksAreNeverFollowed) {
    WinTree tree;
    tree.Dir("drive");
    tree.Dir("outside");
    tree.File("outside\\victim.tmp", 5);
    // Read-only as well, so that a run which reached it through a link and merely lifted its
    // protection would show, even if the file were still there.
    tree.File("outside\\victim2.tmp", 5, kRO);
    std::vector<std::string> made;
    std::vector<std::string> skipped;

    tree.Dir("drive\\junction");
    std::string why;
    if (MakeJunction(tree.Path("drive\\junction"), tree.Path("outside"), why))
        made.push_back("junction");
    else
        skipped.push_back("junction: " + why);
    // The same kind of link under a name that Temporary selects, so the test covers both a link
    // that stays and one that is removed itself.
    tree.Dir("drive\\junction.tmp");
    if (MakeJunction(tree.Path("drive\\junction.tmp"), tree.Path("outside"), why))
        made.push_back("junction.tmp");
    else
        skipped.push_back("junction.tmp: " + why);
    // Wine's CreateSymbolicLinkW may answer success and make nothing: a link counts
    // only when the entry is there as a reparse point.
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const auto symlink = [&](const char* name, const char* target, DWORD flags) {
        const bool answered = ::CreateSymbolicLinkW(WinTree::LongForm(tree.Path(name)).c_str(),
                                                    WinTree::LongForm(tree.Path(target)).c_str(),
                                                    flags | kUnprivileged);
        // Read at once, before the attribute query below can replace it.
        const DWORD error = ::GetLastError();
        const DWORD attributes = tree.Attributes(name);
        // Only then is the name recorded, and without its first 6 characters, "drive\": the loop
        // at the end puts that folder back in front.
        if (answered && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            made.push_back(std::string(name).substr(6));
        else if (answered)
            skipped.push_back(std::string(name) +
                              ": CreateSymbolicLinkW answered success but made no link");
        else
            skipped.push_back(std::string(name) + ": CreateSymbolicLinkW failed with error " +
                              std::to_string(error));
    };
    symlink("drive\\dirlink", "outside", SYMBOLIC_LINK_FLAG_DIRECTORY);
    symlink("drive\\filelink.tmp", "outside\\victim.tmp", 0);
    // Skips only when no link at all could be made; with even one, the run is worth checking and
    // the rest are just printed as not tested.
    if (made.empty()) {
        std::string reasons;
        for (const std::string& reason : skipped) reasons += "; " + reason;
        GTEST_SKIP() << "this system (Wine?) made no junction and no symbolic link" << reasons;
    }
    for (const std::string& reason : skipped) std::printf("not tested here: %s\n", reason.c_str());

    // Every name below a link would be selected if the walk went in.
    const RunResult run = Clean(tree, Temporary(3));
    EXPECT_EQ(run.outcome, RunOutcome::Finished);
    EXPECT_TRUE(tree.Exists("outside\\victim.tmp"));
    EXPECT_TRUE(tree.Exists("outside\\victim2.tmp"));
    EXPECT_EQ(tree.Attributes("outside\\victim2.tmp") & kRO, kRO);
    const std::string text = tree.Read("drive\\Sweepkin.log");
    EXPECT_EQ(text.find("victim"), std::string::npos) << text;
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        // A link named as junk goes as a link; the others stay.
        const bool selected = name.ends_with(".tmp");
        EXPECT_EQ(tree.Exists("drive\\" + name), !selected);
        EXPECT_EQ(text.find(name) != std::string::npos, selected) << text;
    }
}

// The Recycle Bin folder of the running user is emptied whole, without selection;
// another user's folder in the same bin is not touched.
TEST(Win32Default, EmptiesTheUsersRecycleBinFolderAndTheTemporaryFolders) {
    WinTree tree;
    tree.Dir("drive");
    std::string sid;
    {
        HANDLE token = nullptr;
        ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
        // Large enough without asking for the size first: a SID has at most 68 bytes and follows
        // the small TOKEN_USER structure in the same buffer.
        BYTE buffer[256];
        DWORD size = 0;
        ASSERT_TRUE(::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
        ::CloseHandle(token);
        LPSTR text = nullptr;
        ASSERT_TRUE(
            ::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
        // Copied because the text belongs to a block that ConvertSidToStringSidA allocated and
        // that has to be given back with LocalFree.
        sid = text;
        ::LocalFree(text);
    }
    const std::string bin = "drive\\$Recycle.Bin\\" + sid;
    tree.Dir("drive\\$Recycle.Bin");
    tree.Dir(bin);
    tree.File(bin + "\\$RABC123.doc", 3000);
    tree.File(bin + "\\$IABC123.doc", 40, kHid);
    tree.File(bin + "\\desktop.ini", 10, kHid | kSys);
    tree.Dir(bin + "\\$RFOLDER");
    tree.File(bin + "\\$RFOLDER\\inner.txt", 2048, kRO);
    tree.Dir("drive\\$Recycle.Bin\\S-1-5-21-1-2-3-1001");
    tree.File("drive\\$Recycle.Bin\\S-1-5-21-1-2-3-1001\\$Rother.doc", 10);
    tree.File("drive\\keep.doc", 10);
    tree.Dir("tmp");
    tree.File("temp\\t.dat", 10);
    tree.File("tmp\\u.dat", 10);
    // Looked up without regard to case.
    tree.Unset(L"TEMP");
    // Spelled in mixed case on purpose: Windows ignores case in the names of environment
    // variables, and both folders must still be found.
    tree.SetEnv(L"tEmP", tree.Path("temp"));
    tree.SetEnv(L"Tmp", tree.Path("tmp"));

    OptionValues values;
    values.cleanDefault = true;
    values.aggressiveness = 3;
    const RunResult run = Clean(tree, values);
    EXPECT_EQ(run.outcome, RunOutcome::Finished);
    EXPECT_FALSE(tree.Exists(bin + "\\$RABC123.doc"));
    EXPECT_FALSE(tree.Exists(bin + "\\$IABC123.doc"));
    EXPECT_FALSE(tree.Exists(bin + "\\desktop.ini"));
    EXPECT_FALSE(tree.Exists(bin + "\\$RFOLDER\\inner.txt"));
    EXPECT_TRUE(tree.Exists(bin));
    EXPECT_TRUE(tree.Exists("drive\\$Recycle.Bin\\S-1-5-21-1-2-3-1001\\$Rother.doc"));
    EXPECT_TRUE(tree.Exists("drive\\keep.doc"));
    EXPECT_FALSE(tree.Exists("temp\\t.dat"));
    EXPECT_FALSE(tree.Exists("tmp\\u.dat"));
    // Four files from the bin, counting inner.txt in its subfolder, and one from each temporary
    // folder.
    EXPECT_EQ(run.report.counts.cleanedFiles, 6);
    EXPECT_EQ(run.display.steps, 1);
    const std::vector<std::string> lines = LogLines(tree);
    // Six header lines and one for each of the six files, which leaves no line for the folder
    // $RFOLDER.
    EXPECT_EQ(lines.size(), 12u);
}

}  // namespace
}  // namespace sweepkin
