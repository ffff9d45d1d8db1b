#include "engine/walk.h"

#include <new>
#include <vector>

namespace sweepkin {
namespace {

// The directories found but not yet walked, as paths relative to the root, each
// ending in kPathSeparator. A stack: all paths live end to end in one buffer, so pushing and
// popping allocate nothing once the buffer has grown.
class PendingDirs {
  public:
    PendingDirs() { starts_.reserve(kMaxPendingDirs + 1); }

    bool Empty() const { return starts_.empty(); }
    std::size_t Size() const { return starts_.size(); }

    void PushRoot() { starts_.push_back(paths_.size()); }

    void Push(std::string_view parent, std::string_view name) {
        starts_.push_back(paths_.size());
        paths_.append(parent).append(name).push_back(kPathSeparator);
    }

    void PopInto(std::string& path) {
        const std::size_t start = starts_.back();
        starts_.pop_back();
        path.assign(paths_, start);
        paths_.resize(start);
    }

  private:
    std::string paths_;
    std::vector<std::size_t> starts_;
};

// The open folders on the way from the root to the folder listed last, so that the
// next folder opens relative to its nearest open ancestor: one component at a time
// going down, whatever the depth, and never more than kMaxOpen descriptors.
class OpenAncestors {
  public:
    static constexpr std::size_t kMaxOpen = 32;

    OpenAncestors(FileSystem& fs, DirHandle root) : fs_(fs), root_(root) {
        open_.reserve(kMaxOpen + 1);
    }

    // Opens `relative` (a folder path below the root, ending in kPathSeparator); the ancestors
    // keep the handle, which stays open until the next Open.
    std::error_code Open(const std::string& relative, DirHandle& dir) {
        while (!open_.empty() && !IsAncestor(open_.back().length, relative)) open_.pop_back();
        DirHandle base = root_;
        std::size_t from = 0;
        if (!open_.empty()) {
            base = open_.back().dir.Get();
            from = open_.back().length;
        }
        if (const std::error_code error = fs_.OpenBeneath(base, relative.c_str() + from, dir))
            return error;
        if (open_.size() == kMaxOpen) open_.erase(open_.begin());
        open_.push_back({relative.size(), OpenDir(fs_, dir)});
        path_.assign(relative);
        return {};
    }

  private:
    struct Ancestor {
        std::size_t length;  // of its path, a prefix of path_
        OpenDir dir;
    };

    bool IsAncestor(std::size_t length, const std::string& relative) const {
        return length <= relative.size() && relative.compare(0, length, path_, 0, length) == 0;
    }

    FileSystem& fs_;
    DirHandle root_;
    std::vector<Ancestor> open_;
    std::string path_;  // of the deepest open folder
};

bool Gone(std::error_code error) {
    return error == std::errc::no_such_file_or_directory;
}

WalkResult Walk(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler) {
    // A mount point is a stranger's root even where the system cannot flag it.
    EntryStat rootStat;
    if (const std::error_code error = fs.Stat(root, ".", rootStat)) {
        handler.Failed(rootPath, WalkFailure::Examine, error);
        return WalkDone;
    }

    PendingDirs pending;
    pending.PushRoot();
    std::string relative;
    std::string directory;
    directory.reserve(4096);
    DirBatch batch;
    batch.buffer.resize(64 * 1024);
    FoundEntry entry;
    OpenAncestors ancestors(fs, root);

    while (!pending.Empty()) {
        pending.PopInto(relative);
        directory.assign(rootPath).append(relative);
        DirHandle dir;
        if (const std::error_code error = ancestors.Open(relative, dir)) {
            if (!Gone(error)) handler.Failed(directory, WalkFailure::Enter, error);
            continue;
        }
        batch.filled = batch.offset = 0;
        entry.directory = dir;

        std::string_view name;
        ListStep step;
        while ((step = fs.NextName(dir, batch, name)) == ListStep::Entry) {
            if (name == "." || name == "..") continue;
            // An entry gone between the listing and the stat is nothing to hand over.
            if (const std::error_code error = fs.Stat(dir, name.data(), entry.stat)) {
                if (!Gone(error))
                    handler.Failed(std::string(directory).append(name), WalkFailure::Examine,
                                   error);
                continue;
            }
            if (entry.stat.device != rootStat.device) entry.stat.mountPoint = true;
            const bool isDirectory = entry.stat.type == EntryType::Directory;
            entry.name = name;
            entry.size = isDirectory ? 0 : entry.stat.size;
            entry.attributes = AttributesOf(entry.stat, name);

            const int answer = handler(directory, entry);
            if (answer == WalkSkipFolder) continue;
            if (answer != WalkGoOn) return WalkStopped;
            if (isDirectory && !entry.stat.mountPoint) {
                if (pending.Size() >= kMaxPendingDirs) return WalkListFull;
                pending.Push(relative, name);
            }
        }
        if (step == ListStep::Failed) handler.Failed(directory, WalkFailure::List, batch.error);
    }
    return WalkDone;
}

}  // namespace

std::uint32_t AttributesOf(const EntryStat& stat, std::string_view name) {
    std::uint32_t attributes = 0;
    if (stat.readOnly) attributes |= kAttrReadOnly;
#ifndef _WIN32
    // Where the system keeps no hidden bit, a leading dot is what hides a name.
    if (name.front() == '.') attributes |= kAttrHidden;
#else
    (void)name;
#endif
    attributes |= stat.otherAttributes;
    if (stat.type == EntryType::Directory) attributes |= kAttrDirectory;
    return attributes;
}

WalkResult WalkTree(FileSystem& fs, DirHandle root, std::string_view rootPath,
                    WalkHandler& handler) {
    try {
        return Walk(fs, root, rootPath, handler);
    } catch (const std::bad_alloc&) {
        return WalkNoMemory;
    }
}

WalkResult WalkTree(FileSystem& fs, std::string_view rootPath, WalkHandler& handler) {
    DirHandle root;
    EntryStat stat;
    try {
        if (const std::error_code error = fs.OpenRoot(std::string(rootPath), root, stat)) {
            if (!Gone(error)) handler.Failed(rootPath, WalkFailure::Enter, error);
            return WalkDone;
        }
    } catch (const std::bad_alloc&) {
        return WalkNoMemory;
    }
    OpenDir closer(fs, root);
    return WalkTree(fs, root, rootPath, handler);
}

}  // namespace sweepkin
