/*
 * Turns the engine's own refusals into std::error_code values with readable texts, and supplies
 * the answers of a FileSystem that leaves its optional calls unimplemented. A Refusal assigned to
 * an error_code passes through make_error_code, which pairs its number with one shared category;
 * message() turns that number into words only when someone asks. The default calls touch nothing
 * and report that the system cannot do the operation.
 */
#include "engine/file_system.h"

#include "engine/translate.h"

namespace sweepkin {
namespace {

class RefusalCategory final : public std::error_category {
  public:
    // Streaming a code prints this name and the number, so Refusal::Changed shows as "sweepkin:1".
    const char* name() const noexcept override { return "sweepkin"; }
    std::string message(int value) const override {
        // Without a default label, compilers can warn when a new Refusal has no text here.
        switch (static_cast<Refusal>(value)) {
            case Refusal::Changed:
                return std::string(Translated("Refusal", "changed since it was listed"));
            case Refusal::ReadOnly:
                return std::string(Translated("Refusal", "read-only"));
            case Refusal::SecondName:
                return std::string(Translated("Refusal", "has another name elsewhere"));
            case Refusal::NotOwned:
                return std::string(Translated("Refusal", "belongs to another user"));
            case Refusal::NotPlainFile:
                return std::string(Translated("Refusal", "not a plain file"));
            case Refusal::OutsideDrive:
                return std::string(Translated("Refusal", "not beneath the drive's root"));
            case Refusal::NotSelected:
                return std::string(Translated("Refusal", "no longer of a chosen kind"));
            case Refusal::Kept:
                return std::string(Translated("Refusal", "on the keep list"));
            case Refusal::NotFolder:
                return std::string(Translated("Refusal", "a link or no folder"));
            case Refusal::OpenToOthers:
                return std::string(Translated("Refusal", "open to other users"));
            case Refusal::NotOwnTrash:
                return std::string(Translated("Refusal", "not your trash on this drive"));
            case Refusal::InUse:
                return std::string(Translated("Refusal", "in use"));
            case Refusal::IntoTrash:
                return std::string(Translated("Refusal", "a place inside a trash folder"));
            case Refusal::System:
                return std::string(Translated("Refusal", "belongs to the installed system"));
            case Refusal::NotRecycled:
                return std::string(
                    Translated("Refusal", "the Recycle Bin would delete outright, not keep"));
            case Refusal::ToolRecord:
                return std::string(Translated("Refusal", "a tool in the home records it"));
        }
        // An error_code can carry any int, so a number outside the enum, such as 0 or 99, ends
        // here.
        return std::string(Translated("Refusal", "refused"));
    }
};

// The code is in the generic category, so callers can compare it directly with
// std::errc::operation_not_supported.
std::error_code NotSupported() {
    return std::make_error_code(std::errc::operation_not_supported);
}

}  // namespace

std::error_code FileSystem::MoveEntry(DirHandle, const char*, const EntryStat&, DirHandle,
                                      const char*) {
    return NotSupported();
}
std::error_code FileSystem::OpenOwnFolder(DirHandle, const char*, IfMissing, Privacy, DirHandle&) {
    return NotSupported();
}
std::error_code FileSystem::MakeFolder(DirHandle, const char*) {
    return NotSupported();
}
std::error_code FileSystem::CreateNewFile(DirHandle, const char*, std::string_view) {
    return NotSupported();
}
std::error_code FileSystem::OpenRecycleBin(const std::string&, std::unique_ptr<RecycleBin>&) {
    return NotSupported();
}
std::error_code FileSystem::RealPathOf(DirHandle, std::string&) {
    return NotSupported();
}
std::error_code FileSystem::ListNames(DirHandle, const char*, std::string&) {
    return NotSupported();
}
// `content` keeps whatever the caller had in it, so the returned error must be checked before it
// is used.
std::error_code FileSystem::ReadFile(DirHandle, const char*, std::size_t, std::string&) {
    return NotSupported();
}
std::error_code FileSystem::ReadFileStart(DirHandle, const char*, std::size_t, std::string&) {
    return NotSupported();
}
std::error_code FileSystem::StatPath(const std::string&, EntryStat&) {
    return NotSupported();
}
// There is no error to return here: a caller sees the same nullopt as for a path outside `root`.
std::optional<std::string> FileSystem::PathBeneath(DirHandle, const std::string&) {
    return std::nullopt;
}

// Refusals count from 1 because an error_code of 0 tests as success.
std::error_code make_error_code(Refusal refusal) {
    // Categories are compared by address, so every code must point to this one object. It also
    // keeps equal numbers apart: Refusal::ReadOnly is 2, as ENOENT is on Linux, yet Gone() is
    // false for it.
    static const RefusalCategory kCategory;
    return {static_cast<int>(refusal), kCategory};
}

}  // namespace sweepkin
