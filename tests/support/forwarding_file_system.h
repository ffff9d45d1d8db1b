// A FileSystem that hands every call to the system's own, for test doubles that
// change one or two calls and leave the rest alone.
#pragma once

#include "engine/file_system.h"

namespace sweepkin::testing {

class ForwardingFileSystem : public FileSystem {
  public:
    std::error_code OpenRoot(const std::string& p, DirHandle& d, EntryStat& s) override {
        return fs_.OpenRoot(p, d, s);
    }
    std::error_code OpenBeneath(DirHandle r, const char* p, DirHandle& d) override {
        return fs_.OpenBeneath(r, p, d);
    }
    void Close(DirHandle d) override { fs_.Close(d); }
    ListStep NextName(DirHandle d, DirBatch& b, std::string_view& n) override {
        return fs_.NextName(d, b, n);
    }
    std::error_code Stat(DirHandle d, const char* n, EntryStat& s) override {
        return fs_.Stat(d, n, s);
    }
    std::error_code SetWritable(DirHandle d, const char* n, const EntryStat& e, bool w) override {
        return fs_.SetWritable(d, n, e, w);
    }
    std::error_code RemoveFile(DirHandle d, const char* n, const EntryStat& e, bool r) override {
        return fs_.RemoveFile(d, n, e, r);
    }
    std::error_code RemoveDirectory(DirHandle d, const char* n) override {
        return fs_.RemoveDirectory(d, n);
    }
    std::error_code CreateTextFile(DirHandle d, const char* n, EntryStat& s,
                                   std::FILE*& f) override {
        return fs_.CreateTextFile(d, n, s, f);
    }
    std::error_code OpenOrCreateFolder(const std::string& p, DirHandle& d) override {
        return fs_.OpenOrCreateFolder(p, d);
    }
    std::error_code QuerySpace(const std::string& p, DriveSpace& s) override {
        return fs_.QuerySpace(p, s);
    }
    std::vector<std::string> DriveTrashFolders() override { return fs_.DriveTrashFolders(); }
    std::string HomeTrashBeneath(DirHandle r) override { return fs_.HomeTrashBeneath(r); }
    std::string UserStateFolder() override { return fs_.UserStateFolder(); }
    std::string HomeFolder() override { return fs_.HomeFolder(); }

  protected:
    FileSystem& fs_ = SystemFileSystem();
};

}  // namespace sweepkin::testing
