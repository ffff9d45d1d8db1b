// The decision of what a run does, from the command line, the saved choices and a
// plan, without a file system: every way they meet, as rows of one table.
#include "runner/run_values.h"

#include <gtest/gtest.h>

#include <functional>

namespace sweepkin {
namespace {

// Feeds tables of command lines, saved choices and plans through the parser and then
// DecideRunValues, and checks which of its two outcomes comes back: the values of a run, or a
// refusal. Rows start from the same saved choices and state only their differences, and expected
// values start from RunValues on those choices with the row's changes on top. The drive list is
// handed over only when ReadsDriveList asks for it, and a separate test pins down that question.
// The last test checks that a refusal carries no raw control bytes. The two entries here are the
// whole world that a saved index is checked against.
const std::vector<DriveEntry> kDrives = {
    {.text = "/", .drive = "/", .type = kDriveFixed},
    {.text = "/srv/data", .drive = "/srv/data", .type = kDriveFixed},
};

// The wizard saved entry 1 with its mount point, level 2, the default locations on,
// the trash off, and its own keep list.
Choices Saved() {
    Choices choices;
    // Index and mount point must agree with kDrives for the saved drive to be accepted: entry 1 is
    // /srv/data. Rows break the match by moving the index alone: 0 finds "/" instead, and 2 is one
    // past the last of two entries.
    choices.drive = {.saved = true,
                     .index = 1,
                     .mountPointText = "/srv/data",
                     .mountPoint = std::string("/srv/data")};
    // The opposite of the kinds that Listing() sets, so a run that took its kinds from the wrong
    // source shows up in all three flags.
    choices.kinds = {.temporary = true, .unneeded = false, .installation = false};
    choices.mode.cleanDefault = true;
    choices.mode.aggressiveness = 2;
    choices.mode.report = ReportMode::View;
    // Not zero, so that the row giving --trash-days 0 proves a given zero counts as an override
    // and not as an option left out.
    choices.mode.trashDays = 7;
    choices.keep = {"/srv/data/keep"};
    return choices;
}

// Builds the plan as a report line. Level 0 makes it a listing, which --apply accepts; the row
// passing 2 makes it a removing run's report, which is refused.
JsonRunLine Listing(std::string drive, int level = 0) {
    JsonRunLine run;
    run.drive = std::move(drive);
    run.level = level;
    run.unneeded = true;
    run.installation = true;
    // Set so that the rows with a plan can show it is not carried into the run.
    run.defaultLocations = true;
    return run;
}

// Compares field by field without stopping, so one failing row reports each value that differs. A
// field added to OptionValues goes unchecked until it gets a line here.
void ExpectSameValues(const OptionValues& actual, const OptionValues& expected) {
    EXPECT_EQ(actual.drive, expected.drive);
    EXPECT_EQ(actual.temporary, expected.temporary);
    EXPECT_EQ(actual.unneeded, expected.unneeded);
    EXPECT_EQ(actual.installation, expected.installation);
    EXPECT_EQ(actual.cleanDefault, expected.cleanDefault);
    EXPECT_EQ(actual.aggressiveness, expected.aggressiveness);
    EXPECT_EQ(actual.report, expected.report);
    EXPECT_EQ(actual.serverMode, expected.serverMode);
    EXPECT_EQ(actual.toTrash, expected.toTrash);
    EXPECT_EQ(actual.keep, expected.keep);
    EXPECT_EQ(actual.trashDays, expected.trashDays);
}

// A row goes one of two ways. With an empty refusal, expected must be set, since calling an empty
// std::function throws; with a refusal, expected is never called and may be null.
struct Case {
    const char* name;
    std::vector<std::string_view> args;
    std::function<void(Choices&)> saved;          // changes to Saved(); null: as it is
    std::optional<JsonRunLine> plan;              // the plan --apply names
    std::function<void(OptionValues&)> expected;  // changes to the saved values
    std::string refusal;  // a part of the refusal; empty when the run goes ahead
};

TEST(RunValues, SavedChoicesOptionsAndPlanMerge) {
    const Case cases[] = {
        {"the saved drive when it still checks out",
         {},
         nullptr,
         std::nullopt,
         [](OptionValues& v) { v.drive = "/srv/data"; },
         ""},
        {"each option overrides its choice; keep patterns add to the saved ones",
         {"--drive", "/mnt/other", "--kinds", "installation", "--level", "3", "--default",
          "--report", "disabled", "--server", "--trash-days", "0", "--keep", "/mnt/other/k"},
         [](Choices& c) { c.mode.cleanDefault = false; },
         std::nullopt,
         [](OptionValues& v) {
             v.drive = "/mnt/other";
             // The kinds given replace the saved set as a whole: temporary goes off though it was
             // saved on, merely because --kinds does not name it.
             v.temporary = false;
             v.installation = true;
             v.aggressiveness = 3;
             v.cleanDefault = true;
             v.report = ReportMode::Disabled;
             v.serverMode = true;
             v.trashDays = 0;
             // Order counts in the comparison: the saved /srv/data/keep comes first, then the
             // pattern from the command line.
             v.keep.push_back("/mnt/other/k");
         },
         ""},
        {"--drive stands in for a saved drive that no longer checks out",
         {"--drive", "/mnt/other"},
         [](Choices& c) { c.drive.index = 0; },
         std::nullopt,
         [](OptionValues& v) { v.drive = "/mnt/other"; },
         ""},
        {"nothing saved and no --drive",
         {},
         [](Choices& c) { c.drive = {}; },
         std::nullopt,
         nullptr,
         "no drive to clean: none saved by the wizard"},
        {"the saved index now names another mount point",
         {},
         [](Choices& c) { c.drive.index = 0; },
         std::nullopt,
         nullptr,
         "is no longer entry 0 of the drive list"},
        {"a saved index past the end of the list",
         {},
         [](Choices& c) { c.drive.index = 2; },
         std::nullopt,
         nullptr,
         "not in the drive list"},
        {"an index saved without its mount point",
         {},
         [](Choices& c) {
             // The index stays 1, which is in range, so the refusal has to come from the missing
             // mount point.
             c.drive.mountPointText.clear();
             c.drive.mountPoint = std::string();
         },
         std::nullopt,
         nullptr,
         "saved without its mount point"},
        {"an empty --drive",
         {"--drive", ""},
         nullptr,
         std::nullopt,
         nullptr,
         "no drive to clean: --drive is empty"},
        {"the plan's drive and kinds, never its or the saved default locations",
         {"--apply", "plan.json", "--level", "1"},
         nullptr,
         Listing("/srv/plan"),
         [](OptionValues& v) {
             // This drive is not in kDrives, and need not be: a plan's drive is not looked up in
             // the list.
             v.drive = "/srv/plan";
             v.temporary = false;
             v.unneeded = true;
             v.installation = true;
             v.cleanDefault = false;
             // The command line wins over both the saved level 2 and the plan's own level 0.
             v.aggressiveness = 1;
         },
         ""},
        {"a plan whose drive --drive repeats",
         {"--apply", "plan.json", "--level", "1", "--drive", "/srv/plan"},
         nullptr,
         Listing("/srv/plan"),
         [](OptionValues& v) {
             // Repeating the plan's drive changes nothing: the values are those of the row above.
             v.drive = "/srv/plan";
             v.temporary = false;
             v.unneeded = true;
             v.installation = true;
             v.cleanDefault = false;
             v.aggressiveness = 1;
         },
         ""},
        {"a plan that is a removing run's report",
         {"--apply", "plan.json", "--level", "1"},
         nullptr,
         Listing("/srv/plan", 2),
         nullptr,
         "the plan 'plan.json' is the report of a removing run, not of a listing"},
        {"a plan of another drive than --drive",
         {"--apply", "plan.json", "--level", "1", "--drive", "/srv/data"},
         nullptr,
         Listing("/srv/plan"),
         nullptr,
         "the plan 'plan.json' lists drive '/srv/plan', not '/srv/data'"},
        {"a plan of an empty drive",
         {"--apply", "plan.json", "--level", "1"},
         nullptr,
         Listing(""),
         nullptr,
         "no drive to clean: --drive is empty"},
        {"--to-trash with the saved listing level",
         {"--to-trash"},
         [](Choices& c) { c.mode.aggressiveness = 0; },
         std::nullopt,
         nullptr,
         "the saved level 0 only lists; give --level 1, 2 or 3"},
        {"--to-trash at a removing level",
         {"--to-trash"},
         nullptr,
         std::nullopt,
         [](OptionValues& v) {
             // The level is left at the saved 2, which removes, so --to-trash has something to act
             // on.
             v.drive = "/srv/data";
             v.toTrash = true;
         },
         ""},
        {"the saved trash choice at the saved listing level only lists",
         {},
         [](Choices& c) {
             // The same level 0 that refuses a typed --to-trash lets the run go ahead when the
             // trash choice was merely saved.
             c.mode.aggressiveness = 0;
             c.mode.toTrash = true;
         },
         std::nullopt,
         [](OptionValues& v) { v.drive = "/srv/data"; },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedArguments parsed = ParseRunnerArguments(c.args);
        // A failed ASSERT leaves the whole test, not just this row, so later rows then go
        // unreported; a failed EXPECT lets them run.
        ASSERT_EQ(parsed.error, "");
        // A fresh copy for each row, so one row's changes cannot reach the next.
        Choices choices = Saved();
        if (c.saved) c.saved(choices);
        // Where the list is not wanted the decision gets an empty one, so it would fail here if it
        // looked up a drive after all.
        const std::vector<DriveEntry> drives =
            ReadsDriveList(parsed.arguments, choices) ? kDrives : std::vector<DriveEntry>();
        const auto decided = DecideRunValues({.arguments = parsed.arguments,
                                              .choices = choices,
                                              .plan = c.plan ? &*c.plan : nullptr,
                                              .drives = drives});
        if (!c.refusal.empty()) {
            const RunRefusal* refusal = std::get_if<RunRefusal>(&decided);
            ASSERT_NE(refusal, nullptr);
            EXPECT_TRUE(refusal->message.starts_with("sweepkin-run: ")) << refusal->message;
            // Only a part is matched, so a row pins the reason for the refusal and leaves the rest
            // of the wording free.
            EXPECT_NE(refusal->message.find(c.refusal), std::string::npos) << refusal->message;
            EXPECT_EQ(refusal->status, ExitBadArguments);
            continue;
        }
        const OptionValues* values = std::get_if<OptionValues>(&decided);
        // The message is built only when the assertion fails, which is when decided does hold a
        // refusal; std::get would throw otherwise.
        ASSERT_NE(values, nullptr) << std::get<RunRefusal>(decided).message;
        // Taken from the choices after the row's changes. The drive is the one value that every
        // row going ahead sets for itself.
        OptionValues expected = RunValues(choices);
        c.expected(expected);
        ExpectSameValues(*values, expected);
    }
}

// The drive list asks every mounted file system, so it is read only to check a
// saved drive: never beside --drive or --apply, nor when nothing was saved.
TEST(RunValues, TheDriveListIsReadOnlyForTheSavedDrive) {
    const std::pair<std::vector<std::string_view>, bool> cases[] = {
        {{}, true},
        {{"--drive", "/srv"}, false},
        {{"--apply", "plan.json", "--level", "1"}, false},
    };
    for (const auto& [args, reads] : cases) {
        const RunnerArguments a = ParseRunnerArguments(args).arguments;
        EXPECT_EQ(ReadsDriveList(a, Saved()), reads) << (args.empty() ? "" : args[0]);
        // With nothing saved there is no index to check, so the answer is no whatever the
        // arguments are.
        EXPECT_FALSE(ReadsDriveList(a, Choices{}));
    }
}

// A plan or a command line can carry any bytes; a refusal shows them escaped, so
// that none acts on the terminal it is printed on.
TEST(RunValues, RefusalsShowPlannedAndGivenDrivesEscaped) {
    // Control bytes sit in the plan's name, in --drive and, below, in the plan's drive. The two
    // drives differ, which leads to the refusal that quotes all three.
    const ParsedArguments parsed =
        ParseRunnerArguments({"--apply", "p\x1b[2J.json", "--level", "1", "--drive", "/a\x07"});
    ASSERT_EQ(parsed.error, "");
    const JsonRunLine plan = Listing("/b\n\x1b]0;x\x07");
    const auto decided = DecideRunValues(
        {.arguments = parsed.arguments, .choices = Saved(), .plan = &plan, .drives = {}});
    const RunRefusal* refusal = std::get_if<RunRefusal>(&decided);
    ASSERT_NE(refusal, nullptr);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control bytes. A newline is below 0x20 too, so the message must stay on one line.
    for (const char c : refusal->message)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << refusal->message;
    // Makes sure this is the refusal over differing drives; another one might quote none of these
    // strings and pass the loop for nothing.
    EXPECT_NE(refusal->message.find("lists drive"), std::string::npos) << refusal->message;
}

}  // namespace
}  // namespace sweepkin
