#include "engine/walk.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace sweepkin {
namespace {

using testing::TempTree;

struct Call {
    std::string directory;
    std::string name;
    EntryType type;
    bool mountPoint;
    bool operator==(const Call&) const = default;
};

class Recorder final : public WalkHandler {
  public:
    std::vector<Call> calls;
    std::function<WalkAnswer(const Call&)> answer = [](const Call&) { return WalkAnswer::GoOn; };

    WalkAnswer operator()(std::string_view directory, const FoundEntry& entry) override {
        calls.push_back({std::string(directory), std::string(entry.name), entry.stat.type,
                         entry.stat.mountPoint});
        return answer(calls.back());
    }
    void Failed(std::string_view path, WalkFailure what, std::error_code cause) override {
        failures.push_back({std::string(path), what, cause});
    }

    struct Failure {
        std::string path;
        WalkFailure what;
        std::error_code cause;
    };
    std::vector<Failure> failures;

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Call& c : calls) paths.push_back(c.directory + c.name);
        return paths;
    }
};

// The file system's own listing order, which the walk follows.
std::vector<std::string> ListingOrder(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return names;
}

WalkResult Walk(const std::string& root, Recorder& recorder) {
    return WalkTree(SystemFileSystem(), root + "/", recorder);
}

TEST(WalkTree, HandsEveryEntryDepthFirstWithSubfoldersInReverseListingOrder) {
    TempTree tree;
    tree.Dir("r/D1");
    tree.Dir("r/D2");
    tree.File("r/A");
    tree.File("r/B");
    tree.File("r/D1/X");
    tree.File("r/D2/Y");
    tree.File("r/.hidden");

    Recorder recorder;
    ASSERT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Done);

    // Expected: the root's entries in listing order, then each subfolder's, the one
    // listed last first.
    const std::string root = tree.Path("r") + "/";
    std::vector<std::string> expected, subfolders;
    for (const std::string& name : ListingOrder(tree.Path("r"))) {
        expected.push_back(root + name);
        if (name[0] == 'D') subfolders.insert(subfolders.begin(), name);
    }
    for (const std::string& sub : subfolders)
        expected.push_back(root + sub + "/" + (sub == "D1" ? "X" : "Y"));
    EXPECT_EQ(recorder.Paths(), expected);
    EXPECT_EQ(recorder.calls.size(), 7u);
}

TEST(WalkTree, EmptyOrMissingRootGivesNoCalls) {
    TempTree tree;
    tree.Dir("empty");
    for (const char* root : {"empty", "missing"}) {
        Recorder recorder;
        EXPECT_EQ(Walk(tree.Path(root), recorder), WalkResult::Done) << root;
        EXPECT_TRUE(recorder.calls.empty()) << root;
    }
}

TEST(WalkTree, StopFromHandlerStopsAtOnce) {
    TempTree tree;
    tree.Dir("r/sub");
    tree.File("r/sub/inside");
    for (int i = 0; i < 5; ++i) tree.File("r/f" + std::to_string(i));
    const std::vector<std::string> order = ListingOrder(tree.Path("r"));

    for (std::size_t stopAt = 0; stopAt < order.size(); ++stopAt) {
        Recorder recorder;
        recorder.answer = [&](const Call& c) {
            return c.name == order[stopAt] ? WalkAnswer::Stop : WalkAnswer::GoOn;
        };
        EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Stopped);
        // Nothing after the stopping entry, and the stopping folder is never walked.
        ASSERT_EQ(recorder.calls.size(), stopAt + 1);
        EXPECT_EQ(recorder.calls.back().name, order[stopAt]);
    }
}

TEST(WalkTree, SkippedFolderIsHandedButNothingBeneathItIsOpened) {
    TempTree tree;
    tree.File("r/kept/inside");
    tree.File("r/kept/deeper/more");
    tree.File("r/other/seen");

    Recorder recorder;
    recorder.answer = [](const Call& c) {
        return c.name == "kept" ? WalkAnswer::SkipFolder : WalkAnswer::GoOn;
    };
    EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Done);

    const std::string root = tree.Path("r") + "/";
    std::vector<std::string> paths = recorder.Paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{root + "kept", root + "other", root + "other/seen"}));
    EXPECT_TRUE(recorder.failures.empty());
}

TEST(WalkTree, FullPendingListEndsTheWalkAfterHandingTheSubfolderThatDidNotFit) {
    TempTree tree;
    for (int i = 0; i < kMaxPendingDirs + 1; ++i) tree.File("r/d" + std::to_string(i) + "/f");
    tree.File("r/zz-file");

    Recorder recorder;
    EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::ListFull);
    int subfolders = 0;
    for (const Call& c : recorder.calls) {
        EXPECT_EQ(c.directory, tree.Path("r") + "/") << "no folder was walked";
        subfolders += c.type == EntryType::Directory;
    }
    EXPECT_EQ(subfolders, kMaxPendingDirs + 1);
    EXPECT_EQ(recorder.calls.back().type, EntryType::Directory);
}

TEST(WalkTree, WalksMaxPendingSubfoldersCompletely) {
    TempTree tree;
    for (int i = 0; i < kMaxPendingDirs; ++i) tree.File("r/d" + std::to_string(i) + "/f");
    Recorder recorder;
    EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Done);
    EXPECT_EQ(recorder.calls.size(), 2u * kMaxPendingDirs);
}

TEST(WalkTree, NeverFollowsSymbolicLinks) {
    TempTree tree;
    tree.File("outside/dir/secret");
    tree.File("outside/file");
    tree.Dir("r");
    tree.Link("r/to-dir", tree.Path("outside/dir"));
    tree.Link("r/to-file", tree.Path("outside/file"));
    tree.Link("r/dangling", tree.Path("nowhere"));

    Recorder recorder;
    EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Done);
    ASSERT_EQ(recorder.calls.size(), 3u);
    for (const Call& c : recorder.calls) EXPECT_EQ(c.type, EntryType::Symlink) << c.name;
}

TEST(WalkTree, HandsSpecialFilesWithTheirType) {
    TempTree tree;
    tree.Dir("r");
    tree.Fifo("r/pipe");
    Recorder recorder;
    EXPECT_EQ(Walk(tree.Path("r"), recorder), WalkResult::Done);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].type, EntryType::Special);
}

TEST(WalkTree, HandsButNeverEntersAnotherFileSystem) {
    TempTree tree;
    tree.Dir("r/mnt");
    if (::mount("sweepkin-test", tree.Path("r/mnt").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting is not permitted here";
    tree.File("r/mnt/inside.tmp");
    Recorder recorder;
    const WalkResult result = Walk(tree.Path("r"), recorder);
    ::umount2(tree.Path("r/mnt").c_str(), MNT_DETACH);

    EXPECT_EQ(result, WalkResult::Done);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].name, "mnt");
    EXPECT_TRUE(recorder.calls[0].mountPoint);
}

}  // namespace
}  // namespace sweepkin
