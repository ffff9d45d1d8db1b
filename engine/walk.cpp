// The walk itself: the order entries are handed over in, the open ancestors every
// folder is opened from, and the handler's contract. The pending folders and the
// second thread that reads them ahead live in read_ahead.{h,cpp}; the walk takes a
// folder off that stack and lists it one of three ways: from what the second thread
// read ahead, in runs whose statting both threads share, or alone.
#include "engine/walk.h"

#include <cstdlib>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/read_ahead.h"

namespace sweepkin {
namespace {

// Tests run the engine once more with the read-ahead turned off, to compare.
bool ReadAheadAllowedHere() {
    const char* off = std::getenv("SWEEPKIN_NO_READAHEAD");
    return off == nullptr || *off == '\0';
}

// The open folders on the way from the root to the folder listed last, so that the
// next folder opens relative to its nearest open ancestor: one component at a time
// going down, whatever the depth. A bounded cache of open descriptors: never more
// than kMaxOpen, the one nearest the root given up first.
class OpenAncestors {
  public:
    // The deepest are kept, so a folder opens from its parent at any depth; this only
    // bounds what a deep tree holds open.
    static constexpr std::size_t kMaxOpen = 32;

    OpenAncestors(FileSystem& fs, DirHandle root, LateCloser& closer)
        : fs_(fs), root_(root), closer_(closer) {
        open_.reserve(kMaxOpen + 1);
    }
    ~OpenAncestors() {
        for (Ancestor& ancestor : open_) closer_.Close(std::move(ancestor.dir));
    }

    OpenAncestors(const OpenAncestors&) = delete;
    OpenAncestors& operator=(const OpenAncestors&) = delete;

    // Opens `relative` (a folder path below the root, ending in kPathSeparator); the
    // ancestors keep the handle, which stays open until the next Open or Adopt.
    std::error_code Open(const std::string& relative, DirHandle& dir) {
        DropStrangers(relative);
        DirHandle base = root_;
        std::size_t from = 0;
        if (!open_.empty()) {
            base = open_.back().dir.Get();
            from = open_.back().length;
        }
        if (const std::error_code error = fs_.OpenBeneath(base, relative.c_str() + from, dir))
            return error;
        Keep(relative, OpenDir(fs_, dir));
        return {};
    }

    // Takes over `dir`, opened elsewhere for `relative`, as if Open had opened it.
    DirHandle Adopt(const std::string& relative, OpenDir dir) {
        DropStrangers(relative);
        const DirHandle handle = dir.Get();
        Keep(relative, std::move(dir));
        return handle;
    }

  private:
    struct Ancestor {
        std::size_t length;  // of its path, a prefix of path_
        OpenDir dir;
    };

    void DropStrangers(const std::string& relative) {
        while (!open_.empty() && !IsAncestor(open_.back().length, relative)) {
            closer_.Close(std::move(open_.back().dir));
            open_.pop_back();
        }
    }

    void Keep(const std::string& relative, OpenDir dir) {
        if (open_.size() == kMaxOpen) {
            closer_.Close(std::move(open_.front().dir));
            open_.erase(open_.begin());
        }
        open_.push_back({relative.size(), std::move(dir)});
        path_.assign(relative);
    }

    bool IsAncestor(std::size_t length, const std::string& relative) const {
        return length <= relative.size() && relative.compare(0, length, path_, 0, length) == 0;
    }

    FileSystem& fs_;
    DirHandle root_;
    LateCloser& closer_;
    std::vector<Ancestor> open_;
    std::string path_;  // of the deepest open folder
};

// Takes an offered run back however the walk leaves it.
struct OfferedRun {
    PendingDirs* pending;  // null: the run was not offered
    ~OfferedRun() {
        if (pending != nullptr) pending->Withdraw();
    }
};

// One walk of one tree. Each step returns false when the walk ends early, end_
// saying why.
class TreeWalk {
  public:
    TreeWalk(FileSystem& fs, DirHandle root, std::string_view rootPath, const EntryStat& rootStat,
             WalkHandler& handler, bool readAhead)
        : fs_(fs),
          rootPath_(rootPath),
          rootStat_(rootStat),
          handler_(handler),
          pending_(fs, root, rootPath, rootStat, handler, readAhead),
          ancestors_(fs, root, pending_.Closer()) {
        directory_.reserve(4096);
        ownBatch_.buffer.resize(64 * 1024);
    }

