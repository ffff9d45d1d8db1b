// The walk's read-ahead: the same entries in the same order as a walk without it,
// whether or not the handler lets it read subfolders early, a prompt and clean
// stop, nothing read beneath a folder the handler refuses to it, and no way out of
// the root for a folder swapped after it was read ahead. With SWEEPKIN_NO_READAHEAD
// set both sides walk alone and the tests still hold.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/walk.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::TempTree;

// What a handler sees of an entry, with the path relative to the walk's root.
struct Seen {
    std::string path;
    EntryType type;
    bool mountPoint;
    std::int64_t size;
    std::uint64_t links;
    std::uint32_t attributes;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.path << " type " << static_cast<int>(seen.type) << " links " << seen.links;
}

class Recorder final : public WalkHandler {
  public:
    explicit Recorder(std::string root) : root_(std::move(root)) {}

    std::vector<Seen> seen;
    std::vector<std::string> failures;
    // Called after the entry is recorded; its answer is the handler's.
    std::function<WalkAnswer(std::string_view directory, const FoundEntry&)> then =
        [](std::string_view, const FoundEntry&) { return WalkAnswer::GoOn; };
    // Which folders the read-ahead may read before their turn; none when unset.
    std::function<bool(std::string_view name)> early;

    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override {
        seen.push_back({std::string(directory.substr(root_.size())).append(entry.name),
                        entry.stat.type, entry.stat.mountPoint, entry.size, entry.stat.links,
                        entry.attributes});
        return then(directory, entry);
    }
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override {
        failures.push_back(std::string(path.substr(root_.size())) + " " +
                           std::to_string(static_cast<int>(what)) + " " + cause.message());
    }
    bool MayReadAhead(std::string_view directory, std::string_view name,
                      const EntryStat& stat) const override {
        EXPECT_EQ(stat.type, EntryType::Directory) << directory << name;
        return early && early(name);
    }

  private:
    std::string root_;
};

// A tree of a few hundred folders and a few thousand entries of every kind, the
// same for the same seed: deep chains, a folder larger than a folder read ahead
// may hold and larger than a run of entries both threads stat, empty folders, links, pipes,
// read-only files, files with two names in two folders, and a folder that cannot be entered.
void MakeTree(TempTree& tree, const std::string& top, std::uint32_t seed) {
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    std::vector<std::string> dirs{top};
    for (int i = 0; i < 300; ++i) {
        const std::string parent = dirs[next(static_cast<std::uint32_t>(dirs.size()))];
        dirs.push_back(parent + "/d" + std::to_string(i));
        tree.Dir(dirs.back());
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string& dir = dirs[next(static_cast<std::uint32_t>(dirs.size()))];
        const std::string name = dir + "/f" + std::to_string(i) + (i % 7 == 0 ? ".tmp" : "");
        switch (next(20)) {
            case 0:
                tree.Link(name, "../elsewhere");
                break;
            case 1:
                tree.Fifo(name);
                break;
            case 2:
                tree.File(name, i, 0444);
                break;
            default:
                tree.File(name, i);
                break;
        }
    }
    for (int i = 0; i < 1500; ++i) tree.File(top + "/d7/big/e" + std::to_string(i) + ".tmp", 3);
    for (int i = 0; i < 40; ++i) {
        const std::string a = tree.File(top + "/d3/pair" + std::to_string(i) + ".tmp", 5);
        const std::string b = tree.Path(dirs[next(static_cast<std::uint32_t>(dirs.size()))] +
                                        "/second" + std::to_string(i) + ".tmp");
        ASSERT_EQ(::link(a.c_str(), b.c_str()), 0) << b;
    }
    tree.File(top + "/d11/closed/inside");
    ::chmod(tree.Path(top + "/d11/closed").c_str(), 0);
}

// Folders the read-ahead may read early.
bool AnyFolder(std::string_view) {
    return true;
}

