// The engine's file-system operations on Windows. Every folder below the root of a
// walk is opened with NtCreateFile relative to its parent's handle, one component at
// a time and with FILE_OPEN_REPARSE_POINT, so no symbolic link, junction or mount
// point on the way is ever followed: a reparse point is an entry, never a folder to
// enter. Entries are examined, changed and removed through a handle opened the same
// way beneath the folder that listed them, after checking that it is still the file
// that was listed (volume serial number and file index). Names are UTF-16 on disk
// and UTF-8 here; a name that is no valid UTF-16 (a lone surrogate) travels as
// WTF-8, so that it still names its file.
//
// Each operation is one method; an operation this system cannot offer answers
// std::errc::function_not_supported.
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/win32_file_system.h"
#include "engine/win32_handle.h"
#include "engine/win32_text.h"

namespace sweepkin {
namespace {

using win32::CurrentUserSid;
using win32::FromStatus;
using win32::FromWin32;
using win32::LastError;
using win32::OpenEntry;
using win32::StatHandle;

// What winternl.h leaves out.
extern "C" {
NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                    PIO_STATUS_BLOCK ioStatus, PVOID buffer, ULONG length,
                                    ULONG infoClass, BOOLEAN single, PUNICODE_STRING mask,
                                    BOOLEAN restart);
}

constexpr NTSTATUS kStatusSuccess = 0;
constexpr NTSTATUS kStatusNoMoreFiles = static_cast<NTSTATUS>(0x80000006L);
constexpr NTSTATUS kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005L);

constexpr ULONG kFileOpen = 1;    // FILE_OPEN
constexpr ULONG kFileOpenIf = 3;  // FILE_OPEN_IF
constexpr ULONG kDirectoryFile = 0x00000001;
constexpr ULONG kSynchronousIo = 0x00000020;
constexpr ULONG kNonDirectoryFile = 0x00000040;
constexpr ULONG kOpenForBackup = 0x00004000;
constexpr ULONG kOpenReparsePoint = 0x00200000;
constexpr ULONG kFileDirectoryInformation = 1;
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kEngineBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// FILE_DIRECTORY_INFORMATION, as NtQueryDirectoryFile fills it.
struct DirectoryRecord {
    ULONG nextEntryOffset;
    ULONG fileIndex;
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER endOfFile;
    LARGE_INTEGER allocationSize;
    ULONG fileAttributes;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

// A UTF-8 name's bytes as the longest name a folder can hold, in UTF-8, plus NUL.
constexpr std::size_t kNameRoom = 4 * 256 + 1;

HANDLE Handle(DirHandle dir) {
    return reinterpret_cast<HANDLE>(dir.value);
}

DirHandle FromHandle(HANDLE handle) {
    return DirHandle{reinterpret_cast<std::intptr_t>(handle)};
}

// A name that could reach anything but the entry of that name in the folder: a
// path, "." or "..", an alternate data stream ("x:stream"), or nothing.
bool IsPlainName(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    return name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

// Opens `name` (one component, or "" for `parent` itself) relative to `parent`,
// never following a reparse point. `handle` takes the new handle on success only.
NTSTATUS OpenRelative(HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG share,
                      ULONG disposition, ULONG options, UniqueHandle& handle) {
    UNICODE_STRING unicode;
    unicode.Buffer = const_cast<PWSTR>(name.data());
    unicode.Length = static_cast<USHORT>(name.size() * sizeof(WCHAR));
    unicode.MaximumLength = unicode.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &unicode, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE opened = nullptr;
    const NTSTATUS status = ::NtCreateFile(
        &opened, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
        disposition, options | kSynchronousIo | kOpenReparsePoint | kOpenForBackup, nullptr, 0);
    if (status == kStatusSuccess) handle.Reset(opened);
    return status;
}

std::int64_t UnixSeconds(FILETIME time) {
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10000000ULL) - 11644473600LL;
}

// Whether a junction-type reparse point names a volume: the mount point of another
// drive rather than a link to a folder. Where that cannot be read it counts as one,
// so that it is left alone.
bool NamesVolume(HANDLE handle) {
    std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!::DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           static_cast<DWORD>(data.size()), &got, nullptr) ||
        got < 16)
        return true;
    // REPARSE_DATA_BUFFER's MountPointReparseBuffer: tag, lengths, then the offsets
    // and lengths of the substitute and print names, then the path buffer.
    USHORT offset = 0;
    USHORT length = 0;
    std::memcpy(&offset, data.data() + 8, sizeof offset);
    std::memcpy(&length, data.data() + 10, sizeof length);
    if (16u + offset + length > got) return true;
    std::wstring target(length / sizeof(WCHAR), L'\0');
    std::memcpy(target.data(), data.data() + 16 + offset, length);
    return target.starts_with(L"\\??\\Volume{");
}

}  // namespace