    WalkResult Run() {
        pending_.PushRoot();
        while (!pending_.Empty())
            if (!WalkNextFolder()) return end_;
        return WalkResult::Done;
    }

  private:
    bool WalkNextFolder() {
        Slot* ahead = pending_.PopInto(relative_);
        const bool readAhead = ahead != nullptr && ahead->started;
        directory_.assign(rootPath_).append(relative_);
        DirHandle dir;
        std::error_code openError;
        if (readAhead) {
            openError = ahead->openError;
            if (!openError) dir = ancestors_.Adopt(relative_, std::move(ahead->dir));
        } else {
            openError = ancestors_.Open(relative_, dir);
        }
        if (openError) {
            if (ahead != nullptr) pending_.Release(*ahead);
            if (!Gone(openError)) handler_.Failed(directory_, WalkFailure::Enter, openError);
            return true;
        }
        entry_.directory = dir;

        DirBatch* batch = &ownBatch_;
        ListStep step = ListStep::Entry;
        if (readAhead) {
            if (!HandReadAhead(*ahead)) return false;
            step = ahead->last;
            batch = &ahead->batch;
        } else {
            ownBatch_.filled = ownBatch_.offset = 0;
        }
        if (step == ListStep::Entry && pending_.Sharing() && !ListInSharedRuns(*batch, step))
            return false;
        if (step == ListStep::Entry && !ListAlone(*batch, step)) return false;
        if (step == ListStep::Failed) handler_.Failed(directory_, WalkFailure::List, batch->error);
        if (ahead != nullptr) pending_.Release(*ahead);
        return true;
    }

    // The entries the second thread listed and statted ahead of their turn, while it
    // reads their subfolders early where it may.
    bool HandReadAhead(Slot& ahead) {
        const bool early = pending_.BeginHandOver(ahead, relative_);
        for (std::size_t i = 0; i < ahead.entries.size(); ++i) {
            const Listed& listed = ahead.entries[i];
            const std::string_view name = ahead.NameOf(listed);
            if (early) pending_.HandingOver(static_cast<int>(i));
            if (!HandOver(name, StatAhead(listed, name))) return false;
        }
        if (early) pending_.EndHandOver();
        return true;
    }

    // Listed by the walk in runs, each statted by both threads from its two ends.
    bool ListInSharedRuns(DirBatch& batch, ListStep& step) {
        const DirHandle dir = entry_.directory;
        SharedRun& run = pending_.Run();
        std::string_view name;
        while (step == ListStep::Entry) {
            run.ClearNames();
            while (!run.Full() && (step = fs_.NextName(dir, batch, name)) == ListStep::Entry)
                if (name != "." && name != "..") run.Add(name);
            const bool shared = pending_.WorthOffering(run.entries.size());
            if (shared) pending_.Offer(dir);
            const OfferedRun offered{shared ? &pending_ : nullptr};
            for (std::size_t i = 0; i < run.entries.size(); ++i) {
                const std::string_view own = run.NameOf(run.entries[i]);
                const std::error_code statError = !shared || pending_.ClaimOwn(i)
                                                      ? fs_.Stat(dir, own.data(), entry_.stat)
                                                      : StatAhead(run.entries[i], own);
                if (!HandOver(own, statError)) return false;
            }
        }
        return true;
    }

    // Listed and statted by the walk alone, one entry at a time.
    bool ListAlone(DirBatch& batch, ListStep& step) {
        const DirHandle dir = entry_.directory;
        std::string_view name;
        while ((step = fs_.NextName(dir, batch, name)) == ListStep::Entry) {
            if (name == "." || name == "..") continue;
            if (!HandOver(name, fs_.Stat(dir, name.data(), entry_.stat))) return false;
        }
        return true;
    }

