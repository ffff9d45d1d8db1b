// What the files of the engine's Windows file system share: win32_file_system.cpp
// opens, lists, examines, changes and removes entries through NT handles,
// win32_errors.cpp says what the system's failures mean, and win32_places.cpp knows
// paths, the environment and the user's places. win32_recycle_bin.cpp moves the
// entries of a run to the trash into the Recycle Bin through the shell, after the
// same checks on a handle opened as the others are. Every handle they open is held by
// a UniqueHandle (win32_handle.h) until it is closed or handed over.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <memory>
#include <string>
#include <system_error>

#include "engine/file_system.h"
#include "engine/win32_handle.h"

namespace sweepkin::win32 {

// A Win32 error code, an NT status, a COM result, and the calling thread's last error
// as the engine's error codes.
std::error_code FromWin32(DWORD code);
std::error_code FromStatus(NTSTATUS status);
std::error_code FromHResult(HRESULT result);
inline std::error_code LastError() {
    return FromWin32(::GetLastError());
}

// The running user's SID in its string form ("S-1-5-21-..."); empty where it cannot
// be read.
std::string CurrentUserSid();

// Opens `name` (one plain name) in the folder `parent` as itself, never through a
// reparse point; `handle` takes the new handle on success only.
std::error_code OpenEntry(HANDLE parent, const char* name, ACCESS_MASK access, ULONG share,
                          ULONG options, UniqueHandle& handle);
// Fills `stat` from an open handle.
std::error_code StatHandle(HANDLE handle, EntryStat& stat);

// The Recycle Bin of the drive whose root is `rootPath` (win32_recycle_bin.cpp).
std::error_code OpenRecycleBin(const std::string& rootPath, std::unique_ptr<RecycleBin>& bin);

}  // namespace sweepkin::win32