namespace win32 {

std::error_code OpenEntry(HANDLE parent, const char* name, ACCESS_MASK access, ULONG share,
                          ULONG options, UniqueHandle& handle) {
    const std::wstring wide = WideFromUtf8(name);
    if (!IsPlainName(wide)) return std::make_error_code(std::errc::invalid_argument);
    const NTSTATUS status = OpenRelative(parent, wide, access, share, kFileOpen, options, handle);
    if (status != kStatusSuccess) return FromStatus(status);
    return {};
}

std::error_code StatHandle(HANDLE handle, EntryStat& stat) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return LastError();
    const DWORD attributes = info.dwFileAttributes;
    DWORD tag = 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        FILE_ATTRIBUTE_TAG_INFO tagInfo{};
        if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tagInfo, sizeof tagInfo))
            tag = tagInfo.ReparseTag;
    }
    stat.mountPoint = false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (tag == 0 || IsReparseTagNameSurrogate(tag))) {
        // Symbolic links and junctions, and reparse points we cannot tell apart.
        stat.type = EntryType::Symlink;
        stat.mountPoint = tag == IO_REPARSE_TAG_MOUNT_POINT && NamesVolume(handle);
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        stat.type = EntryType::Directory;
    } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        stat.type = EntryType::Special;
    } else {
        stat.type = EntryType::File;
    }
    stat.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    stat.otherAttributes = attributes & (kAttrHidden | kAttrSystem | kAttrArchive);
    // Access is the ACL's business on Windows; the engine asks this only of folders
    // that POSIX keeps per user.
    stat.ownedByUser = true;
    stat.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                          info.nFileSizeLow);
    if (stat.size < 0) stat.size = INT64_MAX;
    stat.modified = UnixSeconds(info.ftLastWriteTime);
    // Windows keeps no change time; a file copied or unpacked here is created anew.
    stat.changed = UnixSeconds(info.ftCreationTime);
    stat.device = info.dwVolumeSerialNumber;
    // A volume is mounted once; its serial number names the mount.
    stat.mount = info.dwVolumeSerialNumber;
    stat.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stat.links = info.nNumberOfLinks;
    return {};
}

}  // namespace win32

