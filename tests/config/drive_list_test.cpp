#include "config/drive_list.h"

#include "config/choices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace sweepkin {

void PrintTo(const DriveEntry& entry, std::ostream* out) {
    *out << "{\"" << entry.text << "\", \"" << entry.drive << "\", " << entry.type << "}";
}

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

const std::string kTables = SWEEPKIN_TEST_DATA "/mountinfo/";

// Each test gets its own folder for the fake sysfs and by-label trees and for any
// table it writes.
class DriveListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken once: each test points TMP into its own folder, gone after it.
        static const fs::path base = fs::temp_directory_path();
        std::string name = (base / "drive_list_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root_ = fs::canonical(name);
        for (const char* variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TEMP", "TMP"}) {
            setenv(variable, root_.c_str(), 1);
        }
        fs::create_directories(root_ / "sys");
        fs::create_directories(root_ / "by-label");
    }

    void TearDown() override { fs::remove_all(root_); }

    DriveSources Sources(const std::string& table) const {
        DriveSources sources;
        sources.mountInfo = table.starts_with('/') ? table : kTables + table;
        sources.sysfs = root_ / "sys";
        sources.byLabel = root_ / "by-label";
        sources.probeDevices = false;
        return sources;
    }

    // A disk under sys/devices (and a partition of it, when `partition` is given),
    // reached from sys/dev/block/MAJ:MIN as on a real system.
    void AddBlockDevice(const std::string& majorMinor, const std::string& disk,
                        const std::string& partition, bool removable) {
        const fs::path diskFolder = root_ / "sys/devices" / disk;
        fs::create_directories(diskFolder);
        std::ofstream(diskFolder / "removable") << (removable ? "1\n" : "0\n");
        fs::path device = diskFolder;
        if (!partition.empty()) {
            device /= partition;
            fs::create_directories(device);
            std::ofstream(device / "partition") << "1\n";
        }
        fs::create_directories(root_ / "sys/dev/block");
        fs::create_symlink(fs::path("../..") / fs::relative(device, root_ / "sys"),
                           root_ / "sys/dev/block" / majorMinor);
    }

    // A by-label link as udev makes it; the name is given escaped.
    void AddLabel(const std::string& linkName, const std::string& device) {
        fs::create_symlink(fs::path("../..") / device, root_ / "by-label" / linkName);
    }

    std::string WriteTable(const std::string& text) const {
        const fs::path path = root_ / "mountinfo";
        std::ofstream(path) << text;
        return path;
    }

    fs::path root_;
};

// A squashfs snap is a loop image, no drive: only the types of the table are listed.
TEST_F(DriveListTest, DesktopListsDisksAndTmpButNoSnapOrSystemMounts) {
    AddLabel("Home\\x20Data", "nvme0n1p3");
    AddLabel("ESP", "nvme0n1p1");
    EXPECT_THAT(ListDrives(Sources("desktop")),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/boot/efi [ESP]", "/boot/efi", kDriveFixed},
                            DriveEntry{"/home [Home Data]", "/home", kDriveFixed},
                            DriveEntry{"/tmp", "/tmp", kDriveRamDisk}));
}

TEST_F(DriveListTest, ServerShowsNetworkSourcesAndSkipsAutofsLxcfsAndUnknownTypes) {
    AddBlockDevice("254:0", "virtual/block/dm-0", "", false);
    AddBlockDevice("254:1", "virtual/block/dm-1", "", false);
    AddLabel("data", "dm-1");
    // The kernel's name of the device decides, not the name in the mount source.
    AddLabel("decoy", "vg-data");
    EXPECT_THAT(
        ListDrives(Sources("server")),
        ElementsAre(DriveEntry{"/", "/", kDriveFixed}, DriveEntry{"/boot", "/boot", kDriveFixed},
                    DriveEntry{"/mnt/nas nas.local:/volume1/backup", "/mnt/nas", kDriveNetwork},
                    DriveEntry{"/mnt/sshfs admin@backup:/srv", "/mnt/sshfs", kDriveNetwork},
                    DriveEntry{"/mnt/win //winsrv/Public Docs", "/mnt/win", kDriveNetwork},
                    DriveEntry{"/srv/data [data]", "/srv/data", kDriveFixed},
                    DriveEntry{"/srv/share fileserver:/export", "/srv/share", kDriveNetwork},
                    DriveEntry{"/srv/tmp", "/srv/tmp", kDriveRamDisk}));
}

