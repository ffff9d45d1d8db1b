// What keeps a run to the trash undoable: emptying a trash takes only entries older
// than the trash age, every run to the trash keeps its report in the runs folder
// (made safely, the newest 20 kept), and putting back names what is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/restore.h"
#include "engine/run_history.h"
#include "engine/text.h"
#include "engine/trash.h"
#include "tests/engine/cleanup_fixture.h"

namespace sweepkin {
namespace {

const std::string kTrash = "drive/.Trash-" + std::to_string(::getuid());
constexpr std::time_t kDay = 24 * 60 * 60;

std::string LocalMinute(std::time_t moment) {
    return FormatMoment(moment, TimeZone::Local, "%Y-%m-%d %H:%M");
}

TEST(TrashInfoDates, OnlyTheSpecifiedFormReads) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_isdst = -1;
    const std::time_t expected = std::mktime(&local);
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"[Trash Info]\nPath=a\nDeletionDate=2026-12-13T14:30:00\n", true},
        {"[Trash Info]\r\nDeletionDate=2026-12-13T14:30:00\r\nPath=a\r\n", true},
        {"[Trash Info]\nPath=a\n", false},
        {"[Trash Info]\nDeletionDate=2026-12-13 14:30:00\n", false},
        {"[Trash Info]\nDeletionDate=2026-12-13T14:30\n", false},
        {"[Trash Info]\nDeletionDate=2026-02-30T14:30:00\n", false},
        {"[Trash Info]\nDeletionDate=2026-13-01T14:30:00\n", false},
        {"[Trash Info]\nDeletionDate=+026-12-13T14:30:00\n", false},
        {"[Trash Info]\nDeletionDate=yesterday\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = TrashInfoDeletionDate(c.text);
        EXPECT_EQ(date.has_value(), c.reads);
        if (date && c.reads) {
            EXPECT_EQ(*date, expected);
        }
    }
}

// The Recycle Bin's $I file: version 1 (Windows Vista to 8.1, a fixed path field) or 2
// (Windows 10 on, the path's length before it); the time is all that is read.
std::string RecycledInfo(std::uint64_t version, std::time_t deleted, std::size_t size = 544) {
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(deleted) + 11'644'473'600ULL) * 10'000'000;
    std::string data(size, '\0');
    for (std::size_t i = 0; i < 8 && i < size; ++i) data[i] = static_cast<char>(version >> (8 * i));
    for (std::size_t i = 0; i < 8 && 16 + i < size; ++i)
        data[16 + i] = static_cast<char>(ticks >> (8 * i));
    return data;
}

