// Paths, the environment and the user's places on Windows: the long "\\?\" form of a
// path, what is absolute, the environment's values in UTF-8, the user's profile and
// folders, and the user's SID that names their Recycle Bin folder.
#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

#include "engine/win32_file_system.h"
#include "engine/win32_handle.h"
#include "engine/win32_text.h"

namespace sweepkin {
namespace win32 {

// The SID's size varies, so the token is asked twice: once for the size, once for the data. The
// SID pointer leads into `buffer`, which must therefore outlive the conversion to text.
std::string CurrentUserSid() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const UniqueHandle token(opened);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    // The sizing call fails by design, having no buffer, so its result is ignored and only the
    // size counts.
    if (size == 0) return {};
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    LPSTR text = nullptr;
    if (!::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::string sid(text);
    ::LocalFree(text);
    return sid;
}

}  // namespace win32

// Turns "C:/a/../b" into "\\?\C:\b" and "\\server\share\x" into "\\?\UNC\server\share\x"; a
// relative path is taken from the current directory. Empty means failure.
std::wstring LongPath(std::string_view path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return {};
    // A path already in the long form comes back as it is, with no "." or "/" in it resolved.
    if (wide.starts_with(L"\\\\?\\")) return wide;
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // Success returns the length without the NUL, so less than `needed`; a larger value means the
    // result outgrew the buffer between the calls.
    if (got == 0 || got >= needed) return {};
    full.resize(got);
    if (full.starts_with(L"\\\\.\\")) return {};  // a device, never a folder to clean
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// "C:x" and "\x" fail, as they depend on the current drive or folder.
bool IsAbsolutePath(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && separator(path[2]))
        return true;
    return path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

// "C:/Users" gives "C:\"; "\\server\share\x" is cut at the separator at index 14, giving
// "\\server\share\".
std::string TopFolderOf(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2)) + "\\";
    // \\server\share\ for a network path.
    std::size_t at = path.find_first_of("\\/", 2);
    if (at != std::string_view::npos) at = path.find_first_of("\\/", at + 1);
    return std::string(path.substr(0, at)) + "\\";
}

// An unset variable, an empty one and a failed read all give an empty string.
std::string EnvironmentValue(const char* name) {
    const std::wstring wide = WideFromUtf8(name);
    const DWORD needed = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring value(needed, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(wide.c_str(), value.data(), needed);
    if (got == 0 || got >= needed) return {};
    value.resize(got);
    return Utf8FromWide(value);
}

std::string UserHomeFolder() {
    const std::string profile = EnvironmentValue("USERPROFILE");
    return IsAbsolutePath(profile) ? profile : std::string();
}

// The fallback is joined to the profile without a separator, so it must begin with one.
std::string UserFolder(const char* variable, const char* fallbackUnderHome) {
    const std::string value = EnvironmentValue(variable);
    if (IsAbsolutePath(value)) return value;
    const std::string home = UserHomeFolder();
    if (home.empty()) return home;
    std::string folder = home + fallbackUnderHome;
    for (char& c : folder)
        if (c == '/') c = '\\';
    return folder;
}

std::error_code MakeFolders(const std::string& path) {
    const std::wstring full = LongPath(path);
    if (full.empty()) return std::make_error_code(std::errc::invalid_argument);
    // Past the "\\?\C:\" or "\\?\UNC\server\share\" that no one creates.
    std::size_t start = full.starts_with(L"\\\\?\\UNC\\") ? full.find(L'\\', 8) : 6;
    if (start != std::wstring::npos && full.starts_with(L"\\\\?\\UNC\\"))
        start = full.find(L'\\', start + 1);
    // Creates parents first: "\\?\C:\a\b" starts at index 6, makes "\\?\C:\a", then, with no
    // separator left, the whole path.
    for (std::size_t slash = start; slash != std::wstring::npos;) {
        slash = full.find(L'\\', slash + 1);
        const std::wstring part = full.substr(0, slash);
        // A bare "\\?\C:\" is 7 characters long and is skipped.
        if (part.size() > 7 && !::CreateDirectoryW(part.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return win32::LastError();
    }
    // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the end of the path is
    // checked to be a folder.
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return win32::LastError();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace sweepkin
