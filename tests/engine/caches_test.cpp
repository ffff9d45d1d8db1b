// Cached files: which entries of which caches go at which age, each whole, and that
// nothing outside the caches goes with them.
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/caches.h"
#include "engine/cleanup.h"
#include "engine/summary.h"
#include "tests/engine/plans.h"
#include "tests/engine/recording_display.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_tree.h"
#include "tests/support/user_process.h"

namespace sweepkin {
namespace {

using testing::RecordingDisplay;
using testing::TempTree;
using testing::User;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::string Chunk(std::string_view type, std::string_view data) {
    std::string chunk;
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>(size >> shift));
    chunk.append(type).append(data).append(4, '\0');  // the CRC is not read
    return chunk;
}

// A thumbnail as the freedesktop rules have it: its original's URI in a tEXt chunk.
std::string Thumbnail(std::string_view uri) {
    std::string text("Thumb::URI");
    text.push_back('\0');
    text.append(uri);
    return std::string(kPngSignature) + Chunk("IHDR", std::string(13, '\1')) + Chunk("tEXt", text) +
           Chunk("IDAT", "pixels") + Chunk("IEND", "");
}

TEST(CacheFormats, ThumbnailNamesItsOriginalBeforeItsImageData) {
    EXPECT_EQ(ThumbnailUri(Thumbnail("file:///home/a/b.png")), "file:///home/a/b.png");
    const std::string late = std::string(kPngSignature) + Chunk("IDAT", "x") +
                             Chunk("tEXt", std::string("Thumb::URI\0file:///a", 20));
    EXPECT_EQ(ThumbnailUri(late), "");
    EXPECT_EQ(ThumbnailUri("GIF89a"), "");
    // A chunk whose length runs past the end is no URI.
    std::string cut =
        std::string(kPngSignature) + Chunk("tEXt", std::string("Thumb::URI\0file:///a", 20));
    cut.resize(cut.size() - 5);
    EXPECT_EQ(ThumbnailUri(cut), "");
}

TEST(CacheFormats, OnlyLocalFileUrisNameAPath) {
    struct Case {
        std::string_view uri;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///home/a/b%20c.png", "/home/a/b c.png"},
        {"FILE:///x", "/x"},
        {"file://localhost/x", "/x"},
        {"file:///a%3Fb", "/a?b"},
        {"file://server/x", std::nullopt},
        {"sftp://host/x", std::nullopt},
        {"trash:///x", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:///a%4", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a?query", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalPathOfUri(c.uri), c.path) << c.uri;
}

TEST(CacheFormats, PacmanArchivesNameTheirPackage) {
    EXPECT_EQ(PacmanPackageOf("linux-6.1.1.arch1-1-x86_64.pkg.tar.zst"), "linux-6.1.1.arch1-1");
    EXPECT_EQ(PacmanPackageOf("lib32-glibc-2.38-7-x86_64.pkg.tar.zst.sig"), "lib32-glibc-2.38-7");
    EXPECT_EQ(PacmanPackageOf("a-1-1-any.pkg.tar.xz"), "a-1-1");
    EXPECT_EQ(PacmanPackageOf("readme.txt"), "");
    EXPECT_EQ(PacmanPackageOf("x86_64.pkg.tar.zst"), "");
    EXPECT_EQ(PacmanPackageOf("1-x86_64.pkg.tar.zst"), "");
}

TEST(CacheFormats, TagIsValidOnlyWithItsSignature) {
    EXPECT_TRUE(IsValidCacheTag("Signature: 8a477f597d28d172789f06886806bc55\n# made by x\n"));
    EXPECT_TRUE(IsValidCacheTag("Signature: 8a477f597d28d172789f06886806bc55"));
    EXPECT_FALSE(IsValidCacheTag("Signature: 8a477f597d28d172789f06886806bc5"));
    EXPECT_FALSE(IsValidCacheTag("signature: 8a477f597d28d172789f06886806bc55"));
    EXPECT_FALSE(IsValidCacheTag(" Signature: 8a477f597d28d172789f06886806bc55"));
}

// A file system on which an entry's change time is its modification time, so that a
// test can make an entry old by setting that alone (the system sets the change time
// to now on every change).
class AgedFileSystem final : public testing::ForwardingFileSystem {
  public:
    std::error_code Stat(DirHandle d, const char* n, EntryStat& s) override {
        const std::error_code error = fs_.Stat(d, n, s);
        s.changed = s.modified;
        return error;
    }
};

const std::time_t kLongAgo = std::time(nullptr) - 30 * 24 * 60 * 60;

int SetOld(const char* path, const struct stat*, int, struct FTW*) {
    const timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
    ::utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
    return 0;
}

class CacheRun : public ::testing::Test {
  protected:
    CacheRun() {
        home = tree.Dir("drive/home");
        tree.SetEnv("HOME", home);
        tree.SetEnv("XDG_CACHE_HOME", home + "/.cache");
        tree.SetEnv("XDG_DATA_HOME", home + "/.local/share");
        tree.UnsetEnv("TEMP");
        values.drive = tree.Path("drive");
        values.cleanDefault = true;
        values.aggressiveness = 1;
        values.report = ReportMode::Disabled;
    }

    // Makes everything at and beneath `relative` (of the drive) a month old.
    void Age(const std::string& relative) {
        ::nftw(tree.Path("drive/" + relative).c_str(), SetOld, 16, FTW_PHYS | FTW_DEPTH);
    }

    std::string File(const std::string& relative, long long size = 100) {
        return tree.File("drive/" + relative, size);
    }
    bool Exists(const std::string& relative) const { return tree.Exists("drive/" + relative); }

    RunOutcome Run() {
        cancel.Reset();
        return RunCleanup(FixedOptions(values), display, cancel, report, fs);
    }

    TempTree tree;
    std::string home;
    OptionValues values;
    RecordingDisplay display;
    RunReport report;
    CancelToken cancel;
    AgedFileSystem fs;
};

// A home with each kind of cache, old and fresh entries in each, and things beside
// them that are no caches at all.
class CachedHome : public CacheRun {
  protected:
    CachedHome() {
        // The user's cache folder: whole top-level entries of each application.
        File("home/.cache/pip/http-v2/a/b/c", 4000);
        File("home/.cache/pip/wheels/old.whl", 3000);
        Age("home/.cache/pip");
        File("home/.cache/pip/selfcheck/fresh.json", 10);
        File("home/.cache/old-top-file", 500);
        Age("home/.cache/old-top-file");
        // An application folder with an old entry and a fresh one that a program locks.
        File("home/.cache/locked-app/old/data", 700);
        Age("home/.cache/locked-app/old");
        locked = File("home/.cache/locked-app/index", 1);
        // An old entry with one part kept by the keep list stays whole.
        File("home/.cache/kept-app/entry/keep.me", 10);
        File("home/.cache/kept-app/entry/other", 10);
        Age("home/.cache/kept-app");
        values.keep = {tree.Path("drive/home/.cache/kept-app/entry/keep.me")};
        // Thumbnails: of a gone original (fresh), of a present one (fresh and old),
        // and a failure record.
        File("pictures/here.jpg", 10);
        Write("home/.cache/thumbnails/normal/gone.png",
              Thumbnail("file://" + tree.Path("drive/pictures/gone%20away.jpg")));
        Write("home/.cache/thumbnails/normal/here.png",
              Thumbnail("file://" + tree.Path("drive/pictures/here.jpg")));
        Write("home/.cache/thumbnails/large/here-old.png",
              Thumbnail("file://" + tree.Path("drive/pictures/here.jpg")));
        Age("home/.cache/thumbnails/large/here-old.png");
        File("home/.cache/thumbnails/fail/gnome-thumbnail-factory/x.png", 50);
        Age("home/.cache/thumbnails/fail");
        // npm's content cache, one entry as a whole.
        File("home/.npm/_cacache/content-v2/sha512/ab/cd", 6000);
        File("home/.npm/_cacache/index-v5/12/34", 200);
        Age("home/.npm/_cacache");
        File("home/.npm/_logs/debug.log", 20);
        Age("home/.npm/_logs");
        // Build trees tagged as caches: a real tag and a forged one.
        File("project/target/debug/app", 9000);
        Age("project/target/debug");
        File("project/target/release/app", 9000);
        Write("project/target/CACHEDIR.TAG", std::string(kCacheTagSignature) + "\n");
        Age("project/target/CACHEDIR.TAG");
        File("project/forged/old/app", 9000);
        Write("project/forged/CACHEDIR.TAG", "Signature: not the one\n");
        Age("project/forged");
        // No caches, however old.
        File("home/documents/old-report.txt", 100);
        File("home/.config/app/settings.ini", 100);
        File("home/.local/share/app/db", 100);
        Age("home/documents");
        Age("home/.config");
        Age("home/.local");
    }

    void Write(const std::string& relative, const std::string& content) {
        File(relative, 0);
        std::ofstream(tree.Path("drive/" + relative), std::ios::binary) << content;
    }

    // Which entries stay after a run at the default cache age.
    struct Expected {
        const char* path;
        bool stays;
    };
    static constexpr Expected kAfterRun[] = {
        {"home/.cache/pip/http-v2", false},
        {"home/.cache/pip/wheels", false},
        {"home/.cache/pip/selfcheck/fresh.json", true},
        {"home/.cache/pip", true},
        {"home/.cache/old-top-file", false},
        {"home/.cache/locked-app/old/data", true},
        {"home/.cache/locked-app/index", true},
        {"home/.cache/kept-app/entry/keep.me", true},
        {"home/.cache/kept-app/entry/other", true},
        {"home/.cache/thumbnails/normal/gone.png", false},
        {"home/.cache/thumbnails/normal/here.png", true},
        {"home/.cache/thumbnails/large/here-old.png", false},
        {"home/.cache/thumbnails/fail/gnome-thumbnail-factory", false},
        {"home/.cache/thumbnails/fail", true},
        {"home/.npm/_cacache", false},
        {"home/.npm/_logs/debug.log", true},
        {"project/target/debug", false},
        {"project/target/release/app", true},
        {"project/target/CACHEDIR.TAG", true},
        {"project/forged/old/app", true},
        {"project/forged/CACHEDIR.TAG", true},
        {"pictures/here.jpg", true},
        {"home/documents/old-report.txt", true},
        {"home/.config/app/settings.ini", true},
        {"home/.local/share/app/db", true},
    };

    std::string locked;
};

TEST_F(CachedHome, EachCacheLosesItsOldEntriesWholeAndNothingElseGoes) {
    User user;
    ASSERT_TRUE(user.Start([this] {
        const int fd = ::open(locked.c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    }));
    EXPECT_EQ(Run(), RunOutcome::Finished);
    for (const Expected& entry : kAfterRun)
        EXPECT_EQ(Exists(entry.path), entry.stays) << entry.path;
    EXPECT_EQ(report.cached.inUse, 1) << "the locked application's folder";
    EXPECT_EQ(report.cached.held, 1) << "the entry with a kept part";
    // pip, the cache folder's top, thumbnails, npm, the tagged build tree.
    EXPECT_EQ(report.cached.locations.size(), 5u);
    // Both thumbnails that went, and the files of the entries that went.
    EXPECT_EQ(report.cached.bytes,
              4000 + 3000 + 500 + 6000 + 200 + 9000 + 50 +
                  static_cast<std::int64_t>(
                      Thumbnail("file://" + tree.Path("drive/pictures/gone%20away.jpg")).size() +
                      Thumbnail("file://" + tree.Path("drive/pictures/here.jpg")).size()));
    EXPECT_NE(display.instructions.find("Cached files: "), std::string::npos)
        << display.instructions;
}

TEST_F(CachedHome, ListingRunListsWhatARemovingRunTakesAndTouchesNothing) {
    values.aggressiveness = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    for (const Expected& entry : kAfterRun) EXPECT_TRUE(Exists(entry.path)) << entry.path;
    const CachedFiles listed = report.cached;
    values.aggressiveness = 1;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(listed.bytes, report.cached.bytes);
    EXPECT_EQ(listed.locations, report.cached.locations);
}

// A listing's cached files applied later, as the review window and --apply do.
class CachedPlanRun : public CachedHome {
  protected:
    std::vector<PlannedEntry> Listing() {
        values.aggressiveness = 0;
        ListingRecorder recorder;
        cancel.Reset();
        EXPECT_EQ(RunCleanup(FixedOptions(values), recorder, cancel, report, fs),
                  RunOutcome::Finished);
        return recorder.listed;
    }
    RunOutcome Apply(std::vector<PlannedEntry> plan) {
        values.aggressiveness = 1;
        VectorPlan source(std::move(plan));
        cancel.Reset();
        return ApplyPlan(FixedOptions(values), source, display, cancel, report, fs);
    }
    bool Locks(User& user) {
        return user.Start([this] {
            const int fd = ::open(locked.c_str(), O_RDONLY);
            return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        });
    }
};

TEST_F(CachedPlanRun, AppliedListingTakesWhatARemovingRunTakes) {
    User user;
    ASSERT_TRUE(Locks(user));
    std::vector<PlannedEntry> plan = Listing();
    const CachedFiles listed = report.cached;
    ASSERT_FALSE(plan.empty());
    EXPECT_EQ(Apply(std::move(plan)), RunOutcome::Finished);
    for (const Expected& entry : kAfterRun)
        EXPECT_EQ(Exists(entry.path), entry.stays) << entry.path;
    EXPECT_EQ(report.cached.bytes, listed.bytes);
    EXPECT_EQ(report.cached.locations, listed.locations);
    EXPECT_EQ(report.plan.changed + report.plan.gone + report.plan.notSelected, 0);
}

TEST_F(CachedPlanRun, EntryThatChangedOrIsNoCacheStaysWhole) {
    User user;
    ASSERT_TRUE(Locks(user));
    std::vector<PlannedEntry> plan = Listing();
    // Since the listing: a file more in one entry, a tag gone from a build tree.
    File("home/.cache/pip/http-v2/new", 10);
    Age("home/.cache/pip/http-v2");
    ASSERT_EQ(::unlink(tree.Path("drive/project/target/CACHEDIR.TAG").c_str()), 0);
    // Forged lines: a document in a "location" that is no cache, a line outside its
    // location, and a line naming an entry of a real cache by another's identity.
    const std::string documents = tree.Path("drive/home/documents/");
    struct stat st {};
    ASSERT_EQ(::lstat((documents + "old-report.txt").c_str(), &st), 0);
    plan.push_back(
        {documents + "old-report.txt", 100, st.st_dev, st.st_ino, st.st_mtime, documents});
    plan.push_back({tree.Path("drive/home/.config/app/settings.ini"), 100, st.st_dev, st.st_ino,
                    st.st_mtime, tree.Path("drive/home/.cache/pip/")});
    File("home/.cache/other-app/fresh", 10);
    plan.push_back({tree.Path("drive/home/.cache/other-app/fresh"), 10, st.st_dev, st.st_ino,
                    st.st_mtime, tree.Path("drive/home/.cache/other-app/")});

    EXPECT_EQ(Apply(std::move(plan)), RunOutcome::Finished);
    EXPECT_TRUE(Exists("home/.cache/pip/http-v2/a/b/c")) << "changed since the listing";
    EXPECT_FALSE(Exists("home/.cache/pip/wheels")) << "unchanged, so it goes";
    EXPECT_TRUE(Exists("project/target/debug/app")) << "no longer tagged";
    EXPECT_TRUE(Exists("home/documents/old-report.txt"));
    EXPECT_TRUE(Exists("home/.config/app/settings.ini"));
    EXPECT_TRUE(Exists("home/.cache/other-app/fresh"));
    EXPECT_FALSE(Exists("home/.npm/_cacache"));
    // http-v2, the build tree's entry, the document, the other application's file and
    // the line outside its location.
    EXPECT_EQ(report.plan.changed, 5);
    EXPECT_EQ(display.skipped.size(), 5u);
}

TEST_F(CachedHome, CacheAgeDecides) {
    values.cacheDays = 60;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_TRUE(Exists("home/.cache/pip/http-v2"));
    EXPECT_TRUE(Exists("home/.npm/_cacache"));
    EXPECT_TRUE(Exists("project/target/debug"));
    EXPECT_FALSE(Exists("home/.cache/thumbnails/normal/gone.png")) << "goes at any age";

    values.cacheDays = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_FALSE(Exists("home/.cache/pip/selfcheck"));
    EXPECT_FALSE(Exists("home/.cache/thumbnails/normal/here.png"));
    EXPECT_FALSE(Exists("project/target/release"));
    EXPECT_TRUE(Exists("project/target/CACHEDIR.TAG"));
    EXPECT_FALSE(Exists("home/.cache/locked-app/old/data")) << "no program uses it now";
}

TEST_F(CachedHome, OffWithTheDefaultLocations) {
    values.cleanDefault = false;
    values.cacheDays = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_TRUE(Exists("home/.cache/pip/http-v2/a/b/c"));
    EXPECT_TRUE(Exists("project/target/debug/app"));
    EXPECT_EQ(report.cached.bytes, 0);
}

TEST_F(CacheRun, RunToTheTrashMovesEachEntryInOnePiece) {
    File("home/.cache/app/entry/a", 10);
    File("home/.cache/app/entry/sub/b", 20);
    Age("home/.cache/app/entry");
    values.toTrash = true;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_FALSE(Exists("home/.cache/app/entry"));
    struct stat st;
    EXPECT_EQ(::lstat((report.trash.path + "/files/entry/sub/b").c_str(), &st), 0)
        << report.trash.path;
    EXPECT_EQ(report.trash.entries, 1);
    EXPECT_EQ(report.cached.bytes, 30);
}

TEST_F(CacheRun, TagOfAnotherOwnerOrLinkedCacheFoldersSteerNothing) {
    // A tag planted by someone else in a folder they may write to.
    File("shared/old/file", 10);
    tree.File("drive/shared/CACHEDIR.TAG", 0);
    std::ofstream(tree.Path("drive/shared/CACHEDIR.TAG")) << kCacheTagSignature;
    Age("shared");
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(tree.Path("drive/shared/CACHEDIR.TAG").c_str(), 65534, 65534), 0);
    }
    // A cache folder that is a link to a folder outside the drive.
    tree.File("outside/app/old/file", 10);
    ::nftw(tree.Path("outside").c_str(), SetOld, 16, FTW_PHYS | FTW_DEPTH);
    tree.SetEnv("XDG_CACHE_HOME", tree.Path("outside"));
    // A tag at the home folder would make a cache of all of it.
    File("home/old-document", 10);
    tree.File("drive/home/CACHEDIR.TAG", 0);
    std::ofstream(tree.Path("drive/home/CACHEDIR.TAG")) << kCacheTagSignature;
    Age("home");
    values.cacheDays = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    if (::geteuid() == 0) {
        EXPECT_TRUE(Exists("shared/old/file"));
    }
    EXPECT_TRUE(tree.Exists("outside/app/old/file"));
    EXPECT_TRUE(Exists("home/old-document"));
}

}  // namespace
}  // namespace sweepkin
