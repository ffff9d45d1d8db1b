// What the Windows calls report, as the engine's error codes: the Win32 errors and
// NT statuses that a run meets and says to the user map to their std::errc, so
// that the engine tells "not there" or "in use" the same way on every system; the
// rest keep the system's own code and message.
#include "engine/win32_file_system.h"

namespace sweepkin::win32 {
namespace {

// The cast turns each value with its top bit set into the negative number a signed NTSTATUS holds;
// constexpr lets FromStatus use it as a case label.
constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034L);
constexpr NTSTATUS kStatusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003AL);
constexpr NTSTATUS kStatusNoSuchFile = static_cast<NTSTATUS>(0xC000000FL);
constexpr NTSTATUS kStatusDeletePending = static_cast<NTSTATUS>(0xC0000056L);
constexpr NTSTATUS kStatusDirectoryNotEmpty = static_cast<NTSTATUS>(0xC0000101L);
constexpr NTSTATUS kStatusNotADirectory = static_cast<NTSTATUS>(0xC0000103L);
constexpr NTSTATUS kStatusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BAL);
constexpr NTSTATUS kStatusSharingViolation = static_cast<NTSTATUS>(0xC0000043L);
constexpr NTSTATUS kStatusCannotDelete = static_cast<NTSTATUS>(0xC0000121L);
constexpr NTSTATUS kStatusAccessDenied = static_cast<NTSTATUS>(0xC0000022L);
constexpr NTSTATUS kStatusNameTooLong = static_cast<NTSTATUS>(0xC0000106L);

}  // namespace

// Folds several Win32 codes into one std::errc, so a caller compares against a single condition
// but can no longer tell which code it was. Code 0 falls through to the default and yields an
// error_code that tests as no error, so call this only once a call is known to have failed.
std::error_code FromWin32(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        // A missing drive or an unreachable network share counts as not there, just like a missing
        // file.
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_DIR_NOT_EMPTY:
            return std::make_error_code(std::errc::directory_not_empty);
        case ERROR_DIRECTORY:
            return std::make_error_code(std::errc::not_a_directory);
        case ERROR_ACCESS_DENIED:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_FILENAME_EXCED_RANGE:
            return std::make_error_code(std::errc::filename_too_long);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return std::make_error_code(std::errc::not_enough_memory);
        case ERROR_TOO_MANY_OPEN_FILES:
            return std::make_error_code(std::errc::too_many_files_open);
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::read_only_file_system);
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_CALL_NOT_IMPLEMENTED:
            return std::make_error_code(std::errc::function_not_supported);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        default:
            // The system category keeps the raw number, so message() gives Windows' own text for
            // it.
            return {static_cast<int>(code), std::system_category()};
    }
}

std::error_code FromHResult(HRESULT result) {
    // An HRESULT of the Win32 facility carries the Win32 code in its low 16 bits: 0x80070005 has
    // facility 7 and code 5, ERROR_ACCESS_DENIED, and so becomes permission_denied.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) return FromWin32(HRESULT_CODE(result));
    switch (result) {
        case E_OUTOFMEMORY:
            return std::make_error_code(std::errc::not_enough_memory);
        case E_NOTIMPL:
        case E_NOINTERFACE:
        // A COM class that is not registered counts as an operation this system does not offer.
        case REGDB_E_CLASSNOTREG:
            return std::make_error_code(std::errc::function_not_supported);
        default:
            return {static_cast<int>(result), std::system_category()};
    }
}

// These cases come before the system's translation because that one is coarser: it turns both a
// pending deletion and "file is a directory" into ERROR_ACCESS_DENIED, which would reach the
// caller as permission_denied.
std::error_code FromStatus(NTSTATUS status) {
    switch (status) {
        case kStatusObjectNameNotFound:
        case kStatusObjectPathNotFound:
        case kStatusNoSuchFile:
        // A file marked for deletion can keep its name until its last handle closes, yet can no
        // longer be opened, so it counts as gone already.
        case kStatusDeletePending:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case kStatusDirectoryNotEmpty:
            return std::make_error_code(std::errc::directory_not_empty);
        case kStatusNotADirectory:
            return std::make_error_code(std::errc::not_a_directory);
        case kStatusFileIsADirectory:
            return std::make_error_code(std::errc::is_a_directory);
        case kStatusAccessDenied:
        case kStatusCannotDelete:
            return std::make_error_code(std::errc::permission_denied);
        case kStatusSharingViolation:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case kStatusNameTooLong:
            return std::make_error_code(std::errc::filename_too_long);
        default:
            // Other statuses take two steps, first to a Win32 code and then through the table
            // above: a full disk becomes ERROR_DISK_FULL, then no_space_on_device. The original
            // status is not kept.
            return FromWin32(::RtlNtStatusToDosError(status));
    }
}
}  // namespace sweepkin::win32
