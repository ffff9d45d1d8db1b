// The drive list on Windows: the drive letters the system reports, A to Z, each of
// types 2 to 6 as "C: [LABEL]" ("C:" without a label, a removable drive as "A:"
// alone, a network drive with its remote name), the whole text upper-cased. The drive
// kept beside the text is the root, "C:\". DriveSources names Linux files and is not
// read here.
#include <windows.h>
#include <winnetwk.h>

#include <cwchar>

#include "config/drive_list.h"
#include "engine/win32_text.h"

namespace sweepkin {
namespace {

std::string Upper(std::string text) {
    // Only a to z, as every other name comparison here does.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string VolumeLabel(const std::wstring& root) {
    wchar_t label[MAX_PATH + 1] = {};
    // No error box for a drive without a medium.
    const UINT mode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const BOOL got = ::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                             nullptr, nullptr, 0);
    ::SetErrorMode(mode);
    return got ? Utf8FromWide(label) : std::string();
}

std::string RemoteName(wchar_t letter) {
    const wchar_t local[3] = {letter, L':', L'\0'};
    wchar_t remote[1024];
    DWORD size = 1024;
    if (::WNetGetConnectionW(local, remote, &size) != NO_ERROR) return {};
    return Utf8FromWide(remote);
}

int TypeOf(const std::wstring& root) {
    const UINT type = ::GetDriveTypeW(root.c_str());
    return type <= static_cast<UINT>(kDriveRamDisk) ? static_cast<int>(type) : kDriveUnknown;
}

// "C:\" for any path on drive C:, "\\server\share\" for a network path; empty when
// it names no volume.
std::wstring VolumeRootOf(const std::string& path) {
    const std::wstring full = LongPath(path);
    if (full.empty()) return {};
    wchar_t volume[32768];
    if (!::GetVolumePathNameW(full.c_str(), volume, 32768)) return {};
    std::wstring root(volume);
    if (root.starts_with(L"\\\\?\\UNC\\"))
        root = L"\\\\" + root.substr(8);
    else if (root.starts_with(L"\\\\?\\"))
        root = root.substr(4);
    if (root.empty() || root.back() != L'\\') root.push_back(L'\\');
    return root;
}

}  // namespace

std::vector<DriveEntry> ListDrives(const DriveSources&) {
    std::vector<DriveEntry> drives;
    // "A:\", "C:\", ... each ended by a NUL, the list by another, in letter order.
    wchar_t strings[26 * 4 + 1] = {};
    const DWORD length = ::GetLogicalDriveStringsW(26 * 4, strings);
    if (length == 0 || length > 26 * 4) return drives;
    for (const wchar_t* at = strings; *at != L'\0'; at += std::wcslen(at) + 1) {
        if (at[1] != L':') continue;
        const wchar_t letter = at[0] >= L'a' && at[0] <= L'z' ? at[0] - L'a' + L'A' : at[0];
        const std::wstring root = {letter, L':', L'\\'};
        const int type = TypeOf(root);
        if (type < kDriveRemovable || type > kDriveRamDisk) continue;
        DriveEntry entry;
        entry.type = type;
        entry.drive = Utf8FromWide(root);
        entry.text = Upper(DriveEntryText(entry.drive.substr(0, 2), type,
                                          type == kDriveNetwork ? RemoteName(letter) : "",
                                          [&root] { return VolumeLabel(root); }));
        drives.push_back(std::move(entry));
    }
    return drives;
}

int QueryDriveType(const std::string& path, const DriveSources&) {
    const std::wstring full = LongPath(path);
    if (full.empty() || ::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kDriveUnexistent;
    const std::wstring root = VolumeRootOf(path);
    return root.empty() ? kDriveUnknown : TypeOf(root);
}

std::string MountPointOf(const std::string& path, const DriveSources&) {
    const std::wstring full = LongPath(path);
    if (full.empty() || ::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return Utf8FromWide(VolumeRootOf(path));
}

}  // namespace sweepkin