TEST_F(DriveListTest, LiveSystemListsOverlayRootAndTheMediumAsCdRomButNotTheSquashfs) {
    // An optical drive is a removable device, yet its disc stays a CD-ROM.
    AddBlockDevice("11:0", "ata2/block/sr0", "", true);
    AddLabel("d-live\\x2012.5.0\\x20xf\\x20amd64", "sr0");
    EXPECT_THAT(ListDrives(Sources("live")),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/cdrom [d-live 12.5.0 xf amd64]", "/cdrom", kDriveCdRom},
                            DriveEntry{"/tmp", "/tmp", kDriveRamDisk},
                            DriveEntry{"/usr/lib/live/mount/medium [d-live 12.5.0 xf amd64]",
                                       "/usr/lib/live/mount/medium", kDriveCdRom}));
}

// A container's root is an overlay whose device number names no disk: a fixed drive,
// as is a folder of the host's disk mounted into it.
TEST_F(DriveListTest, ContainerListsItsOverlayRootAsFixed) {
    EXPECT_THAT(ListDrives(Sources("container")),
                IsSupersetOf({DriveEntry{"/", "/", kDriveFixed},
                              DriveEntry{"/work", "/work", kDriveFixed}}));
}

TEST_F(DriveListTest, RemovableByDiskFlagOrMediaFolderShowsOnlyTheMountPoint) {
    AddBlockDevice("8:2", "pci0/ata1/block/sda", "sda2", false);
    AddBlockDevice("8:3", "pci0/ata1/block/sda", "sda3", false);
    AddBlockDevice("8:17", "pci0/usb1/block/sdb", "sdb1", true);
    AddBlockDevice("8:33", "pci0/usb2/block/sdc", "sdc1", true);
    AddBlockDevice("8:49", "pci0/usb3/block/sdd", "sdd1", false);
    AddBlockDevice("11:0", "pci0/ata2/block/sr0", "", true);
    AddLabel("STICK", "sdb1");
    AddLabel("Debian\\x2012", "sr0");
    AddLabel("Data\\x20\\x26\\x20Müsik", "sda3");
    EXPECT_THAT(ListDrives(Sources("removable")),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/data [Data & Müsik]", "/data", kDriveFixed},
                            DriveEntry{"/media/cdrom0 [Debian 12]", "/media/cdrom0", kDriveCdRom},
                            DriveEntry{"/media/user/STICK", "/media/user/STICK", kDriveRemovable},
                            DriveEntry{"/mnt/My Backup", "/mnt/My Backup", kDriveRemovable},
                            DriveEntry{"/run/media/user/Photos", "/run/media/user/Photos",
                                       kDriveRemovable}));
}

TEST_F(DriveListTest, OnlyTheVisibleMountOfAMountPointIsListed) {
    // Out of order as the kernel may print them: /dev before the root it sits on.
    const std::string table = WriteTable(
        "17 10 0:5 / /dev rw - devtmpfs udev rw\n"
        "10 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "11 10 8:2 / /mnt rw - ext4 /dev/sda2 rw\n"
        "12 11 8:3 / /mnt/a rw - ext4 /dev/sda3 rw\n"
        "13 11 0:50 / /mnt rw - tmpfs tmpfs rw\n"  // covers /mnt and with it /mnt/a
        "14 10 0:51 / /media/x rw - tmpfs tmpfs rw\n"
        "15 14 8:4 / /media/x rw - vfat /dev/sdb1 rw\n"
        "16 13 8:5 / /mnt/b rw - ext4 /dev/sda5 rw\n"
        "18 16 8:6 / /mnt/b/c rw - ext4 /dev/sda6 rw\n"
        "19 18 8:7 / /mnt/b/c rw - ext4 /dev/sda7 rw\n"
        "20 19 8:8 / /mnt/b/c/d rw - ext4 /dev/sda8 rw\n");
    EXPECT_THAT(ListDrives(Sources(table)),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/media/x", "/media/x", kDriveRemovable},
                            DriveEntry{"/mnt", "/mnt", kDriveRamDisk},
                            DriveEntry{"/mnt/b", "/mnt/b", kDriveFixed},
                            DriveEntry{"/mnt/b/c", "/mnt/b/c", kDriveFixed},
                            DriveEntry{"/mnt/b/c/d", "/mnt/b/c/d", kDriveFixed}));
}