std::tuple<WalkResult, std::vector<Seen>, std::vector<std::string>> WalkOnce(
    const std::string& root, ReadAhead readAhead,
    const std::function<WalkAnswer(std::string_view, const FoundEntry&)>& then = {},
    const std::function<bool(std::string_view)>& early = {}, FileSystem& fs = SystemFileSystem()) {
    Recorder recorder(root);
    if (then) recorder.then = then;
    recorder.early = early;
    const WalkResult result = WalkTree(fs, root, recorder, readAhead);
    return {result, recorder.seen, recorder.failures};
}

int Count(const char* folder) {
    int count = 0;
    if (DIR* d = ::opendir(folder)) {
        while (::readdir(d) != nullptr) ++count;
        ::closedir(d);
    }
    return count;
}

TEST(ReadAhead, HandsTheSameEntriesInTheSameOrderAsAWalkWithout) {
    TempTree tree;
    MakeTree(tree, "r", 7);
    const std::string root = tree.Path("r") + "/";
    const auto alone = WalkOnce(root, ReadAhead::Off);
    ASSERT_GT(std::get<1>(alone).size(), 3500u);
    // As root the closed folder opens anyway; otherwise it is one failure.
    EXPECT_LE(std::get<2>(alone).size(), 1u);
    for (int round = 0; round < 6; ++round)
        EXPECT_EQ(WalkOnce(root, ReadAhead::Allowed, {}, round % 2 ? AnyFolder : nullptr), alone)
            << "round " << round;
    ::chmod(tree.Path("r/d11/closed").c_str(), 0755);
}

TEST(ReadAhead, RemovingAsItGoesLeavesTheSameResult) {
    // The handler removes every *.tmp file as it is handed over. A file's second
    // name, read ahead before its first name went, is handed with the link count a
    // walk without read-ahead sees.
    const auto removeTmp = [](std::string_view, const FoundEntry& entry) {
        if (entry.stat.type == EntryType::File && entry.name.ends_with(".tmp"))
            SystemFileSystem().RemoveFile(entry.directory, entry.name.data(), entry.stat,
                                          IfReadOnly::Remove);
        return WalkAnswer::GoOn;
    };
    TempTree alone, ahead, early;
    MakeTree(alone, "r", 11);
    MakeTree(ahead, "r", 11);
    MakeTree(early, "r", 11);
    const auto withoutReadAhead = WalkOnce(alone.Path("r") + "/", ReadAhead::Off, removeTmp);
    const auto withReadAhead = WalkOnce(ahead.Path("r") + "/", ReadAhead::Allowed, removeTmp);
    EXPECT_EQ(withReadAhead, withoutReadAhead);
    EXPECT_EQ(WalkOnce(early.Path("r") + "/", ReadAhead::Allowed, removeTmp, AnyFolder),
              withoutReadAhead);
    // Of each pair of names, the one handed over second was handed with one link.
    int lastNames = 0;
    for (const Seen& seen : std::get<1>(withoutReadAhead))
        lastNames += (seen.path.find("pair") != std::string::npos ||
                      seen.path.find("second") != std::string::npos) &&
                     seen.links == 1;
    EXPECT_EQ(lastNames, 40);
    for (TempTree* tree : {&alone, &ahead, &early})
        ::chmod(tree->Path("r/d11/closed").c_str(), 0755);
}

