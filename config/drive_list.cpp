#include "config/drive_list.h"

#include <blkid/blkid.h>
#include <libmount/libmount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "engine/text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/report_log.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

namespace fs = std::filesystem;

// File-system types by drive type; a type on none of these lists is no drive
// (squashfs snaps, loop images, fuse.portal and other pseudo or unknown ones).
constexpr std::array<std::string_view, 2> kRamDiskTypes = {"tmpfs", "ramfs"};
constexpr std::array<std::string_view, 2> kCdRomTypes = {"iso9660", "udf"};
constexpr std::array<std::string_view, 9> kNetworkTypes = {
    "nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p", "ceph", "glusterfs", "davfs"};
constexpr std::array<std::string_view, 13> kFixedTypes = {
    "ext2",  "ext3", "ext4",  "xfs",     "btrfs", "f2fs",   "vfat",
    "exfat", "ntfs", "ntfs3", "fuseblk", "zfs",   "overlay"};

template <std::size_t N>
bool IsIn(std::string_view value, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// `path` is `folder` or lies beneath it, by whole components.
bool IsUnder(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.starts_with('/');
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The system's own mounts: never a drive, whatever their file system.
bool IsSystemMount(std::string_view target) {
    if (IsUnder(target, "/run")) return !IsUnder(target, "/run/media");
    return IsUnder(target, "/proc") || IsUnder(target, "/sys") || IsUnder(target, "/dev");
}

struct Mount {
    int id = 0;
    int parent = 0;
    dev_t device = 0;
    std::string root;  // the folder of its file system that the mount shows
    std::string target;
    std::string source;
    std::string fsType;
};

std::string Text(const char* value) {
    return value ? value : "";
}

// libmount decodes the table's escapes ("\040" for a blank); lines it cannot parse
// are skipped.
std::vector<Mount> ReadMountTable(const std::string& path) {
    std::vector<Mount> mounts;
    std::unique_ptr<libmnt_table, decltype(&mnt_unref_table)> table(
        mnt_new_table_from_file(path.c_str()), mnt_unref_table);
    std::unique_ptr<libmnt_iter, decltype(&mnt_free_iter)> iter(mnt_new_iter(MNT_ITER_FORWARD),
                                                                mnt_free_iter);
    if (!table || !iter) return mounts;
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        Mount mount;
        mount.target = Text(mnt_fs_get_target(fs));
        if (!mount.target.starts_with('/')) continue;
        mount.id = mnt_fs_get_id(fs);
        mount.parent = mnt_fs_get_parent_id(fs);
        mount.device = mnt_fs_get_devno(fs);
        mount.root = Text(mnt_fs_get_root(fs));
        mount.source = Text(mnt_fs_get_source(fs));
        mount.fsType = Text(mnt_fs_get_fstype(fs));
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// The mounts a path can reach, sorted by mount point. Of several mounts on one mount
// point only the last is visible. A mount is also hidden when a later mount covers
// the folder it sits in: then the mount beneath it in the tree (its parent) is no
// longer the one that holds its mount point.
std::vector<const Mount*> VisibleMounts(const std::vector<Mount>& mounts) {
    std::map<std::string_view, const Mount*> topmost;
    for (const Mount& mount : mounts) topmost[mount.target] = &mount;

    std::unordered_map<int, const Mount*> byId;
    for (const Mount& mount : mounts) {
        if (mount.id > 0) byId.emplace(mount.id, &mount);
    }
    auto find = [&byId](int id) -> const Mount* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };

    // A folder sorts before everything beneath it, so the mounts that hold a mount
    // point are settled before it.
    std::map<std::string_view, const Mount*> visible;
    std::vector<const Mount*> result;
    for (const auto& [target, mount] : topmost) {
        // The mount this stack of mounts sits on.
        const Mount* below = find(mount->parent);
        for (std::size_t steps = 0; below && below->target == target && steps < mounts.size();
             ++steps) {
            below = find(below->parent);
        }
        const Mount* holder = nullptr;
        for (std::string_view folder = target; !holder && folder != "/";) {
            std::size_t slash = folder.rfind('/');
            folder = slash == 0 ? std::string_view("/") : folder.substr(0, slash);
            auto it = visible.find(folder);
            if (it != visible.end()) holder = it->second;
        }
        if (below && holder && holder != below) continue;
        visible.emplace(target, mount);
        result.push_back(mount);
    }
    return result;
}

// The device's folder in sysfs (a disk or a partition), empty when it has none.
fs::path DeviceFolder(const Mount& mount, const std::string& sysfs) {
    fs::path link;
    if (major(mount.device) != 0) {
        link = fs::path(sysfs) / "dev/block" /
               (std::to_string(major(mount.device)) + ":" + std::to_string(minor(mount.device)));
    } else if (mount.source.starts_with("/dev/")) {
        // btrfs and zfs show an anonymous device number; their source names the disk.
        fs::path name = fs::path(mount.source).filename();
        if (name.empty() || name == "." || name == "..") return {};
        link = fs::path(sysfs) / "class/block" / name;
    } else {
        return {};
    }
    std::error_code error;
    fs::path folder = fs::canonical(link, error);
    return error ? fs::path() : folder;
}

bool IsRemovableDevice(const fs::path& device) {
    if (device.empty()) return false;
    std::error_code error;
    const fs::path disk = fs::exists(device / "partition", error) ? device.parent_path() : device;
    std::ifstream file(disk / "removable");
    char flag = 0;
    return file.get(flag) && flag == '1';
}

// Drive type of a mount from its file system, its place and its device; 0 for what
// is no drive.
int ClassifyMount(const Mount& mount, const std::string& sysfs) {
    const std::string_view type = mount.fsType;
    if (IsIn(type, kRamDiskTypes)) return kDriveRamDisk;
    // Before removable: an optical drive's device is removable too.
    if (IsIn(type, kCdRomTypes)) return kDriveCdRom;
    if (IsIn(type, kNetworkTypes)) return kDriveNetwork;
    if (!IsIn(type, kFixedTypes)) return kDriveUnknown;
    if (IsUnder(mount.target, "/media") || IsUnder(mount.target, "/run/media") ||
        IsRemovableDevice(DeviceFolder(mount, sysfs))) {
        return kDriveRemovable;
    }
    return kDriveFixed;
}

// udev writes "\x20" for a blank, and so on, in the link names.
std::string DecodeLinkName(std::string_view name) {
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexDigitValue(name[i + 2]) >= 0 && HexDigitValue(name[i + 3]) >= 0) {
            decoded +=
                static_cast<char>(HexDigitValue(name[i + 2]) * 16 + HexDigitValue(name[i + 3]));
            i += 3;
        } else {
            decoded += name[i];
        }
    }
    return decoded;
}

