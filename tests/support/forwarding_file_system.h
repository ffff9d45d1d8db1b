// A FileSystem that hands every call to another one (the system's by default), with
// one hook that sees each call before it goes on. The test doubles that steer a run
// (a folder swapped for a link at a chosen step, a call that fails with a chosen
// cause) are built on it, so a change of the interface touches this file and little
// else.
//
// A double is usable from two threads when the file system beneath it is, so that a
// walk over it reads ahead as a run over the system's own does; a test that wants
// the walk alone sets ReadAhead::Off between runs. The read-ahead's thread opens, lists, stats
// and closes: a double that keeps state those calls touch keeps it under a lock or
// in atomics.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"
#include "engine/walk.h"

namespace sweepkin::testing {

enum class FsCall {
    OpenRoot,
    OpenBeneath,
    Close,
    NextName,
    Stat,
    SetWritable,
    RemoveFile,
    RemoveDirectory,
    CreateTextFile,
    OpenOrCreateFolder,
    QuerySpace,
    MoveEntry,
    OpenOwnFolder,
    MakeFolder,
    CreateNewFile,
};

inline const char* CallName(FsCall call) {
    constexpr const char* kNames[] = {
        "OpenRoot",    "OpenBeneath", "Close",           "NextName",       "Stat",
        "SetWritable", "RemoveFile",  "RemoveDirectory", "CreateTextFile", "OpenOrCreateFolder",
        "QuerySpace",  "MoveEntry",   "OpenOwnFolder",   "MakeFolder",     "CreateNewFile",
    };
    return kNames[static_cast<int>(call)];
}

class ForwardingFileSystem : public FileSystem {
  public:
    explicit ForwardingFileSystem(FileSystem& inner = SystemFileSystem()) : fs_(inner) {}

    void SetReadAhead(ReadAhead readAhead) { readAhead_ = readAhead; }
    bool UsableFromTwoThreads() const override {
        return readAhead_ == ReadAhead::Allowed && fs_.UsableFromTwoThreads();
    }

    std::error_code OpenRoot(const std::string& p, DirHandle& d, EntryStat& s) override {
        Before(FsCall::OpenRoot);
        return fs_.OpenRoot(p, d, s);
    }
    std::error_code OpenBeneath(DirHandle r, const char* p, DirHandle& d) override {
        Before(FsCall::OpenBeneath);
        return fs_.OpenBeneath(r, p, d);
    }
    void Close(DirHandle d) override {
        Before(FsCall::Close);
        fs_.Close(d);
    }
    ListStep NextName(DirHandle d, DirBatch& b, std::string_view& n) override {
        Before(FsCall::NextName);
        return fs_.NextName(d, b, n);
    }
    std::error_code Stat(DirHandle d, const char* n, EntryStat& s) override {
        Before(FsCall::Stat);
        return fs_.Stat(d, n, s);
    }
    std::error_code SetWritable(DirHandle d, const char* n, const EntryStat& e,
                                OwnerWrite w) override {
        Before(FsCall::SetWritable);
        return fs_.SetWritable(d, n, e, w);
    }
    std::error_code RemoveFile(DirHandle d, const char* n, const EntryStat& e,
                               IfReadOnly r) override {
        Before(FsCall::RemoveFile);
        return fs_.RemoveFile(d, n, e, r);
    }
    std::error_code RemoveDirectory(DirHandle d, const char* n) override {
        Before(FsCall::RemoveDirectory);
        return fs_.RemoveDirectory(d, n);
    }
    std::error_code CreateTextFile(DirHandle d, const char* n, EntryStat& s,
                                   std::FILE*& f) override {
        Before(FsCall::CreateTextFile);
        return fs_.CreateTextFile(d, n, s, f);
    }
    std::error_code OpenOrCreateFolder(const std::string& p, DirHandle& d) override {
        Before(FsCall::OpenOrCreateFolder);
        return fs_.OpenOrCreateFolder(p, d);
    }
    std::error_code QuerySpace(const std::string& p, DriveSpace& s) override {
        Before(FsCall::QuerySpace);
        return fs_.QuerySpace(p, s);
    }
    std::error_code MoveEntry(DirHandle f, const char* n, const EntryStat& e, DirHandle t,
                              const char* m) override {
        Before(FsCall::MoveEntry);
        return fs_.MoveEntry(f, n, e, t, m);
    }
    std::error_code OpenOwnFolder(DirHandle d, const char* n, IfMissing c, Privacy p,
                                  DirHandle& f) override {
        Before(FsCall::OpenOwnFolder);
        return fs_.OpenOwnFolder(d, n, c, p, f);
    }
    std::error_code MakeFolder(DirHandle d, const char* n) override {
        Before(FsCall::MakeFolder);
        return fs_.MakeFolder(d, n);
    }
    std::error_code CreateNewFile(DirHandle d, const char* n, std::string_view c) override {
        Before(FsCall::CreateNewFile);
        return fs_.CreateNewFile(d, n, c);
    }
    std::vector<FileId> FilesInUse(const std::function<bool()>& c) override {
        return fs_.FilesInUse(c);
    }
    std::error_code OpenRecycleBin(const std::string& p, std::unique_ptr<RecycleBin>& b) override {
        return fs_.OpenRecycleBin(p, b);
    }
    bool HasRecycleBin() const override { return fs_.HasRecycleBin(); }
    std::uint32_t AttributesClearedForRemoval() const override {
        return fs_.AttributesClearedForRemoval();
    }
    // Reading a system's records is no step of the walk: no hook sees it.
    std::string RunningSystemRoot() override { return fs_.RunningSystemRoot(); }
    std::error_code RealPathOf(DirHandle d, std::string& p) override {
        return fs_.RealPathOf(d, p);
    }
    std::vector<std::string> OtherPathsOf(DirHandle d) override { return fs_.OtherPathsOf(d); }
    std::error_code ListNames(DirHandle d, const char* r, std::string& n) override {
        return fs_.ListNames(d, r, n);
    }
    std::error_code ReadFile(DirHandle d, const char* r, std::size_t l, std::string& c) override {
        return fs_.ReadFile(d, r, l, c);
    }
    std::error_code ReadFileStart(DirHandle d, const char* r, std::size_t l,
                                  std::string& c) override {
        return fs_.ReadFileStart(d, r, l, c);
    }
    std::error_code StatPath(const std::string& p, EntryStat& s) override {
        return fs_.StatPath(p, s);
    }
    std::optional<std::string> PathBeneath(DirHandle r, const std::string& p) override {
        return fs_.PathBeneath(r, p);
    }
    std::vector<std::string> DriveTrashFolders() override { return fs_.DriveTrashFolders(); }
    std::string HomeTrashBeneath(DirHandle r) override { return fs_.HomeTrashBeneath(r); }
    std::string UserStateFolder() override { return fs_.UserStateFolder(); }
    std::string HomeFolder() override { return fs_.HomeFolder(); }

  protected:
    // Sees every call before it is handed on; a double changes the world here.
    virtual void Before(FsCall) {}

    FileSystem& fs_;

  private:
    ReadAhead readAhead_ = ReadAhead::Allowed;
};

}  // namespace sweepkin::testing
