// A FileSystem that hands every call to another one (the system's by default), with
// one hook that sees each call before it goes on. The test doubles that steer a run
// (a folder swapped for a link at a chosen step, a folder that refuses to open) are
// built on it, so a change of the interface touches this file and little else.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"

namespace sweepkin::testing {

enum class FsCall {
    OpenRoot,
    OpenBeneath,
    Close,
    NextName,
    Stat,
    MakeWritable,
    RemoveFile,
    RemoveDirectory,
    CreateTextFile,
    OpenOrCreateFolder,
    QuerySpace,
};

inline const char* CallName(FsCall call) {
    constexpr const char* kNames[] = {
        "OpenRoot",       "OpenBeneath",        "Close",      "NextName",
        "Stat",           "MakeWritable",       "RemoveFile", "RemoveDirectory",
        "CreateTextFile", "OpenOrCreateFolder", "QuerySpace",
    };
    return kNames[static_cast<int>(call)];
}

class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& inner = SystemFileSystem()) : inner_(inner) {}

    bool OpenRoot(const std::string& p, DirHandle& d, EntryStat& s) override {
        Before(FsCall::OpenRoot);
        return inner_.OpenRoot(p, d, s);
    }
    bool OpenBeneath(DirHandle r, const char* p, DirHandle& d) override {
        Before(FsCall::OpenBeneath);
        return inner_.OpenBeneath(r, p, d);
    }
    void Close(DirHandle d) override {
        Before(FsCall::Close);
        inner_.Close(d);
    }
    ListStep NextName(DirHandle d, DirBatch& b, std::string_view& n) override {
        Before(FsCall::NextName);
        return inner_.NextName(d, b, n);
    }
    bool Stat(DirHandle d, const char* n, EntryStat& s) override {
        Before(FsCall::Stat);
        return inner_.Stat(d, n, s);
    }
    bool MakeWritable(DirHandle d, const char* n, const EntryStat& e) override {
        Before(FsCall::MakeWritable);
        return inner_.MakeWritable(d, n, e);
    }
    bool RemoveFile(DirHandle d, const char* n, const EntryStat& e) override {
        Before(FsCall::RemoveFile);
        return inner_.RemoveFile(d, n, e);
    }
    bool RemoveDirectory(DirHandle d, const char* n) override {
        Before(FsCall::RemoveDirectory);
        return inner_.RemoveDirectory(d, n);
    }
    std::FILE* CreateTextFile(DirHandle d, const char* n, EntryStat& s) override {
        Before(FsCall::CreateTextFile);
        return inner_.CreateTextFile(d, n, s);
    }
    bool OpenOrCreateFolder(const std::string& p, DirHandle& d) override {
        Before(FsCall::OpenOrCreateFolder);
        return inner_.OpenOrCreateFolder(p, d);
    }
    bool QuerySpace(const std::string& p, DriveSpace& s) override {
        Before(FsCall::QuerySpace);
        return inner_.QuerySpace(p, s);
    }
    std::vector<std::string> DriveTrashFolders() override { return inner_.DriveTrashFolders(); }
    std::string HomeTrashFolder() override { return inner_.HomeTrashFolder(); }
    std::string UserStateFolder() override { return inner_.UserStateFolder(); }

  protected:
    // Runs before each call above is forwarded.
    virtual void Before(FsCall /*call*/) {}

    FileSystem& inner_;
};

}  // namespace sweepkin::testing