// Device name ("sda2", "dm-0") to label, from the links of the by-label folder.
std::map<std::string, std::string> LabelsByDevice(const std::string& byLabel) {
    std::map<std::string, std::string> labels;
    std::error_code error;
    for (fs::directory_iterator it(byLabel, error), end; !error && it != end; it.increment(error)) {
        fs::path target = fs::read_symlink(it->path(), error);
        if (error) {
            error.clear();
            continue;
        }
        labels.emplace(target.filename().string(), DecodeLinkName(it->path().filename().string()));
    }
    return labels;
}

// The label as libblkid reads it from the device's superblock.
std::string ProbeLabel(dev_t device) {
    std::unique_ptr<char, decltype(&std::free)> name(blkid_devno_to_devname(device), std::free);
    if (!name) return {};
    struct stat info {};
    if (stat(name.get(), &info) != 0 || !S_ISBLK(info.st_mode) || info.st_rdev != device) {
        return {};
    }
    std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(name.get()), blkid_free_probe);
    if (!probe) return {};
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    const char* label = nullptr;
    if (blkid_do_safeprobe(probe.get()) != 0 ||
        blkid_probe_lookup_value(probe.get(), "LABEL", &label, nullptr) != 0) {
        return {};
    }
    return Text(label);
}

std::string VolumeLabel(const Mount& mount, const DriveSources& sources,
                        const std::map<std::string, std::string>& labels) {
    std::string device = DeviceFolder(mount, sources.sysfs).filename().string();
    if (device.empty() && mount.source.starts_with("/dev/")) {
        device = fs::path(mount.source).filename().string();
    }
    if (auto it = labels.find(device); !device.empty() && it != labels.end()) return it->second;
    if (sources.probeDevices && major(mount.device) != 0) return ProbeLabel(mount.device);
    return {};
}