TEST(TrashInfoDates, TheRecycleBinsInfoFilesOfBothVersionsRead) {
    const std::time_t when = 1'797'000'000;  // 2026-12-11
    const struct {
        std::string data;
        std::optional<std::time_t> date;
    } cases[] = {
        {RecycledInfo(1, when), when},
        {RecycledInfo(2, when, 28 + 2 * 12), when},
        {RecycledInfo(2, when, 24), when},
        {RecycledInfo(3, when), std::nullopt},
        {RecycledInfo(0, when), std::nullopt},
        {RecycledInfo(2, when, 23), std::nullopt},
        {RecycledInfo(2, 0), std::nullopt},  // 1970 itself, or before: no date it went
        {std::string(544, '\xff'), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(RecycleBinDeletionDate(c.data), c.date);
    }
}

class TrashAge : public Cleanup {
  protected:
    TrashAge() {
        values.cleanDefault = true;
        values.temporary = false;
        values.trashDays = 7;
        tree.Dir(kTrash + "/files");
        tree.Dir(kTrash + "/info");
    }
    // An entry of the drive's trash, with an info file that says it went at `deleted`.
    void Entry(const std::string& name, std::time_t deleted) {
        tree.File(kTrash + "/files/" + name, 10);
        InfoFile(name, TrashInfoText(name, deleted));
    }
    void InfoFile(const std::string& name, const std::string& text) {
        std::ofstream(tree.Path(kTrash + "/info/" + name + ".trashinfo")) << text;
    }
    bool Has(const std::string& name) const { return tree.Exists(kTrash + "/files/" + name); }
    bool HasInfo(const std::string& name) const {
        return tree.Exists(kTrash + "/info/" + name + ".trashinfo");
    }
};

// Entries on either side of the age, and entries of no readable date, which count as
// old; an entry goes with its info file, one that stays keeps it.
TEST_F(TrashAge, OnlyEntriesOlderThanTheAgeGoWithTheirInfoFiles) {
    const std::time_t now = std::time(nullptr);
    Entry("old", now - 7 * kDay - 120);
    Entry("young", now - 7 * kDay + 600);
    Entry("younger", now - kDay);
    tree.File(kTrash + "/files/no-info", 10);
    tree.File(kTrash + "/files/bad-date", 10);
    InfoFile("bad-date", "[Trash Info]\nPath=bad-date\nDeletionDate=last week\n");
    // A whole old folder tree goes, however deep.
    tree.File(kTrash + "/files/old-tree/a/b/c/d.txt", 10);
    tree.File(kTrash + "/files/old-tree/a/e.txt", 10);
    InfoFile("old-tree", TrashInfoText("old-tree", now - 30 * kDay));
    // An old folder that cannot go whole (a read-only file, kept at level 2) keeps its
    // info file, and so stays in the trash as a file manager shows it.
    tree.File(kTrash + "/files/old-stuck/ro.txt", 10, 0400);
    InfoFile("old-stuck", TrashInfoText("old-stuck", now - 30 * kDay));
    // Info files without their entries: a young one may be a run's claim on a name.
    InfoFile("claimed", TrashInfoText("claimed", now - 60));
    InfoFile("orphan", TrashInfoText("orphan", now - 30 * kDay));
    tree.File(kTrash + "/directorysizes", 10);
    values.aggressiveness = 2;
    ASSERT_EQ(Run(), RunOutcome::Finished);

    for (const char* gone : {"old", "no-info", "bad-date", "old-tree"}) {
        EXPECT_FALSE(Has(gone)) << gone;
        EXPECT_FALSE(HasInfo(gone)) << gone;
    }
    for (const char* kept : {"young", "younger"}) {
        EXPECT_TRUE(Has(kept)) << kept;
        EXPECT_TRUE(HasInfo(kept)) << kept;
    }
    EXPECT_TRUE(tree.Exists(kTrash + "/files/old-stuck/ro.txt"));
    EXPECT_TRUE(HasInfo("old-stuck"));
    EXPECT_TRUE(HasInfo("claimed"));
    EXPECT_FALSE(HasInfo("orphan"));
    EXPECT_FALSE(tree.Exists(kTrash + "/directorysizes"));
    EXPECT_TRUE(tree.Exists(kTrash + "/files"));

    EXPECT_EQ(state.trashAge.entriesLeft, 2);
    EXPECT_EQ(state.trashAge.firstDue, now + 600);
    EXPECT_NE(display.instructions.find(
                  "2 entries in the trash were left for later: they went there less than 7 "
                  "days ago. A run with the default locations after " +
                  LocalMinute(now + 600) + " removes the first of them."),
              std::string::npos)
        << display.instructions;

    // An age of 0 empties everything, as a trash was always emptied.
    values.trashDays = 0;
    values.aggressiveness = 3;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    for (const char* gone : {"young", "younger", "old-stuck"}) {
        EXPECT_FALSE(Has(gone)) << gone;
        EXPECT_FALSE(HasInfo(gone)) << gone;
    }
    EXPECT_EQ(state.trashAge.entriesLeft, 0);
    EXPECT_EQ(display.instructions.find("left for later"), std::string::npos);
}

// Windows' Recycle Bin keeps $RNAME beside $INAME in the user's folder of the bin: the
// pairs go by the same age, the entry first, then its $I file.
TEST_F(TrashAge, TheRecycleBinsPairsGoByTheirAgeToo) {
    const std::time_t now = std::time(nullptr);
    const auto pair = [&](const std::string& id, std::time_t deleted) {
        tree.File(kTrash + "/$R" + id, 10);
        std::ofstream(tree.Path(kTrash + "/$I" + id), std::ios::binary)
            << RecycledInfo(2, deleted, 28 + 2 * 20);
    };
    pair("OLD1.txt", now - 8 * kDay);
    pair("YOUNG1.txt", now - kDay);
    tree.File(kTrash + "/$RTREE/a/b.txt", 10);  // a folder that went whole
    std::ofstream(tree.Path(kTrash + "/$ITREE"), std::ios::binary) << RecycledInfo(1, now - 600);
    tree.File(kTrash + "/$RLONE.txt", 10);  // no $I file: no date, so old
    std::ofstream(tree.Path(kTrash + "/$IBAD.txt")) << "not a Recycle Bin file";
    tree.File(kTrash + "/$RBAD.txt", 10);
    std::ofstream(tree.Path(kTrash + "/$IGONE.txt"), std::ios::binary)
        << RecycledInfo(2, now - 30 * kDay);
    std::ofstream(tree.Path(kTrash + "/$ICLAIM.txt"), std::ios::binary)
        << RecycledInfo(2, now - 60);
    tree.File(kTrash + "/desktop.ini", 10);
    values.aggressiveness = 3;
    ASSERT_EQ(Run(), RunOutcome::Finished);

    for (const char* gone : {"$ROLD1.txt", "$IOLD1.txt", "$RLONE.txt", "$RBAD.txt", "$IBAD.txt",
                             "$IGONE.txt", "desktop.ini"})
        EXPECT_FALSE(tree.Exists(kTrash + "/" + gone)) << gone;
    for (const char* kept :
         {"$RYOUNG1.txt", "$IYOUNG1.txt", "$RTREE/a/b.txt", "$ITREE", "$ICLAIM.txt"})
        EXPECT_TRUE(tree.Exists(kTrash + "/" + kept)) << kept;
    EXPECT_EQ(state.trashAge.entriesLeft, 2);
    EXPECT_EQ(state.trashAge.firstDue, now - kDay + 7 * kDay);

    values.trashDays = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    for (const char* gone : {"$RYOUNG1.txt", "$IYOUNG1.txt", "$RTREE", "$ITREE", "$ICLAIM.txt"})
        EXPECT_FALSE(tree.Exists(kTrash + "/" + gone)) << gone;
}

// A listing run lists the old entries only, and changes nothing.
TEST_F(TrashAge, AListingRunListsOnlyWhatWouldGo) {
    const std::time_t now = std::time(nullptr);
    Entry("old", now - 8 * kDay);
    Entry("young", now - kDay);
    values.aggressiveness = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_TRUE(Has("old") && HasInfo("old") && Has("young") && HasInfo("young"));
    const std::string log = Log();
    EXPECT_NE(log.find(tree.Path(kTrash + "/files/old")), std::string::npos) << log;
    EXPECT_EQ(log.find(tree.Path(kTrash + "/files/young")), std::string::npos) << log;
    EXPECT_NE(display.instructions.find("1 entry in the trash was left for later"),
              std::string::npos);
}

class RunsFolder : public Cleanup {
  protected:
    RunsFolder() {
        values.toTrash = true;
        values.aggressiveness = 2;
        values.report = ReportMode::Disabled;
    }
    std::string Runs() const { return tree.Path("state/sweepkin/runs"); }
    // A trash run that keeps its report, as the programs run one.
    RunOutcome KeptRun(std::string& kept) {
        cancel.Reset();
        const FixedOptions options(values);
        KeptRunReport report(fs, JsonRunLineOf(options, {}), display);
        const RunOutcome outcome = RunCleanup(options, report, cancel, state, fs);
        kept = report.Path();
        return outcome;
    }
};

// Every run to the trash keeps a private report that puts it back, and the note names
// it; the newest 20 are kept, and the newest is the one "last" means.
TEST_F(RunsFolder, EachTrashRunKeepsItsReportAndTheNewestTwentyStay) {
    tree.File("drive/a.tmp", 5);
    std::string kept;
    ASSERT_EQ(KeptRun(kept), RunOutcome::Finished);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ModeOf(Runs()), 0700u);
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_NE(display.instructions.find(
                  "The run's report is kept at " + kept +
                  ": sweepkin-run --restore last puts them all back while this is the latest run "
                  "to the trash (after that, sweepkin-run --restore " +
                  kept + " does)"),
              std::string::npos)
        << display.instructions;
    std::string newest;
    ASSERT_FALSE(NewestRunReport(fs, newest));
    EXPECT_EQ(newest, kept);
    EXPECT_FALSE(tree.Exists("drive/a.tmp"));
    EXPECT_EQ(RestoreFromReport(newest, {}).status, RestoreStatus::AllBack);
    EXPECT_TRUE(tree.Exists("drive/a.tmp"));

    // A run that moved nothing keeps nothing: "last" still means the run above.
    tree.File("drive/a.tmp", 5, 0400);  // level 2 keeps a read-only file
    std::string none;
    ASSERT_EQ(KeptRun(none), RunOutcome::Finished);
    EXPECT_EQ(none, "");
    ASSERT_FALSE(NewestRunReport(fs, newest));
    EXPECT_EQ(newest, kept);

    // Older reports beyond the newest 20 go; other files in the folder stay.
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2001-01-01T0000%02dZ-01.json", i);
        tree.File("state/sweepkin/runs/" + std::string(name), 10, 0600);
    }
    tree.File("state/sweepkin/runs/notes.txt", 10, 0600);
    ::chmod(tree.Path("drive/a.tmp").c_str(), 0600);
    ASSERT_EQ(KeptRun(kept), RunOutcome::Finished);
    int reports = 0;
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "state/sweepkin/runs/2001-01-01T0000%02dZ-01.json", i);
        reports += tree.Exists(name) ? 1 : 0;
        if (i < 7) {
            EXPECT_FALSE(tree.Exists(name)) << name;
        }
    }
    EXPECT_EQ(reports, 18);  // with the first run's and this run's, 20
    EXPECT_TRUE(tree.Exists("state/sweepkin/runs/notes.txt"));
    ASSERT_FALSE(NewestRunReport(fs, newest));
    EXPECT_EQ(newest, kept);
}