namespace {

// Marks an open handle's file for deletion: it goes when the handle closes.
std::error_code DeleteByHandle(HANDLE handle, bool ignoreReadOnly) {
    // FileDispositionInfoEx (Windows 10) takes the name away at once, even while
    // another program holds the file open, and can pass over read-only.
    FILE_DISPOSITION_INFO_EX ex{};
    ex.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
               (ignoreReadOnly ? FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE : 0);
    if (::SetFileInformationByHandle(handle, kFileDispositionInfoEx, &ex, sizeof ex)) return {};
    const DWORD exError = ::GetLastError();
    if (exError != ERROR_INVALID_PARAMETER && exError != ERROR_INVALID_FUNCTION &&
        exError != ERROR_NOT_SUPPORTED && exError != ERROR_CALL_NOT_IMPLEMENTED)
        return FromWin32(exError);
    if (ignoreReadOnly) return FromWin32(exError);
    FILE_DISPOSITION_INFO plain{};
    plain.DeleteFile = TRUE;
    if (::SetFileInformationByHandle(handle, FileDispositionInfo, &plain, sizeof plain)) return {};
    return LastError();
}

// The attributes `handle`'s file gets when the engine asks for `engineBits`: those of
// the four bits it names, the others kept, and FILE_ATTRIBUTE_NORMAL for none.
std::error_code WriteAttributes(HANDLE handle, std::uint32_t engineBits) {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
    DWORD attributes = (basic.FileAttributes & kKept) | (engineBits & kEngineBits);
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    // Zero times leave the times as they are.
    FILE_BASIC_INFO change{};
    change.FileAttributes = attributes;
    if (!::SetFileInformationByHandle(handle, FileBasicInfo, &change, sizeof change))
        return LastError();
    return {};
}

class Win32FileSystem final : public FileSystem {
  public:
    std::error_code OpenRoot(const std::string& path, DirHandle& dir, EntryStat& stat) override {
        const std::wstring full = LongPath(path);
        if (full.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
        UniqueHandle handle(::CreateFileW(full.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                          kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle.IsOpen()) return LastError();
        if (const std::error_code error = StatHandle(handle.Get(), stat)) return error;
        if (stat.type != EntryType::Directory)
            return std::make_error_code(std::errc::not_a_directory);
        dir = FromHandle(handle.Release());
        return {};
    }

    std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override {
        const std::wstring wide = WideFromUtf8(relative);
        std::vector<std::wstring_view> parts;
        for (std::wstring_view rest(wide); !rest.empty();) {
            const std::size_t slash = rest.find(L'\\');
            const std::wstring_view part = rest.substr(0, slash);
            rest = slash == std::wstring_view::npos ? std::wstring_view{} : rest.substr(slash + 1);
            if (part.empty()) continue;
            if (!IsPlainName(part)) return std::make_error_code(std::errc::cross_device_link);
            parts.push_back(part);
        }
        // No part reopens the root itself, so that each listing has a handle of its own.
        if (parts.empty()) parts.emplace_back();
        UniqueHandle current;  // the part opened last; the root itself is not ours to close
        for (const std::wstring_view part : parts) {
            UniqueHandle next;
            const NTSTATUS status = OpenRelative(current.IsOpen() ? current.Get() : Handle(root),
                                                 part, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                                 kShareAll, kFileOpen, kDirectoryFile, next);
            if (status != kStatusSuccess) return FromStatus(status);
            // A reparse point opened as itself would list as an empty folder: it is no
            // folder of the drive to enter.
            FILE_ATTRIBUTE_TAG_INFO tag{};
            if (!part.empty() && (!::GetFileInformationByHandleEx(next.Get(), FileAttributeTagInfo,
                                                                  &tag, sizeof tag) ||
                                  (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
                return std::make_error_code(std::errc::too_many_symbolic_link_levels);
            current = std::move(next);
        }
        dir = FromHandle(current.Release());
        return {};
    }

    void Close(DirHandle dir) override {
        if (dir.IsOpen()) ::CloseHandle(Handle(dir));
    }

    ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) override {
        // The records fill the front of the buffer; the current name, in UTF-8, its end.
        if (batch.buffer.size() < 2 * kNameRoom) batch.buffer.resize(64 * 1024);
        const std::size_t recordRoom = (batch.buffer.size() - kNameRoom) & ~std::size_t{7};
        if (batch.offset >= batch.filled) {
            IO_STATUS_BLOCK io{};
            const NTSTATUS status = NtQueryDirectoryFile(
                Handle(dir), nullptr, nullptr, nullptr, &io, batch.buffer.data(),
                static_cast<ULONG>(recordRoom), kFileDirectoryInformation, FALSE, nullptr, FALSE);
            if (status == kStatusNoMoreFiles) return ListStep::End;
            if (status != kStatusSuccess && status != kStatusBufferOverflow) {
                batch.error = FromStatus(status);
                return ListStep::Failed;
            }
            if (io.Information == 0) return ListStep::End;
            batch.filled = io.Information;
            batch.offset = 0;
        }
        DirectoryRecord record;
        std::memcpy(&record, batch.buffer.data() + batch.offset,
                    offsetof(DirectoryRecord, fileName));
        const std::size_t at = batch.offset + offsetof(DirectoryRecord, fileName);
        std::wstring wide(record.fileNameLength / sizeof(WCHAR), L'\0');
        std::memcpy(wide.data(), batch.buffer.data() + at, record.fileNameLength);
        batch.offset =
            record.nextEntryOffset == 0 ? batch.filled : batch.offset + record.nextEntryOffset;
        std::string utf8 = Utf8FromWide(wide);
        char* room = batch.buffer.data() + batch.buffer.size() - kNameRoom;
        const std::size_t length = std::min(utf8.size(), kNameRoom - 1);
        std::memcpy(room, utf8.data(), length);
        room[length] = '\0';
        name = std::string_view(room, length);
        return ListStep::Entry;
    }

    std::error_code Stat(DirHandle dir, const char* name, EntryStat& stat) override {
        if (std::strcmp(name, ".") == 0) return StatHandle(Handle(dir), stat);
        UniqueHandle handle;
        if (const std::error_code error =
                OpenEntry(Handle(dir), name, FILE_READ_ATTRIBUTES, kShareAll, 0, handle))
            return error;
        return StatHandle(handle.Get(), stat);
    }

    std::error_code SetWritable(DirHandle dir, const char* name, const EntryStat& expected,
                                OwnerWrite write) override {
        const std::uint32_t held =
            (expected.readOnly ? kAttrReadOnly : 0) | expected.otherAttributes;
        return SetAttributes(
            dir, name, expected,
            write == OwnerWrite::Allowed ? held & ~kAttrReadOnly : held | kAttrReadOnly);
    }

    std::error_code SetAttributes(DirHandle dir, const char* name, const EntryStat& expected,
                                  std::uint32_t attributes) override {
        UniqueHandle handle;
        if (const std::error_code error =
                OpenEntry(Handle(dir), name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                          kShareAll, 0, handle))
            return error;
        EntryStat now;
        if (const std::error_code error = StatHandle(handle.Get(), now)) return error;
        if (now.type == EntryType::Symlink) return Refusal::NotPlainFile;
        if (!SameFile(now, expected)) return Refusal::Changed;
        // The attributes belong to the file, not to the name: a change through one
        // name would show through every other.
        if (now.type != EntryType::Directory && now.links != 1) return Refusal::SecondName;
        return WriteAttributes(handle.Get(), attributes);
    }

    std::error_code RemoveFile(DirHandle dir, const char* name, const EntryStat& expected,
                               IfReadOnly readOnly) override {
        UniqueHandle handle;
        if (const std::error_code error =
                OpenEntry(Handle(dir), name, DELETE | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, handle))
            return error;
        EntryStat now;
        if (const std::error_code error = StatHandle(handle.Get(), now)) return error;
        // A link to a folder goes as a link; a real folder is no file.
        if (now.type == EntryType::Directory)
            return std::make_error_code(std::errc::is_a_directory);
        if (!SameFile(now, expected)) return Refusal::Changed;
        if (now.readOnly && readOnly == IfReadOnly::Refuse) return Refusal::ReadOnly;
        return DeleteByHandle(handle.Get(), now.readOnly);
    }

    std::error_code RemoveDirectory(DirHandle dir, const char* name) override {
        UniqueHandle handle;
        if (const std::error_code error =
                OpenEntry(Handle(dir), name, DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                          kDirectoryFile, handle))
            return error;
        EntryStat now;
        if (const std::error_code error = StatHandle(handle.Get(), now)) return error;
        if (now.type != EntryType::Directory)
            return std::make_error_code(std::errc::not_a_directory);
        const std::error_code error = DeleteByHandle(handle.Get(), false);
        if (error) return error;
        handle.Reset();
        return {};
    }

    std::error_code CreateTextFile(DirHandle dir, const char* name, EntryStat& stat,
                                   std::FILE*& file) override {
        const std::wstring wide = WideFromUtf8(name);
        if (!IsPlainName(wide)) return std::make_error_code(std::errc::invalid_argument);
        // Shared for reading and writing only, so that the file cannot be removed while
        // it is open; emptied only once it is known to be a plain file of one name.
        UniqueHandle handle;
        const NTSTATUS status = OpenRelative(
            Handle(dir), wide, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE, kFileOpenIf, kNonDirectoryFile, handle);
        if (status != kStatusSuccess) return FromStatus(status);
        if (const std::error_code error = StatHandle(handle.Get(), stat)) return error;
        if (stat.type != EntryType::File) return Refusal::NotPlainFile;
        if (stat.links != 1) return Refusal::SecondName;
        FILE_END_OF_FILE_INFO end{};
        if (!::SetFileInformationByHandle(handle.Get(), FileEndOfFileInfo, &end, sizeof end))
            return LastError();
        stat.size = 0;
        // Text mode: every line feed written becomes CR LF.
        const int fd =
            ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle.Get()), _O_WRONLY | _O_TEXT);
        if (fd < 0) return std::make_error_code(std::errc::too_many_files_open);
        // The C runtime's descriptor owns the handle now.
        (void)handle.Release();
        file = ::_fdopen(fd, "wt");
        if (file == nullptr) {
            ::_close(fd);
            return std::make_error_code(std::errc::not_enough_memory);
        }
        return {};
    }

    std::error_code OpenOrCreateFolder(const std::string& path, DirHandle& dir) override {
        if (!IsAbsolutePath(path)) return std::make_error_code(std::errc::invalid_argument);
        if (const std::error_code error = MakeFolders(path)) return error;
        const std::wstring full = LongPath(path);
        UniqueHandle handle(::CreateFileW(
            full.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!handle.IsOpen()) return LastError();
        EntryStat stat;
        if (const std::error_code error = StatHandle(handle.Get(), stat)) return error;
        if (stat.type != EntryType::Directory)
            return std::make_error_code(std::errc::not_a_directory);
        dir = FromHandle(handle.Release());
        return {};
    }

    std::error_code QuerySpace(const std::string& path, DriveSpace& space) override {
        std::wstring full = LongPath(path);
        if (full.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
        if (full.back() != L'\\') full.push_back(L'\\');
        ULARGE_INTEGER available, total, free;
        if (!::GetDiskFreeSpaceExW(full.c_str(), &available, &total, &free)) return LastError();
        space.totalKBytes = static_cast<std::int64_t>(total.QuadPart / 1024);
        space.usedKBytes = static_cast<std::int64_t>((total.QuadPart - free.QuadPart) / 1024);
        space.freeKBytes = static_cast<std::int64_t>(available.QuadPart / 1024);
        return {};
    }

    std::vector<std::string> DriveTrashFolders() override {
        // The Recycle Bin keeps one folder per user: only the running user's is
        // emptied, never the whole bin. Old systems' "Recycled" (FAT) has none.
        const std::string sid = CurrentUserSid();
        if (sid.empty()) return {"Recycled"};
        return {"$Recycle.Bin\\" + sid, "Recycler\\" + sid, "Recycled"};
    }

    std::string HomeTrashBeneath(DirHandle) override { return {}; }

    std::error_code OpenRecycleBin(const std::string& rootPath,
                                   std::unique_ptr<RecycleBin>& bin) override {
        return win32::OpenRecycleBin(rootPath, bin);
    }

    bool HasRecycleBin() const override { return true; }
    std::uint32_t AttributesClearedForRemoval() const override { return ~std::uint32_t{0}; }

    std::string UserStateFolder() override {
        const std::string local = EnvironmentValue("LOCALAPPDATA");
        return IsAbsolutePath(local) ? local + "\\Sweepkin" : std::string();
    }

    std::string HomeFolder() override { return UserHomeFolder(); }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static Win32FileSystem fs;
    return fs;
}

}  // namespace sweepkin
