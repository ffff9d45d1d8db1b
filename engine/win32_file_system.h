// What the files of the engine's Windows file system share: win32_file_system.cpp
// opens, lists, examines, changes and removes entries through NT handles,
// win32_errors.cpp says what the system's failures mean, and win32_places.cpp knows
// paths, the environment and the user's places. Every handle they open is held by a
// UniqueHandle (win32_handle.h) until it is closed or handed over.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <string>
#include <system_error>

namespace sweepkin::win32 {

// A Win32 error code, an NT status, and the calling thread's last error as the
// engine's error codes.
std::error_code FromWin32(DWORD code);
std::error_code FromStatus(NTSTATUS status);
inline std::error_code LastError() {
    return FromWin32(::GetLastError());
}

// The running user's SID in its string form ("S-1-5-21-..."); empty where it cannot
// be read.
std::string CurrentUserSid();

}  // namespace sweepkin::win32