TEST(ReadAhead, StopEndsTheWalkAtOnceAndLeavesNoThreadOrDescriptor) {
    TempTree tree;
    MakeTree(tree, "r", 3);
    const std::string root = tree.Path("r") + "/";
    const auto alone = std::get<1>(WalkOnce(root, ReadAhead::Off));
    // One walk with the read-ahead before counting: ThreadSanitizer's runtime starts a
    // thread of its own at the first thread a process makes, and keeps it.
    WalkOnce(root, ReadAhead::Allowed);
    const int threads = Count("/proc/self/task");
    const int descriptors = Count("/proc/self/fd");
    // Also in the large folder: in its part read ahead, in its first and second run
    // of entries statted from both ends.
    std::size_t big = 0;
    while (big < alone.size() && alone[big].path.find("d7/big/") == std::string::npos) ++big;
    ASSERT_LT(big + 1400, alone.size());
    for (const std::size_t stopAt :
         {std::size_t{0}, std::size_t{1}, std::size_t{57}, std::size_t{400}, std::size_t{1500},
          big + 100, big + 300, big + 1000, big + 1400, alone.size() - 1}) {
        std::size_t handed = 0;
        const auto [result, seen, failures] = WalkOnce(
            root, ReadAhead::Allowed,
            [&](std::string_view, const FoundEntry&) {
                return handed++ == stopAt ? WalkAnswer::Stop : WalkAnswer::GoOn;
            },
            stopAt % 2 ? AnyFolder : nullptr);
        EXPECT_EQ(result, WalkResult::Stopped) << stopAt;
        ASSERT_EQ(seen.size(), stopAt + 1);
        EXPECT_TRUE(std::equal(seen.begin(), seen.end(), alone.begin())) << stopAt;
        EXPECT_EQ(Count("/proc/self/task"), threads) << "the read-ahead thread outlived the walk";
        EXPECT_EQ(Count("/proc/self/fd"), descriptors) << "a descriptor outlived the walk";
    }
    ::chmod(tree.Path("r/d11/closed").c_str(), 0755);
}

TEST(ReadAhead, DescriptorsStayBoundedAtAnyDepthAndNoneOutliveTheWalk) {
    // A chain far deeper than the ancestors the walk keeps open, with a side folder at
    // every level for the second thread to read ahead. Every handle the walk, its
    // ancestors, the slots and the late closes hand on is closed exactly once.
    TempTree tree;
    std::string level = "r";
    constexpr int kDepth = 100;
    for (int i = 0; i < kDepth; ++i) {
        tree.File(level + "/f");
        tree.File(level + "/s/g");
        level += "/d";
    }
    const std::string root = tree.Path("r") + "/";
    const int before = Count("/proc/self/fd");
    // Open ancestors (32), slots read ahead (128), late closes queued (64), and a few.
    for (const auto& [readAhead, most] :
         {std::pair{ReadAhead::Off, 32 + 4}, std::pair{ReadAhead::Allowed, 32 + 128 + 64 + 4}}) {
        int held = 0;
        const auto [result, seen, failures] = WalkOnce(
            root, readAhead,
            [&](std::string_view, const FoundEntry&) {
                held = std::max(held, Count("/proc/self/fd") - before);
                return WalkAnswer::GoOn;
            },
            AnyFolder);
        EXPECT_EQ(result, WalkResult::Done);
        EXPECT_EQ(seen.size(), std::size_t{kDepth} * 4 - 1);
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_LE(held, most) << static_cast<int>(readAhead);
        EXPECT_EQ(Count("/proc/self/fd"), before) << static_cast<int>(readAhead);
    }
}

// Records every folder opened beneath the root, on either thread.
class OpenRecorder final : public testing::ForwardingFileSystem {
  public:
    std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            opened_.emplace_back(relative);
        }
        return ForwardingFileSystem::OpenBeneath(root, relative, dir);
    }
    // How many folders were opened whose path holds `part`.
    int Opened(std::string_view part) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(
            std::count_if(opened_.begin(), opened_.end(),
                          [&](const auto& path) { return path.find(part) != std::string::npos; }));
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> opened_;
};

