#include "engine/file_system.h"

namespace sweepkin {
namespace {

class RefusalCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "sweepkin"; }
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
            case Refusal::Changed:
                return "changed since it was listed";
            case Refusal::ReadOnly:
                return "read-only";
            case Refusal::SecondName:
                return "has another name elsewhere";
            case Refusal::NotOwned:
                return "belongs to another user";
            case Refusal::NotPlainFile:
                return "not a plain file";
            case Refusal::OutsideDrive:
                return "not beneath the drive's root";
            case Refusal::NotSelected:
                return "no longer of a chosen kind";
            case Refusal::Kept:
                return "on the keep list";
            case Refusal::NotFolder:
                return "a link or no folder";
            case Refusal::OpenToOthers:
                return "open to other users";
            case Refusal::NotOwnTrash:
                return "not your trash on this drive";
        }
        return "refused";
    }
};

std::error_code NotSupported() {
    return std::make_error_code(std::errc::operation_not_supported);
}

}  // namespace

std::error_code FileSystem::MoveEntry(DirHandle, const char*, const EntryStat&, DirHandle,
                                      const char*) {
    return NotSupported();
}
std::error_code FileSystem::OpenOwnFolder(DirHandle, const char*, bool, bool, DirHandle&) {
    return NotSupported();
}
std::error_code FileSystem::MakeFolder(DirHandle, const char*) {
    return NotSupported();
}
std::error_code FileSystem::CreateNewFile(DirHandle, const char*, std::string_view) {
    return NotSupported();
}

std::error_code make_error_code(Refusal refusal) {
    static const RefusalCategory kCategory;
    return {static_cast<int>(refusal), kCategory};
}

}  // namespace sweepkin
