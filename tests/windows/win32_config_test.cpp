// The settings file's place and writes, and the drive list, on Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/choices.h"
#include "config/drive_list.h"
#include "config/settings.h"
#include "engine/win32_text.h"
#include "tests/windows/win_tree.h"

namespace sweepkin {
namespace {

using testing::WinTree;

bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(Win32Settings, WritesWithCrLfAndReplacesTheFileWhole) {
    WinTree tree;
    const std::string path = tree.Path("config\\deeper\\Sweepkin.ini");
    Settings settings(path);
    EXPECT_EQ(settings.ReadInteger("Options", "Agressivity", 2), 2);
    settings.WriteBool("About", "Show", true);
    settings.WriteInteger("Options", "Agressivity", 3);
    settings.WriteInteger("Options", "Agressivity", 1);
    EXPECT_EQ(tree.Read("config\\deeper\\Sweepkin.ini"),
              "[About]\r\nShow=1\r\n[Options]\r\nAgressivity=1\r\n");
    EXPECT_TRUE(Settings(path).ReadBool("about", "SHOW", false));
    EXPECT_EQ(Settings(path).ReadInteger("Options", "Agressivity", 2), 1);
    // Nothing but the file is left in its folder.
    WIN32_FIND_DATAW found;
    HANDLE find =
        ::FindFirstFileW(WinTree::LongForm(tree.Path("config\\deeper\\*")).c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            ++files;
            EXPECT_EQ(name, L"Sweepkin.ini");
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    EXPECT_EQ(files, 1);
}

TEST(Win32Settings, AReadOnlyFileIsNeverReplaced) {
    WinTree tree;
    tree.File("Sweepkin.ini", 0);
    const std::string path = tree.Path("Sweepkin.ini");
    Settings(path).WriteText("Drive", "Drive", "4");
    tree.SetAttributes("Sweepkin.ini", FILE_ATTRIBUTE_READONLY);
    Settings settings(path);
    try {
        settings.WriteText("Drive", "Drive", "5");
        FAIL() << "the write went through";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to Sweepkin.ini");
    }
    EXPECT_EQ(settings.ReadInteger("Drive", "Drive", 0), 4);
}

TEST(Win32Settings, TheWindowsDirectoryWhenWritableElseApplicationData) {
    WinTree tree;
    tree.Dir("windows");
    EXPECT_EQ(SettingsFolder(tree.Path("windows"), tree.Path("appdata")), tree.Path("windows"));
    EXPECT_EQ(SettingsFolder(tree.Path("missing"), tree.Path("appdata")),
              tree.Path("appdata") + "\\Sweepkin");
    EXPECT_EQ(SettingsFolder(tree.Path("missing"), ""), "");
    // An administrator has the Windows directory's file alone; a user who may not
    // write there (here: it is missing) has their own over it.
    const Settings administrator = SettingsFor(tree.Path("windows"), tree.Path("appdata"));
    EXPECT_EQ(administrator.Path(), tree.Path("windows\\Sweepkin.ini"));
    EXPECT_EQ(administrator.MachinePath(), "");
    const Settings user = SettingsFor(tree.Path("missing"), tree.Path("appdata"));
    EXPECT_EQ(user.Path(), tree.Path("appdata\\Sweepkin\\Sweepkin.ini"));
    EXPECT_EQ(user.MachinePath(), tree.Path("missing\\Sweepkin.ini"));
    const Settings nowhereToWrite = SettingsFor(tree.Path("missing"), "");
    EXPECT_EQ(nowhereToWrite.Path(), "");
    EXPECT_EQ(nowhereToWrite.MachinePath(), tree.Path("missing\\Sweepkin.ini"));
    EXPECT_EQ(SettingsFor("", tree.Path("appdata")).MachinePath(), "");
    EXPECT_EQ(Settings().Path(), SettingsPath());
    // The probe leaves nothing behind.
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(WinTree::LongForm(tree.Path("windows\\*")).c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int entries = 0;
    do ++entries;
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    EXPECT_EQ(entries, 2);  // "." and ".."
}

// A user who may not write the Windows directory: their own file is read over the
// Windows directory's key by key, a list (Count and its patterns) comes whole from
// one file, and a write goes to their own file, never to the Windows directory's.
// Wine lets this test's user write any folder, so the two files are given directly.
TEST(Win32Settings, TheUsersOwnFileIsReadOverTheWindowsDirectorysFile) {
    WinTree tree;
    tree.Dir("windows");
    const std::string machine =
        "[Options]\r\nAgressivity=3\r\nTemporary=0\r\n"
        "[Keep]\r\nCount=2\r\nPattern1=C:\\one\r\nPattern2=C:\\two\r\n";
    {
        std::ofstream out(WinTree::LongForm(tree.Path("windows\\Sweepkin.ini")).c_str(),
                          std::ios::binary);
        out << machine;
    }
    tree.SetAttributes("windows\\Sweepkin.ini", FILE_ATTRIBUTE_READONLY);
    const std::string own = "appdata\\Sweepkin\\Sweepkin.ini";

    struct Case {
        const char* own;  // the user's file; nullptr: none
        const char* agressivity;
        const char* temporary;
        const char* keepList;  // Count, Pattern1, Pattern2 ("-" for none)
    };
    const Case cases[] = {
        {nullptr, "3", "0", "2 C:\\one C:\\two"},
        {"[Options]\r\nAgressivity=1\r\n", "1", "0", "2 C:\\one C:\\two"},
        {"[options]\r\n  AGRESSIVITY = 0 \r\n", "0", "0", "2 C:\\one C:\\two"},
        // An empty value is the user's all the same.
        {"[Options]\r\nAgressivity=\r\nTemporary=1\r\n", "", "1", "2 C:\\one C:\\two"},
        // No key line of that name in that section: the machine's value.
        {"[Options]\r\n;Agressivity=1\r\nTemporary\r\n[Other]\r\nAgressivity=1\r\n", "3", "0",
         "2 C:\\one C:\\two"},
        // The user's list, never topped up with the machine's second pattern.
        {"[Keep]\r\nCount=2\r\nPattern1=C:\\mine\r\n", "3", "0", "2 C:\\mine -"},
        {"[Keep]\r\nCount=0\r\n", "3", "0", "0 - -"},
        // Patterns without a Count are no list: the machine's list, whole.
        {"[Keep]\r\nPattern1=C:\\mine\r\n", "3", "0", "2 C:\\one C:\\two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own ? c.own : "(no own file)");
        ::DeleteFileW(WinTree::LongForm(tree.Path(own)).c_str());
        if (c.own != nullptr) {
            tree.Dir("appdata\\Sweepkin");
            std::ofstream(WinTree::LongForm(tree.Path(own)).c_str(), std::ios::binary) << c.own;
        }
        Settings settings(tree.Path(own), tree.Path("windows\\Sweepkin.ini"));
        EXPECT_EQ(settings.ReadText("Options", "Agressivity", "d"), c.agressivity);
        EXPECT_EQ(settings.ReadText("Options", "Temporary", "d"), c.temporary);
        EXPECT_EQ(settings.ReadText("Options", "Report", "d"), "d");
        const Settings list = settings.FileHolding("Keep", "Count");
        const auto pattern = [&list](const char* key) {
            const std::string value = list.ReadText("Keep", key, "");
            return value.empty() ? "-" : value;
        };
        EXPECT_EQ(list.ReadText("Keep", "Count", "") + " " + pattern("Pattern1") + " " +
                      pattern("Pattern2"),
                  c.keepList);

        settings.WriteInteger("Options", "Agressivity", 2);
        settings.WriteText("Keep", "Pattern2", "C:\\saved");
        EXPECT_EQ(settings.ReadInteger("Options", "Agressivity", 0), 2);
        EXPECT_EQ(settings.ReadText("Options", "Temporary", "d"), c.temporary);
        EXPECT_EQ(Settings(tree.Path(own)).ReadText("Keep", "Pattern2", ""), "C:\\saved");
        EXPECT_EQ(tree.Read("windows\\Sweepkin.ini"), machine);
        EXPECT_NE(tree.Attributes("windows\\Sweepkin.ini") & FILE_ATTRIBUTE_READONLY, 0u);
    }
}

TEST(Win32Drives, DriveLettersInLetterOrderUpperCased) {
    const std::vector<DriveEntry> drives = ListDrives();
    ASSERT_FALSE(drives.empty());
    char previous = '@';
    for (const DriveEntry& drive : drives) {
        SCOPED_TRACE(drive.text);
        ASSERT_GE(drive.text.size(), 2u);
        EXPECT_GT(drive.text[0], previous);
        previous = drive.text[0];
        EXPECT_TRUE(drive.text[0] >= 'A' && drive.text[0] <= 'Z');
        EXPECT_EQ(drive.text[1], ':');
        EXPECT_EQ(drive.drive, drive.text.substr(0, 2) + "\\");
        for (const char c : drive.text) EXPECT_FALSE(c >= 'a' && c <= 'z');
        if (drive.type == kDriveFixed || drive.type == kDriveCdRom || drive.type == kDriveRamDisk) {
            // The label in brackets; "C:" alone without one, never "C: []".
            wchar_t label[MAX_PATH + 1] = {};
            const std::wstring root(drive.drive.begin(), drive.drive.end());
            ::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                    nullptr, 0);
            std::string expected = drive.drive.substr(0, 2);
            if (label[0] != L'\0') expected += " [" + Utf8FromWide(label) + "]";
            for (char& c : expected)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            EXPECT_EQ(drive.text, expected);
        }
        if (drive.type == kDriveRemovable) {
            EXPECT_EQ(drive.text.size(), 2u);
        }
        EXPECT_EQ(QueryDriveType(drive.drive), drive.type);
        EXPECT_EQ(MountPointOf(drive.drive), drive.drive);
    }
    WinTree tree;
    EXPECT_EQ(QueryDriveType(tree.Path("missing")), kDriveUnexistent);
    EXPECT_EQ(MountPointOf(tree.Root()), tree.Root().substr(0, 3));
    EXPECT_TRUE(QueryDriveSpace(drives.front().drive).has_value());
}

// The drive index and the drive beside it go through the real settings file, so
// only in a throwaway Wine prefix; the file is put back as it was.
TEST(Win32Drives, TheSavedDriveIndexNamesItsDriveLetter) {
    if (!UnderWine()) GTEST_SKIP() << "writes the settings file in the Windows directory";
    const std::wstring path = LongPath(SettingsPath());
    ASSERT_FALSE(path.empty());
    const DWORD before = ::GetFileAttributesW(path.c_str());
    const std::wstring keep = path + L".kept-by-test";
    if (before != INVALID_FILE_ATTRIBUTES) {
        ASSERT_TRUE(::MoveFileExW(path.c_str(), keep.c_str(), 0));
    }
    const std::vector<DriveEntry> drives = ListDrives();
    ASSERT_FALSE(drives.empty());
    const std::size_t last = drives.size() - 1;
    SaveDrive(static_cast<int>(last), drives[last].drive);
    const Choices choices = LoadSavedChoices();
    EXPECT_EQ(choices.drive.index, static_cast<int>(last));
    EXPECT_EQ(choices.drive.mountPoint, drives[last].drive);
    const std::string text = Settings(SettingsPath()).ReadText("Drive", "Drive", "");
    EXPECT_EQ(text, std::to_string(last));
    ::DeleteFileW(path.c_str());
    if (before != INVALID_FILE_ATTRIBUTES) ::MoveFileExW(keep.c_str(), path.c_str(), 0);
}

}  // namespace
}  // namespace sweepkin