TEST(ReadAhead, ReadsEarlyOnlyWhatTheHandlerAllowsAndNeverHandsOverWhatItSkips) {
    // Folders read ahead whose entries each take the handler a while, each holding a
    // folder the handler lets the read-ahead read early and then skips all the same
    // ("odd"), one it skips and refuses to it ("kept", as a keep pattern does) and
    // one it enters ("sub"), which holds the same again, read early below a folder
    // read early.
    TempTree tree;
    for (int i = 0; i < 8; ++i) {
        const std::string folder = "r/p" + std::to_string(i);
        for (int f = 0; f < 6; ++f) tree.File(folder + "/f" + std::to_string(f));
        for (const std::string& at : {folder, folder + "/sub"}) {
            tree.File(at + "/odd/inside");
            tree.File(at + "/kept/inside");
        }
        tree.File(folder + "/sub/s/below");
    }
    const std::string root = tree.Path("r") + "/";
    const auto skip = [&root](std::string_view directory, const FoundEntry& entry) {
        // Whatever the listing order, the read-ahead has time for the later entries.
        if (directory.size() == root.size() + 3 || directory.ends_with("/sub/"))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (entry.name == "odd" || entry.name == "kept") return WalkAnswer::SkipFolder;
        return WalkAnswer::GoOn;
    };
    const auto notKept = [](std::string_view name) { return name != "kept"; };
    const auto alone = WalkOnce(root, ReadAhead::Off, skip);
    OpenRecorder fs;
    const auto early = WalkOnce(root, ReadAhead::Allowed, skip, notKept, fs);
    EXPECT_EQ(early, alone);
    for (const Seen& seen : std::get<1>(early))
        EXPECT_EQ(seen.path.find("inside"), std::string::npos);
    EXPECT_EQ(fs.Opened("kept"), 0);
    const char* off = std::getenv("SWEEPKIN_NO_READAHEAD");
    if (off == nullptr || *off == '\0') {
        // The walk alone never opens a folder the handler skipped: these were read
        // early, some below a folder read early.
        EXPECT_GT(fs.Opened("odd"), 0);
        EXPECT_GT(fs.Opened("sub/odd"), 0);
    }
}

// Whether this process holds a descriptor open on `path`.
bool HoldsOpen(const std::string& path) {
    DIR* d = ::opendir("/proc/self/fd");
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path)
            found = true;
    }
    ::closedir(d);
    return found;
}

TEST(ReadAhead, FolderSwappedForALinkAfterItWasReadAheadLeadsNowhere) {
    TempTree tree;
    tree.File("outside/secret");
    tree.File("outside/deeper/secret2");
    for (int i = 0; i < 6; ++i) {
        tree.File("r/dir" + std::to_string(i) + "/inside");
        tree.File("r/dir" + std::to_string(i) + "/sub/below");
        tree.File("r/file" + std::to_string(i));
    }
    const std::string root = tree.Path("r") + "/";
    std::string victim;
    bool swapped = false;
    bool readAhead = false;
    const auto [result, seen, failures] =
        WalkOnce(root, ReadAhead::Allowed, [&](std::string_view directory, const FoundEntry& e) {
            if (directory != root || swapped) return WalkAnswer::GoOn;
            if (e.stat.type == EntryType::Directory) {
                victim = std::string(e.name);  // pushed once this answer is given
                return WalkAnswer::GoOn;
            }
            if (victim.empty()) return WalkAnswer::GoOn;
            // The folder pushed last is read ahead first: wait until it is open.
            const std::string path = root + victim;
            for (int i = 0; i < 2000 && !(readAhead = HoldsOpen(path)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::rename(path.c_str(), (path + ".moved").c_str());
            ::symlink(tree.Path("outside").c_str(), path.c_str());
            swapped = true;
            return WalkAnswer::GoOn;
        });
    EXPECT_EQ(result, WalkResult::Done);
    ASSERT_TRUE(swapped);
    const char* off = std::getenv("SWEEPKIN_NO_READAHEAD");
    if (off == nullptr || *off == '\0') {
        EXPECT_TRUE(readAhead) << "the swap came too early";
    }
    for (const Seen& s : seen) EXPECT_EQ(s.path.find("secret"), std::string::npos) << s.path;
    EXPECT_TRUE(tree.Exists("outside/secret"));
}

}  // namespace
}  // namespace sweepkin
