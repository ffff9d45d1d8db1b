// The settings file on Windows: "Sweepkin.ini" in the Windows directory where this
// user may write there, else in the user's application-data folder
// (%APPDATA%\Sweepkin), read over the Windows directory's file: a key the user's
// own file lacks is read from there, so that what an administrator saved for the
// machine counts until the user saves their own. A write goes to a temporary file
// beside the target, reaches the disk, and then takes the target's place in one
// step (ReplaceFileW, which keeps the old file's attributes and security, or
// MoveFileExW for a new file), so the file is always the old one or the new one,
// whole. A read-only file is never replaced, and neither is a link or junction in
// the file's place. A new file has CR LF line ends, as the system's own profile
// functions write them.
#include <windows.h>
// The profile function's name, not ours: ini::WriteProfileString is our own.
#undef WriteProfileString

#include <chrono>
#include <mutex>
#include <set>

#include "config/ini_format.h"
#include "config/settings.h"
#include "engine/file_system.h"
#include "engine/win32_text.h"

namespace sweepkin {
namespace {

std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

class File {
  public:
    explicit File(HANDLE handle) : handle_(handle) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (IsOpen()) ::CloseHandle(handle_);
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// The whole of a plain file, never through a link; nullopt when it cannot be read.
std::optional<std::string> ReadPlainFile(const std::wstring& path) {
    File file(::CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, got);
    }
}

// One of our own temporary files for the file named `name`: "." + name + "." and
// six letters or digits.
bool IsTemporaryName(std::wstring_view entry, std::wstring_view name) {
    constexpr std::size_t kSuffix = 6;
    if (entry.size() != name.size() + 2 + kSuffix || entry.front() != L'.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != L'.')
        return false;
    for (const wchar_t c : entry.substr(name.size() + 2))
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')))
            return false;
    return true;
}

// Removes, once a process for each file, the temporary files a write cut short by a
// crash left beside it: plain files older than a minute, never a link.
void RemoveStaleTemporaries(const std::wstring& path) {
    static std::mutex sweptLock;
    static std::set<std::wstring> swept;
    {
        const std::lock_guard<std::mutex> hold(sweptLock);
        if (!swept.insert(path).second) return;
    }
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return;
    const std::wstring folder = path.substr(0, slash);
    const std::wstring name = path.substr(slash + 1);
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\." + name + L".*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](FILETIME t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    constexpr std::uint64_t kMinute = 60ULL * 10000000ULL;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_READONLY)) == 0 &&
            IsTemporaryName(found.cFileName, name) &&
            ticks(found.ftLastWriteTime) + kMinute < ticks(now))
            ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// Writes `text` to a new temporary file beside `target` and puts it in the target's
// place.
bool ReplaceWhole(const std::wstring& target, bool exists, std::string_view text) {
    const std::size_t slash = target.rfind(L'\\');
    const std::wstring folder = target.substr(0, slash);
    const std::wstring name = target.substr(slash + 1);
    static constexpr wchar_t kDigits[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring temporary = folder + L"\\." + name + L".";
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            temporary.push_back(kDigits[(seed >> 33) % 62]);
        }
        File file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        bool written = true;
        for (std::string_view rest = text; written && !rest.empty();) {
            DWORD put = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 20));
            written = ::WriteFile(file.Get(), rest.data(), chunk, &put, nullptr) && put > 0;
            rest.remove_prefix(put);
        }
        written = written && ::FlushFileBuffers(file.Get());
        written = file.Close() && written;
        if (written) {
            written = exists ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                             : ::MoveFileExW(temporary.c_str(), target.c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        }
        if (!written) ::DeleteFileW(temporary.c_str());
        return written;
    }
    return false;
}

// Whether this user may create files in `folder`: a probe file that is gone again as
// soon as it is closed.
bool CanWriteIn(const std::wstring& folder) {
    std::wstring probe = folder + L"\\.sweepkin-probe-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

// The settings file's text; empty when there is none or it cannot be read.
std::string SettingsText(const std::string& path) {
    const std::wstring wide = LongPath(path);
    return (wide.empty() ? std::nullopt : ReadPlainFile(wide)).value_or(std::string());
}

std::string WindowsDirectory() {
    wchar_t windows[MAX_PATH + 1];
    const UINT got = ::GetWindowsDirectoryW(windows, MAX_PATH + 1);
    return got == 0 || got > MAX_PATH ? std::string()
                                      : Utf8FromWide(std::wstring_view(windows, got));
}

std::string FileIn(const std::string& folder) {
    if (folder.empty()) return {};
    return folder + (folder.back() == '\\' ? "" : "\\") + std::string(kSettingsFileName);
}

}  // namespace

std::string SettingsFolder(const std::string& windowsFolder, const std::string& appData) {
    if (!windowsFolder.empty() && CanWriteIn(LongPath(windowsFolder))) return windowsFolder;
    if (!IsAbsolutePath(appData)) return {};
    return appData + "\\Sweepkin";
}

Settings SettingsFor(const std::string& windowsFolder, const std::string& appData) {
    const std::string folder = SettingsFolder(windowsFolder, appData);
    return Settings(FileIn(folder),
                    folder == windowsFolder ? std::string() : FileIn(windowsFolder));
}

std::string SettingsPath() {
    return Settings().Path();
}

Settings::Settings() : Settings(SettingsFor(WindowsDirectory(), EnvironmentValue("APPDATA"))) {}

Settings::Settings(std::string path, std::string machinePath)
    : path_(std::move(path)), machinePath_(std::move(machinePath)) {}

std::string Settings::ReadText(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    // Key by key, not section by section: the wizard saves [Options] in two parts,
    // and a user who saved only the file kinds still gets the machine's level. Keys
    // that count only together are read through FileHolding.
    const std::string own = SettingsText(path_);
    const bool fromMachine = !machinePath_.empty() && !ini::HasProfileKey(own, section, key);
    return ini::ReadProfileString(fromMachine ? SettingsText(machinePath_) : own, section, key,
                                  defaultValue);
}

Settings Settings::FileHolding(std::string_view section, std::string_view key) const {
    if (!machinePath_.empty() && !ini::HasProfileKey(SettingsText(path_), section, key) &&
        ini::HasProfileKey(SettingsText(machinePath_), section, key))
        return Settings(machinePath_);
    return Settings(path_);
}

void Settings::WriteText(std::string_view section, std::string_view key, std::string_view value) {
    const SettingsWriteError failed(NameOf(path_));
    const std::wstring target = LongPath(path_);
    if (target.empty()) throw failed;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD why = ::GetLastError();
        if (why == ERROR_PATH_NOT_FOUND) {
            if (MakeFolders(std::string(FolderOf(path_)))) throw failed;
        } else if (why != ERROR_FILE_NOT_FOUND) {
            throw failed;
        }
    }
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        throw failed;
    RemoveStaleTemporaries(target);

    std::string old;
    if (exists) {
        std::optional<std::string> text = ReadPlainFile(target);
        if (!text) throw failed;
        old = std::move(*text);
    }
    std::optional<std::string> text = ini::WriteProfileString(old, section, key, value);
    if (!text) throw failed;
    if (exists && *text == old) return;
    if (old.empty()) {
        std::string crlf;
        for (const char c : *text) {
            if (c == '\n') crlf.push_back('\r');
            crlf.push_back(c);
        }
        *text = std::move(crlf);
    }
    if (!ReplaceWhole(target, exists, *text)) throw failed;
}

}  // namespace sweepkin