// A bind mount shows a folder of a file system under another name: where that file
// system is listed, the bind is no drive of its own; btrfs subvolumes are not folders
// of one another.
TEST_F(DriveListTest, ABindMountOfAFolderOfAListedFileSystemIsLeftOut) {
    const std::string table = WriteTable(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:1 /etc /mnt/etc rw - ext4 /dev/sda1 rw\n"
        "3 1 8:1 /usr/share /srv/share rw - ext4 /dev/sda1 rw\n"
        "4 1 0:40 / /tmp rw - tmpfs tmpfs rw\n"
        "5 1 0:40 /x /mnt/t rw - tmpfs tmpfs rw\n"
        "6 1 0:30 /@data /data rw - btrfs /dev/sda2 rw\n"
        "7 1 0:30 /@home /home rw - btrfs /dev/sda2 rw\n"
        "8 1 8:9 /pool /mnt/p1 rw - ext4 /dev/sda9 rw\n"
        "9 1 8:9 /pool /mnt/p2 rw - ext4 /dev/sda9 rw\n"
        "10 1 8:9 /pool/x /mnt/p3 rw - ext4 /dev/sda9 rw\n");
    EXPECT_THAT(
        ListDrives(Sources(table)),
        ElementsAre(DriveEntry{"/", "/", kDriveFixed}, DriveEntry{"/data", "/data", kDriveFixed},
                    DriveEntry{"/home", "/home", kDriveFixed},
                    DriveEntry{"/mnt/p1", "/mnt/p1", kDriveFixed},
                    DriveEntry{"/tmp", "/tmp", kDriveRamDisk}));
}

// Block devices of types the table does not name are no drives, whatever libmount
// thinks of them.
TEST_F(DriveListTest, OnlyTheNamedFileSystemTypesAreDrives) {
    const std::string table = WriteTable(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 7:1 / /snap/app/1 ro - squashfs /dev/loop1 ro\n"
        "3 1 7:2 / /mnt/img ro - erofs /dev/loop2 ro\n"
        "4 1 8:3 / /mnt/old rw - hfsplus /dev/sda3 rw\n"
        "5 1 8:4 / /mnt/bcache rw - bcachefs /dev/sda4 rw\n"
        "6 1 0:40 / /mnt/afs rw - afs none rw\n"
        "7 1 0:41 / /mnt/cloud rw - fuse.rclone remote: rw\n"
        "8 1 8:5 / /media/usb ro - squashfs /dev/sda5 ro\n"
        "9 1 8:6 / /mnt/x rw - xfs /dev/sda6 rw\n"
        "10 1 0:42 / /mnt/dav rw - davfs http://h/ rw\n");
    EXPECT_THAT(ListDrives(Sources(table)),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/mnt/dav http://h/", "/mnt/dav", kDriveNetwork},
                            DriveEntry{"/mnt/x", "/mnt/x", kDriveFixed}));
}

// A label shows in brackets after the mount point; a file system without one shows
// its mount point alone, never "/ []", whatever its type.
TEST_F(DriveListTest, OnlyALabelGetsBrackets) {
    AddLabel("DATA", "sda2");
    const std::string table = WriteTable(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / /data rw - ext4 /dev/sda2 rw\n"
        "3 1 0:40 / /mnt/nfs rw - nfs none rw\n"  // a network mount without a source
        "4 1 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
        "5 1 0:41 / /tmp rw - tmpfs tmpfs rw\n");
    EXPECT_THAT(ListDrives(Sources(table)),
                ElementsAre(DriveEntry{"/", "/", kDriveFixed},
                            DriveEntry{"/data [DATA]", "/data", kDriveFixed},
                            DriveEntry{"/mnt/cd", "/mnt/cd", kDriveCdRom},
                            DriveEntry{"/mnt/nfs", "/mnt/nfs", kDriveNetwork},
                            DriveEntry{"/tmp", "/tmp", kDriveRamDisk}));
}

