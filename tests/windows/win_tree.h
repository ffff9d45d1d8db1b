// A fixture folder of the test's own under the system's temporary folder (under
// Wine, inside the throwaway prefix), with TEMP, TMP, USERPROFILE, APPDATA and
// LOCALAPPDATA pointed into it so that nothing a test runs can reach the machine's
// own folders. Removed, with everything in it, when the test ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/win32_text.h"

namespace sweepkin::testing {

// Unset, empty and oversized values all come back as an empty string. On success the returned
// length leaves out the terminating null, so the view holds just the value.
inline std::string EnvOrEmpty(const wchar_t* name) {
    wchar_t buffer[32768];
    const DWORD got = ::GetEnvironmentVariableW(name, buffer, 32768);
    return got == 0 || got >= 32768 ? std::string() : Utf8FromWide(std::wstring_view(buffer, got));
}

// Takes paths relative to its root, with backslashes. The environment belongs to the whole
// process, so trees alive at the same time must end in reverse order of their creation.
class WinTree {
  public:
    WinTree() {
        const std::string base = EnvOrEmpty(L"TEMP");
        if (base.empty()) throw std::runtime_error("no TEMP");
        // CreateDirectoryW both tests and claims a name, so two processes cannot share a folder.
        // If n is 1234567 the name ends in 234567; when that is taken, 234568 is tried. Any other
        // error ends the search.
        for (unsigned n = ::GetCurrentProcessId() * 7919u + ::GetTickCount();; ++n) {
            root_ = base + "\\sweepkin-test-" + std::to_string(n % 1000000);
            if (::CreateDirectoryW(WideFromUtf8(root_).c_str(), nullptr)) break;
            if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("mkdir failed");
        }
        for (const char* folder : {"home", "appdata", "localappdata", "temp"}) Dir(folder);
        SetEnv(L"USERPROFILE", Path("home"));
        SetEnv(L"APPDATA", Path("appdata"));
        SetEnv(L"LOCALAPPDATA", Path("localappdata"));
        SetEnv(L"TEMP", Path("temp"));
        // GetTempPath looks at TMP before TEMP, so a TMP left in place would lead out of the tree.
        Unset(L"TMP");
    }

    ~WinTree() {
        // Variables that were not set before are removed again by passing null instead of a value.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            ::SetEnvironmentVariableW(it->first.c_str(),
                                      it->second.first ? it->second.second.c_str() : nullptr);
        RemoveAll(LongForm(root_));
    }

    // A copy would restore the environment and delete the same folder a second time.
    WinTree(const WinTree&) = delete;
    WinTree& operator=(const WinTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "\\" + relative; }

    // Makes one level only, so a parent must be created before its child. An existing folder is
    // accepted.
    void Dir(const std::string& relative) const {
        if (!::CreateDirectoryW(LongForm(Path(relative)).c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create " + relative);
    }

    // A file of `size` bytes with the given FILE_ATTRIBUTE_* bits.
    void File(const std::string& relative, std::size_t size = 1, DWORD attributes = 0) const {
        const std::wstring path = LongForm(Path(relative));
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + relative);
        const std::string data(size, 'x');
        DWORD put = 0;
        if (size > 0) ::WriteFile(h, data.data(), static_cast<DWORD>(size), &put, nullptr);
        ::CloseHandle(h);
        // Applied once the content is written and the handle closed; 0 leaves the file as it was
        // created.
        if (attributes != 0) SetAttributes(relative, attributes);
    }

    void SetAttributes(const std::string& relative, DWORD attributes) const {
        if (!::SetFileAttributesW(LongForm(Path(relative)).c_str(), attributes))
            throw std::runtime_error("cannot set the attributes of " + relative);
    }

    // INVALID_FILE_ATTRIBUTES when the entry is gone.
    DWORD Attributes(const std::string& relative) const {
        return ::GetFileAttributesW(LongForm(Path(relative)).c_str());
    }

    bool Exists(const std::string& relative) const {
        return Attributes(relative) != INVALID_FILE_ATTRIBUTES;
    }

    // A missing file reads as an empty string. Binary mode keeps the CR LF pairs that the tests
    // look for in the summary.
    std::string Read(const std::string& relative) const {
        std::ifstream in(LongForm(Path(relative)).c_str(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::wstring LongForm(const std::string& path) { return LongPath(path); }

    void SetEnv(const wchar_t* name, const std::string& value) {
        Save(name);
        ::SetEnvironmentVariableW(name, WideFromUtf8(value).c_str());
    }

    void Unset(const wchar_t* name) {
        Save(name);
        ::SetEnvironmentVariableW(name, nullptr);
    }

  private:
    void Save(const wchar_t* name) {
        // Only the first save of a name counts: after TEMP is set twice, the value from before the
        // first change is restored. Names are compared without case, as Windows treats them.
        for (const auto& entry : saved_)
            if (::lstrcmpiW(entry.first.c_str(), name) == 0) return;
        wchar_t buffer[32768];
        const DWORD got = ::GetEnvironmentVariableW(name, buffer, 32768);
        // The flag tells a variable with a value from one to be removed on restore; an empty value
        // is recorded as unset.
        saved_.push_back({name, {got != 0, std::wstring(buffer, got == 0 ? 0 : got)}});
    }

    // Never follows a link or junction: it is removed as itself.
    static void RemoveAll(const std::wstring& path) {
        // Read-only entries cannot be deleted, so the attributes are reset before anything is
        // removed. The copy taken here still decides whether the entry is a folder or a link.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        ::SetFileAttributesW(path.c_str(),
                             FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            WIN32_FIND_DATAW found;
            HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &found);
            if (find != INVALID_HANDLE_VALUE) {
                do {
                    const std::wstring name = found.cFileName;
                    // Following the dot entries would recurse into the same folder or climb out of
                    // it.
                    if (name != L"." && name != L"..") RemoveAll(path + L"\\" + name);
                } while (::FindNextFileW(find, &found));
                ::FindClose(find);
            }
        }
        // RemoveDirectoryW needs an empty folder, so the children go first and the search handle
        // is closed by now. Failures are ignored, which can leave entries behind.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ::RemoveDirectoryW(path.c_str());
        else
            ::DeleteFileW(path.c_str());
    }

    std::string root_;
    // Name, then whether it had a value, then that value.
    std::vector<std::pair<std::wstring, std::pair<bool, std::wstring>>> saved_;
};

}  // namespace sweepkin::testing