// A runs folder that is a link, someone else's or open to others is never used: the
// run goes on, writes nothing there, and the note says the report could not be kept.
TEST_F(RunsFolder, PlantedRunsFolderIsRefused) {
    const struct {
        const char* name;
        void (*plant)(TempTree&, const std::string& state);
    } cases[] = {
        {"link",
         [](TempTree& t, const std::string& state) {
             t.Dir(state + "/sweepkin");
             t.Link(state + "/sweepkin/runs", t.Dir(state + "/elsewhere"));
         }},
        {"not yours",
         [](TempTree& t, const std::string& state) {
             const std::string runs = t.Dir(state + "/sweepkin/runs");
             ::chmod(runs.c_str(), 0700);
             ASSERT_EQ(::chown(runs.c_str(), ::getuid() + 4242, -1), 0);
         }},
        {"open to others",
         [](TempTree& t, const std::string& state) {
             ::chmod(t.Dir(state + "/sweepkin/runs").c_str(), 0777);
         }},
        {"state folder not yours",
         [](TempTree& t, const std::string& state) {
             ASSERT_EQ(::chown(t.Dir(state + "/sweepkin").c_str(), ::getuid() + 4242, -1), 0);
         }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string state = "planted-state-" + std::to_string(++index);
        tree.SetEnv("XDG_STATE_HOME", tree.Path(state));
        c.plant(tree, state);
        tree.File("drive/a.tmp", 5);
        std::string kept = "unset";
        ASSERT_EQ(KeptRun(kept), RunOutcome::Finished);
        EXPECT_EQ(kept, "");
        EXPECT_NE(display.instructions.find("The run's report could not be kept ("),
                  std::string::npos)
            << display.instructions;
        std::string newest;
        EXPECT_TRUE(NewestRunReport(fs, newest));
        if (tree.Exists(state + "/elsewhere")) {
            EXPECT_EQ(::rmdir(tree.Path(state + "/elsewhere").c_str()), 0) << "written into";
        }
        // The entry went to the trash all the same; a file manager can put it back.
        EXPECT_FALSE(tree.Exists("drive/a.tmp"));
    }
}

// Putting back names each entry that is gone from the trash, and why.
TEST_F(RunsFolder, RestoreNamesEntriesGoneFromTheTrash) {
    tree.File("drive/a.tmp", 5);
    tree.File("drive/b.tmp", 5);
    std::string kept;
    ASSERT_EQ(KeptRun(kept), RunOutcome::Finished);
    ASSERT_EQ(::unlink(tree.Path(kTrash + "/files/a.tmp").c_str()), 0);
    const RestoreOutcome outcome = RestoreFromReport(kept, {});
    EXPECT_EQ(outcome.status, RestoreStatus::SomeStayed);
    EXPECT_NE(outcome.summary.find("Put back 1 of 2 entries"), std::string::npos);
    EXPECT_NE(outcome.summary.find("1 entry is no longer in the trash: its trash file is gone"),
              std::string::npos)
        << outcome.summary;
    EXPECT_NE(outcome.summary.find("\n  " + tree.Path("drive/a.tmp") + " (" +
                                   tree.Path(kTrash + "/files/a.tmp") + " is gone)"),
              std::string::npos)
        << outcome.summary;
    EXPECT_TRUE(tree.Exists("drive/b.tmp"));
}

// A report that cannot be read is refused whole; one that stops part-way puts back
// what it lists up to there, and says where and why it stopped.
TEST_F(RunsFolder, RestoreReadsTheReportToItsEndOrSaysWhereItStopped) {
    const auto withoutLine = [](const std::vector<std::string>& lines, std::size_t dropped) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i != dropped) text += lines[i] + "\n";
        return text;
    };
    const struct {
        const char* name;
        std::function<std::string(const std::vector<std::string>&)> edit;  // null: no file
        RestoreStatus status;
        std::vector<std::string> says;
    } cases[] = {
        {"whole",
         [&](const auto& lines) { return withoutLine(lines, lines.size()); },
         RestoreStatus::AllBack,
         {"Put back 2 of 2 entries that the run moved to the trash."}},
        {"without its end line",
         [&](const auto& lines) { return withoutLine(lines, 3); },
         RestoreStatus::SomeStayed,
         {"Put back 2 of 2 entries",
          "The report could not be read to its end (the report ends before its end line); the "
          "entries after that point were left in the trash."}},
        {"a broken entry line",
         [&](const auto& lines) { return lines[0] + "\n" + lines[1] + "\n{\"type\n" + lines[3]; },
         RestoreStatus::SomeStayed,
         {"Put back 1 of 1 entry that", "The report could not be read to its end (line 3: "}},
        {"empty",
         [](const auto&) { return std::string(); },
         RestoreStatus::Refused,
         {"' is empty"}},
        {"no run line",
         [](const auto& lines) { return lines[1] + "\n"; },
         RestoreStatus::Refused,
         {"' is no Sweepkin report this version reads (line 1: "}},
        {"missing", nullptr, RestoreStatus::Refused, {"' cannot be opened: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.File("drive/a.tmp", 5);
        tree.File("drive/b.tmp", 5);
        std::string kept;
        ASSERT_EQ(KeptRun(kept), RunOutcome::Finished);
        std::vector<std::string> lines;
        {
            std::ifstream in(kept);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 4u);  // run, two entries, end
        const std::string edited = tree.Path("edited.json");
        ::unlink(edited.c_str());
        if (c.edit) std::ofstream(edited) << c.edit(lines);
        const RestoreOutcome outcome = RestoreFromReport(edited, {});
        EXPECT_EQ(outcome.status, c.status);
        for (const std::string& part : c.says) {
            EXPECT_NE(outcome.summary.find(part), std::string::npos) << outcome.summary;
        }
        if (c.status == RestoreStatus::Refused) {
            EXPECT_TRUE(outcome.summary.starts_with("the report '" + edited + "' "))
                << outcome.summary;
            EXPECT_FALSE(tree.Exists("drive/a.tmp") || tree.Exists("drive/b.tmp"));
        }
        // Whatever stayed goes back with the whole report, for the next case.
        RestoreFromReport(kept, {});
        EXPECT_TRUE(tree.Exists("drive/a.tmp") && tree.Exists("drive/b.tmp"));
    }
}

}  // namespace
}  // namespace sweepkin