    // The stat of an entry statted by the second thread.
    std::error_code StatAhead(const Listed& listed, std::string_view name) {
        entry_.stat = listed.stat;
        // A second name of a file may have gone since: the link count is taken
        // again, as a walk without read-ahead would.
        if (!listed.error && entry_.stat.links > 1 && entry_.stat.type != EntryType::Directory)
            return fs_.Stat(entry_.directory, name.data(), entry_.stat);
        return listed.error;
    }

    // Hands over the entry `name` of the current folder whose stat (or its failure)
    // is in entry_.stat, and pushes it when it is a folder to enter.
    bool HandOver(std::string_view name, std::error_code statError) {
        // An entry gone between the listing and the stat is nothing to hand over.
        if (statError) {
            if (!Gone(statError))
                handler_.Failed(std::string(directory_).append(name), WalkFailure::Examine,
                                statError);
            return true;
        }
        if (!SameMount(entry_.stat, rootStat_)) entry_.stat.mountPoint = true;
        const bool isDirectory = entry_.stat.type == EntryType::Directory;
        entry_.name = name;
        entry_.size = isDirectory ? 0 : entry_.stat.size;
        entry_.attributes = AttributesOf(entry_.stat, name);

        const WalkAnswer answer = handler_(directory_, entry_);
        if (answer == WalkAnswer::SkipFolder) return true;
        if (answer != WalkAnswer::GoOn) return End(WalkResult::Stopped);
        if (isDirectory && !entry_.stat.mountPoint) {
            if (pending_.Size() >= kMaxPendingDirs) return End(WalkResult::ListFull);
            pending_.Push(relative_, name);
        }
        return true;
    }

    bool End(WalkResult result) {
        end_ = result;
        return false;
    }

    FileSystem& fs_;
    std::string_view rootPath_;
    const EntryStat& rootStat_;
    WalkHandler& handler_;
    // Declared before the ancestors, so that it outlives their late closes.
    PendingDirs pending_;
    OpenAncestors ancestors_;
    std::string relative_;   // of the folder being walked, below the root
    std::string directory_;  // its full path, as the handler sees it
    DirBatch ownBatch_;      // the walk's own listing buffer
    FoundEntry entry_;
    WalkResult end_ = WalkResult::Done;
};

WalkResult Walk(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler,
                bool readAhead) {
    // A mount point is a stranger's root even where the system cannot flag it.
    EntryStat rootStat;
    if (const std::error_code error = fs.Stat(root, ".", rootStat)) {
        handler.Failed(rootPath, WalkFailure::Examine, error);
        return WalkResult::Done;
    }
    TreeWalk walk(fs, root, rootPath, rootStat, handler, readAhead);
    return walk.Run();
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

WalkResult WalkTree(FileSystem& fs, DirHandle root, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead) {
    const bool ahead =
        readAhead == ReadAhead::Allowed && fs.UsableFromTwoThreads() && ReadAheadAllowedHere();
    try {
        return Walk(fs, root, rootPath, handler, ahead);
    } catch (const std::bad_alloc&) {
        return WalkResult::NoMemory;
    }
}

WalkResult WalkTree(FileSystem& fs, std::string_view rootPath, WalkHandler& handler,
                    ReadAhead readAhead) {
    DirHandle root;
    EntryStat stat;
    try {
        if (const std::error_code error = fs.OpenRoot(std::string(rootPath), root, stat)) {
            if (!Gone(error)) handler.Failed(rootPath, WalkFailure::Enter, error);
            return WalkResult::Done;
        }
    } catch (const std::bad_alloc&) {
        return WalkResult::NoMemory;
    }
    OpenDir closer(fs, root);
    return WalkTree(fs, root, rootPath, handler, readAhead);
}

}  // namespace sweepkin
