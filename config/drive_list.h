// The system's drives, as the drive page lists them and sweepkin-run accepts them.
//
// A drive is a mounted file system, named by its mount point. ListDrives reads the
// mount table, drops what is no drive (file systems of no known drive type, such as
// pseudo ones and squashfs images, the system's own mounts under /proc, /sys, /dev
// and /run, mounts hidden by a later one) and gives one entry
// per visible mount in byte order of the mount point: the text the box shows, the
// mount point kept beside it, and the drive type. QueryDriveType answers for any
// path, listed or not, with the same numbers; DriveTypeName gives their names.
// DriveInfoText builds the drive page's information label from an entry, its type
// and, when known, its space (QueryDriveSpace).
//
// Every outside input (mount table, sysfs, the by-label folder, the real devices)
// comes through DriveSources, so the list can be built from fixtures. Nothing here
// throws or fails: what cannot be read is left out or left blank.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

namespace sweepkin {

// Drive types, numbered as on Windows.
inline constexpr int kDriveUnknown = 0;
inline constexpr int kDriveUnexistent = 1;
inline constexpr int kDriveRemovable = 2;
inline constexpr int kDriveFixed = 3;
inline constexpr int kDriveNetwork = 4;
inline constexpr int kDriveCdRom = 5;
inline constexpr int kDriveRamDisk = 6;

struct DriveEntry {
    // "/home [DATA]", "/" (no label), "/srv/share server:/export", "/media/usb";
    // control characters and backslashes escaped as in the report log.
    std::string text;
    std::string drive;  // the mount point as it is: "/", "/home"
    int type = kDriveUnknown;

    bool operator==(const DriveEntry&) const = default;
};

struct DriveSources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysfs = "/sys";
    std::string byLabel = "/dev/disk/by-label";
    // Read the label from the device itself (libblkid) when the by-label folder has
    // none. This reads the machine's real devices, so fixtures turn it off.
    bool probeDevices = true;
};

// A mount table from elsewhere (sweepkin-run --mount-table) is taken only up to this
// size; a machine with ten thousand mounts has about a fifth of it.
inline constexpr std::size_t kLargestMountTable = 8 << 20;

// The number (from 1) of the first line of `table` that is no line of
// /proc/self/mountinfo's shape, 0 when every line is one.
std::size_t FirstMalformedMountLine(std::string_view table);

// The drives of types 2 to 6, in byte order of the mount point.
std::vector<DriveEntry> ListDrives(const DriveSources& sources = {});

// The type of the drive that holds `path`: kDriveUnexistent when the path does not
// exist, kDriveUnknown for a pseudo file system or an unreadable mount table.
int QueryDriveType(const std::string& path, const DriveSources& sources = {});

// The mount point of the file system that holds `path` (links resolved), empty when
// the path does not exist or the mount table cannot be read.
std::string MountPointOf(const std::string& path, const DriveSources& sources = {});

// The text of a drive's entry from its name ("/home", "C:"), alike on every system:
// a removable drive's name alone; a network drive's name and its source
// ("server:/export", "\\server\share") where the source is known; any other drive's
// name and its label in brackets, without brackets where it has no label. Each part
// escaped as in the report log. `label` is asked only where the text shows it.
std::string DriveEntryText(std::string_view name, int type, std::string_view source,
                           const std::function<std::string()>& label);

// "(Unknown)", "(Unexistent)", "(Removeble)", ...; "(Unknown)" for any other value.
std::string_view DriveTypeName(int type);

// The space of the file system that holds `drive`; nullopt when it cannot be read.
std::optional<DriveSpace> QueryDriveSpace(const std::string& drive,
                                          FileSystem& fileSystem = SystemFileSystem());

// "Drive " + entry text + " " + type name + "\n", then, when the space is known, one
// line each for the total, used and free KBytes with the size in human units after
// them: "Total: 264212084 KBytes (252 GiB)".
std::string DriveInfoText(std::string_view entryText, int type,
                          const std::optional<DriveSpace>& space);

// A mount point as one settings value: every byte that is a control, a blank, a
// backslash, a quote or no ASCII becomes a backslash and three octal digits ("\040"
// for a blank, as in the mount table), so the value survives the settings file's
// trimming, quote stripping and line structure byte for byte.
std::string EncodeMountPoint(std::string_view mountPoint);

// The inverse of EncodeMountPoint; nullopt when a backslash is not followed by three
// octal digits of one byte.
std::optional<std::string> DecodeMountPoint(std::string_view encoded);

}  // namespace sweepkin