// The same rule on Windows, whose names are drive letters: "C:" without a label, never
// "C: []". The label is read only where the text shows it (a removable drive may have
// no medium to read it from).
TEST(DriveEntryTextTest, NameThenSourceOrLabelInBrackets) {
    const struct {
        const char* name;
        int type;
        const char* source;
        const char* label;  // nullptr: must not be asked
        const char* text;
    } cases[] = {
        {"C:", kDriveFixed, "", "", "C:"},
        {"C:", kDriveFixed, "", "SYSTEM", "C: [SYSTEM]"},
        {"D:", kDriveCdRom, "", "DEBIAN 12", "D: [DEBIAN 12]"},
        {"A:", kDriveRemovable, "", nullptr, "A:"},
        {"N:", kDriveNetwork, "\\\\server\\share", nullptr, "N: \\\\\\\\server\\\\share"},
        {"N:", kDriveNetwork, "", "", "N:"},
        {"N:", kDriveNetwork, "", "NAS", "N: [NAS]"},
        {"/tmp", kDriveRamDisk, "", "", "/tmp"},
        {"/mnt/x", kDriveFixed, "", "a\nb", "/mnt/x [a\\nb]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool asked = false;
        const std::string text = DriveEntryText(c.name, c.type, c.source, [&] {
            asked = true;
            return std::string(c.label != nullptr ? c.label : "");
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(asked, c.label != nullptr);
    }
}

TEST_F(DriveListTest, OrderIsByteOrderOfTheMountPointWithoutUpperCasing) {
    const std::string table = WriteTable(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / /data rw - ext4 /dev/sda2 rw\n"
        "3 1 8:3 / /Data rw - ext4 /dev/sda3 rw\n"
        "4 2 8:4 / /data/x rw - ext4 /dev/sda4 rw\n"
        "5 1 8:5 / /data\\040x rw - ext4 /dev/sda5 rw\n"
        "6 1 8:6 / /\xc3\xa9t\xc3\xa9 rw - ext4 /dev/sda6 rw\n");
    std::vector<std::string> drives;
    for (const DriveEntry& entry : ListDrives(Sources(table))) drives.push_back(entry.drive);
    EXPECT_THAT(drives, ElementsAre("/", "/Data", "/data", "/data x", "/data/x", "/été"));
}

TEST_F(DriveListTest, ControlCharactersShowEscapedWhileTheDriveKeepsThemRaw) {
    AddLabel("Evil\\x1b]0;pwned\\x07", "sda1");
    const std::string table = WriteTable(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / /mnt/two\\012lines rw - ext4 /dev/sda2 rw\n"
        "3 1 0:40 / /srv/net rw - nfs evil\x1b[2J:/x rw\n");
    EXPECT_THAT(ListDrives(Sources(table)),
                ElementsAre(DriveEntry{"/ [Evil\\x1B]0;pwned\\x07]", "/", kDriveFixed},
                            DriveEntry{"/mnt/two\\nlines", "/mnt/two\nlines", kDriveFixed},
                            DriveEntry{"/srv/net evil\\x1B[2J:/x", "/srv/net", kDriveNetwork}));
}

TEST_F(DriveListTest, UnreadableInputsGiveNoDrivesOrBlankLabels) {
    DriveSources missing = Sources("no-such-table");
    EXPECT_THAT(ListDrives(missing), IsEmpty());
    EXPECT_EQ(QueryDriveType(root_, missing), kDriveUnknown);

    // Lines libmount cannot read are skipped; a missing sysfs or by-label folder
    // only costs the label and the removable flag.
    DriveSources partial =
        Sources(WriteTable("2 1 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
                           "this is no mount line\n"
                           "\n"
                           "3 1 8:18 /mnt/usb2 rw - vfat\n"));
    partial.sysfs = root_ / "no-sys";
    partial.byLabel = root_ / "no-labels";
    EXPECT_THAT(ListDrives(partial), ElementsAre(DriveEntry{"/mnt/usb", "/mnt/usb", kDriveFixed}));
}

TEST_F(DriveListTest, QueryDriveTypeTakesTheMountThatHoldsThePath) {
    const std::string p = root_.string();
    for (const char* folder :
         {"stick/sub", "stickX", "ram", "proc", "odd", "net", "cd", "my disk"}) {
        fs::create_directories(root_ / folder);
    }
    fs::create_directory_symlink(root_ / "ram", root_ / "link");
    AddBlockDevice("8:17", "usb1/block/sdb", "sdb1", true);
    const DriveSources sources =
        Sources(WriteTable("1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                           "2 1 8:17 / " +
                           p +
                           "/stick rw - vfat /dev/sdb1 rw\n"
                           "3 1 0:40 / " +
                           p +
                           "/ram rw - tmpfs tmpfs rw\n"
                           "4 1 0:41 / " +
                           p +
                           "/proc rw - proc proc rw\n"
                           "5 1 0:42 / " +
                           p +
                           "/odd rw - fuse.rclone remote: rw\n"
                           "6 1 0:43 / " +
                           p +
                           "/net rw - nfs srv:/x rw\n"
                           "7 1 11:0 / " +
                           p +
                           "/cd ro - iso9660 /dev/sr0 ro\n"
                           "8 1 0:44 / " +
                           p + "/my\\040disk rw - ramfs none rw\n"));

    const std::pair<std::string, int> cases[] = {
        {p, kDriveFixed},
        {p + "/stick/sub", kDriveRemovable},
        {p + "/stickX", kDriveFixed},  // a sibling, not beneath /stick
        {p + "/ram/", kDriveRamDisk},
        {p + "/link", kDriveRamDisk},  // by where the link leads
        {p + "/proc", kDriveUnknown},
        {p + "/odd", kDriveUnknown},
        {p + "/net", kDriveNetwork},
        {p + "/cd", kDriveCdRom},
        {p + "/my disk", kDriveRamDisk},
        {p + "/missing", kDriveUnexistent},
        {p + "/stick/missing/x", kDriveUnexistent},
        {"", kDriveUnexistent},
    };
    for (const auto& [path, type] : cases) {
        EXPECT_EQ(QueryDriveType(path, sources), type) << path;
    }
}

TEST(DriveTypeNameTest, NamesEveryValueAndUnknownOutsideTheTable) {
    const std::pair<int, std::string_view> cases[] = {
        {-1, "(Unknown)"}, {0, "(Unknown)"},   {1, "(Unexistent)"}, {2, "(Removeble)"},
        {3, "(Fixed)"},    {4, "(Network)"},   {5, "(CD-ROM)"},     {6, "(RAM-Disk)"},
        {7, "(Unknown)"},  {1000, "(Unknown)"}};
    for (const auto& [type, name] : cases) EXPECT_EQ(DriveTypeName(type), name) << type;
}

TEST(DriveInfoTextTest, TypeLineThenSpaceLinesWhenKnown) {
    EXPECT_EQ(DriveInfoText("/media/usb", kDriveRemovable, std::nullopt),
              "Drive /media/usb (Removeble)\n");
    EXPECT_EQ(DriveInfoText("", kDriveFixed, std::nullopt), "Drive  (Fixed)\n");
    EXPECT_EQ(DriveInfoText("/srv/share server:/export", 9, std::nullopt),
              "Drive /srv/share server:/export (Unknown)\n");
}

// Each size line keeps its exact KBytes and adds the size people read in brackets.
TEST(DriveInfoTextTest, SpaceLinesGiveKBytesThenHumanSize) {
    const struct {
        DriveSpace space;
        const char* lines;
    } cases[] = {
        {{264212084, 132106042, 132106042},
         "Total: 264212084 KBytes (252 GiB)\n"
         "Used: 132106042 KBytes (126 GiB)\n"
         "Free: 132106042 KBytes (126 GiB)\n"},
        // Past 32 bits: an 8 TiB disk.
        {{8589934592, 6442450944, 2147483648},
         "Total: 8589934592 KBytes (8.0 TiB)\n"
         "Used: 6442450944 KBytes (6.0 TiB)\n"
         "Free: 2147483648 KBytes (2.0 TiB)\n"},
        // An empty file system, and one that is nearly full.
        {{1536, 0, 1536},
         "Total: 1536 KBytes (1.5 MiB)\n"
         "Used: 0 KBytes (0 bytes)\n"
         "Free: 1536 KBytes (1.5 MiB)\n"},
        {{10240, 10239, 1},
         "Total: 10240 KBytes (10 MiB)\n"
         "Used: 10239 KBytes (10 MiB)\n"
         "Free: 1 KBytes (1.0 KiB)\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveInfoText("/home [DATA]", kDriveFixed, c.space),
                  std::string("Drive /home [DATA] (Fixed)\n") + c.lines);
}

// The saved mount point comes back byte for byte through the settings file, which
// trims blanks, strips a pair of quotes and holds one value per line.
TEST_F(DriveListTest, MountPointRoundTripsThroughTheSettingsFile) {
    const std::string cases[] = {
        "/",
        "/home",
        "/mnt/My Backup",
        " /lead and trail ",
        "\"/quoted\"",
        "'/single'",
        "/mnt/two\nlines\r\tand\x7f",
        "/back\\slash\\040not-an-escape",
        "/\xc3\xa9t\xc3\xa9",      // UTF-8
        "/caf\xe9/\xff\xfe/\xc3",  // no UTF-8
        "/semi;colon=equals[x]#hash",
        std::string("/nul\0inside", 12),
        "",
    };
    for (const std::string& mountPoint : cases) {
        SCOPED_TRACE(mountPoint);
        const std::string encoded = EncodeMountPoint(mountPoint);
        for (const char c : encoded) {
            EXPECT_TRUE(c > ' ' && c < 0x7F && c != '"' && c != '\'') << encoded;
        }
        EXPECT_EQ(DecodeMountPoint(encoded), mountPoint);
        SaveDrive(0, mountPoint);
        EXPECT_EQ(LoadSavedChoices().drive.mountPoint, mountPoint);
    }
    EXPECT_EQ(EncodeMountPoint("/mnt/My Backup\\"), "/mnt/My\\040Backup\\134");
    EXPECT_EQ(EncodeMountPoint("/caf\xe9"), "/caf\\351");

    // A hand edit that is no encoding reads as nothing usable.
    for (const std::string bad : {"\\", "/x\\", "/x\\04", "/x\\08x", "/x\\400", "/x\\n"}) {
        EXPECT_EQ(DecodeMountPoint(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(DecodeMountPoint("/raw blank"), "/raw blank");
}

TEST_F(DriveListTest, DriveSpaceIsKnownForAnExistingFolderOnly) {
    EXPECT_FALSE(QueryDriveSpace((root_ / "missing").string()).has_value());
    const std::optional<DriveSpace> space = QueryDriveSpace(root_.string());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->totalKBytes, 0);
    EXPECT_LE(space->usedKBytes + space->freeKBytes, space->totalKBytes);
}

// The shape check of a table from elsewhere takes every real table and no other text.
TEST(MountTableShapeTest, TakesRealTablesAndNamesTheFirstBadLine) {
    for (const char* name : {"desktop", "live", "removable", "server", "container"}) {
        std::ifstream file(std::string(kTables) + name);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(FirstMalformedMountLine(text), 0u) << name;
    }
    std::ifstream own("/proc/self/mountinfo");
    EXPECT_EQ(FirstMalformedMountLine(std::string((std::istreambuf_iterator<char>(own)), {})), 0u);

    const std::string good = "21 1 254:0 / / rw shared:1 - ext4 /dev/vda rw\n";
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {good + good, 0},
        {good + "\n", 2},
        {good + "x 1 254:0 / / rw - ext4 /dev/vda rw\n", 2},
        {"21 1 254 / / rw - ext4 /dev/vda rw\n", 1},
        {"21 1 254:0 / / rw - ext4 /dev/vda\n", 1},
        {"21 1 254:0 / / rw - ext4 /dev/vda rw extra\n", 1},
        {"21 1 254:0 / relative rw - ext4 /dev/vda rw\n", 1},
        {"21  1 254:0 / / rw - ext4 /dev/vda rw\n", 1},
        {std::string(1000, 'x'), 1},
    };
    for (const auto& [table, bad] : cases) EXPECT_EQ(FirstMalformedMountLine(table), bad) << table;
}

TEST_F(DriveListTest, RealMountTableGivesConsistentEntries) {
    const std::vector<DriveEntry> drives = ListDrives();
    std::vector<std::string> order;
    for (const DriveEntry& entry : drives) {
        order.push_back(entry.drive);
        EXPECT_GE(entry.type, kDriveRemovable) << entry.text;
        EXPECT_LE(entry.type, kDriveRamDisk) << entry.text;
        EXPECT_TRUE(entry.text.starts_with(entry.drive)) << entry.text;
        EXPECT_EQ(QueryDriveType(entry.drive), entry.type) << entry.text;
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
}

}  // namespace
}  // namespace sweepkin