// Mount points, labels and sources may hold control characters (a stick's label is
// anyone's to choose); the text is shown and printed, so they come escaped.
std::string EntryText(const Mount& mount, int type, const DriveSources& sources,
                      const std::map<std::string, std::string>& labels) {
    return DriveEntryText(mount.target, type, mount.source == "none" ? "" : mount.source,
                          [&] { return VolumeLabel(mount, sources, labels); });
}

}  // namespace

std::size_t FirstMalformedMountLine(std::string_view table) {
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE OPTIONS
    const auto number = [](std::string_view field, std::size_t from = 0) {
        return field.size() > from &&
               field.find_first_not_of("0123456789", from) == std::string_view::npos;
    };
    std::size_t lineNumber = 0;
    while (!table.empty()) {
        ++lineNumber;
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        std::vector<std::string_view> fields;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t blank = std::min(line.find(' ', at), line.size());
            if (blank == at) return lineNumber;  // two blanks in a row, or one at the start
            fields.push_back(line.substr(at, blank - at));
            at = blank + 1;
        }
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        const std::size_t colon = fields.size() > 2 ? fields[2].find(':') : std::string_view::npos;
        if (fields.size() < 10 || dash + 4 != fields.size() || !number(fields[0]) ||
            !number(fields[1]) || colon == std::string_view::npos ||
            !number(fields[2].substr(0, colon)) || !number(fields[2], colon + 1) ||
            !fields[4].starts_with('/'))
            return lineNumber;
    }
    return 0;
}

std::vector<DriveEntry> ListDrives(const DriveSources& sources) {
    const std::vector<Mount> mounts = ReadMountTable(sources.mountInfo);
    const std::map<std::string, std::string> labels = LabelsByDevice(sources.byLabel);
    std::vector<std::pair<const Mount*, int>> listed;
    for (const Mount* mount : VisibleMounts(mounts)) {
        if (IsSystemMount(mount->target)) continue;
        const int type = ClassifyMount(*mount, sources.sysfs);
        if (type >= kDriveRemovable) listed.emplace_back(mount, type);
    }
    // A bind mount of a folder of a listed file system (/etc bound at /mnt/etc) is no
    // drive of its own: a run on it would walk that file system's folder under another
    // name. A file system mounted whole twice is listed twice, as ever; of several
    // binds of one folder, the first stays.
    const auto folderOfAnother = [&listed](std::size_t at) {
        const Mount& mount = *listed[at].first;
        if (mount.root == "/") return false;
        for (std::size_t other = 0; other < listed.size(); ++other) {
            const Mount& shown = *listed[other].first;
            if (other != at && shown.device == mount.device && IsUnder(mount.root, shown.root) &&
                (shown.root != mount.root || other < at))
                return true;
        }
        return false;
    };
    std::vector<DriveEntry> drives;
    for (std::size_t at = 0; at < listed.size(); ++at) {
        if (folderOfAnother(at)) continue;
        const auto [mount, type] = listed[at];
        drives.push_back({EntryText(*mount, type, sources, labels), mount->target, type});
    }
    return drives;
}

namespace {

// The visible mount that holds `path`; nullopt when the path does not exist, a null
// mount when no mount holds it.
std::optional<const Mount*> HolderOf(const std::string& path, const std::vector<Mount>& mounts) {
    std::error_code error;
    const std::string real = fs::canonical(path, error).string();
    if (error) return std::nullopt;
    const Mount* holder = nullptr;
    for (const Mount* mount : VisibleMounts(mounts)) {
        if (IsUnder(real, mount->target) &&
            (!holder || mount->target.size() > holder->target.size())) {
            holder = mount;
        }
    }
    return holder;
}

}  // namespace

int QueryDriveType(const std::string& path, const DriveSources& sources) {
    const std::vector<Mount> mounts = ReadMountTable(sources.mountInfo);
    const std::optional<const Mount*> holder = HolderOf(path, mounts);
    if (!holder) return kDriveUnexistent;
    return *holder ? ClassifyMount(**holder, sources.sysfs) : kDriveUnknown;
}

std::string MountPointOf(const std::string& path, const DriveSources& sources) {
    const std::vector<Mount> mounts = ReadMountTable(sources.mountInfo);
    const std::optional<const Mount*> holder = HolderOf(path, mounts);
    return holder && *holder ? (*holder)->target : std::string();
}

}  // namespace sweepkin
