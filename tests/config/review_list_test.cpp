// The review list's rows, checks, order and filter without any toolkit: what both
// review windows show and clean.
#include "config/review_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text.h"

namespace sweepkin {
namespace {

const std::string kUber =
    "/d/\xC3\x9C"
    "ber.iso";  // a capital U with umlaut

// Five entries of the main pass (one whose name needs escaping) and two cached files
// of one location, which make one row.
Listing Fixture() {
    Listing listing;
    listing.Add({"/d/b.tmp", 30, 1, 1, 300}, FileKind::Temporary);
    listing.Add({"/d/A.log", 10, 1, 2, 100}, FileKind::Unneeded);
    listing.Add({"/c/x/1", 5, 1, 3, 50, "/c/x"}, FileKind::None);
    listing.Add({"/d/c.tmp", 10, 1, 4, 200}, FileKind::Temporary);
    listing.Add({kUber, 100, 1, 5, 10}, FileKind::Installation);
    listing.Add({"/c/x/2", 7, 1, 6, 400, "/c/x"}, FileKind::None);
    listing.Add({"/d/tab\tname", 1, 1, 7, 1}, FileKind::Temporary);
    return listing;
}

std::vector<std::string> Paths(const ReviewList& list, const std::vector<int>& rows) {
    std::vector<std::string> paths;
    for (const int row : rows) paths.emplace_back(list.RawPath(row));
    return paths;
}

// ASCII and the one capital beyond it that the fixture holds, folded: a stand-in for
// a toolkit's rule.
std::string Folded(std::string_view text) {
    std::string folded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, 2) == "\xC3\x9C") {
            folded += "\xC3\xBC";
            ++at;
        } else {
            folded +=
                static_cast<char>(text[at] >= 'A' && text[at] <= 'Z' ? text[at] + 32 : text[at]);
        }
    }
    return folded;
}

TEST(ReviewListTest, CachedFilesOfALocationAreOneRowAfterTheMainPass) {
    const ReviewList list(Fixture());
    ASSERT_EQ(list.RowCount(), 6);
    EXPECT_EQ(Paths(list, {0, 1, 2, 3, 4, 5}),
              (std::vector<std::string>{"/d/b.tmp", "/d/A.log", "/d/c.tmp", kUber, "/d/tab\tname",
                                        "/c/x"}));
    EXPECT_TRUE(list.Cached(5));
    EXPECT_EQ(list.Count(5), 2);
    EXPECT_EQ(list.Bytes(5), 12);
    EXPECT_EQ(list.Modified(5), 400);  // the newest
    EXPECT_EQ(list.Kind(5), FileKind::None);
    EXPECT_GT(list.KindOrder(5), list.KindOrder(3));
    EXPECT_FALSE(list.Cached(0));
    EXPECT_EQ(list.Count(0), 1);
    EXPECT_EQ(list.Kind(3), FileKind::Installation);

    EXPECT_FALSE(list.ShownAsIs(4));
    EXPECT_EQ(list.ShownPath(4), Escaped("/d/tab\tname"));
    EXPECT_NE(list.ShownPath(4), "/d/tab\tname");
    EXPECT_TRUE(list.ShownAsIs(3));
    EXPECT_EQ(list.ShownPath(3), kUber);

    EXPECT_EQ(list.EntryCount(), 7);
    EXPECT_EQ(list.CheckedCount(), 7);
    EXPECT_EQ(list.CheckedBytes(), 163);
}

// Each step's checks, then the totals and the entries a plan gets.
TEST(ReviewListTest, TotalsAndCheckedEntriesFollowTheChecks) {
    ReviewList list(Fixture());
    const struct {
        int row;
        bool checked;
        bool changes;
        std::int64_t count;
        std::int64_t bytes;
    } steps[] = {
        {1, false, true, 6, 153}, {1, false, false, 6, 153}, {5, false, true, 4, 141},
        {0, false, true, 3, 111}, {5, true, true, 5, 123},   {1, true, true, 6, 133},
        {1, true, false, 6, 133},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.row) + (step.checked ? " checked" : " unchecked"));
        EXPECT_EQ(list.SetChecked(step.row, step.checked), step.changes);
        EXPECT_EQ(list.Checked(step.row), step.checked);
        EXPECT_EQ(list.CheckedCount(), step.count);
        EXPECT_EQ(list.CheckedBytes(), step.bytes);
    }
    // In the rows' order; a cache location's files in the listing's, with their location.
    const std::vector<PlannedEntry> entries = list.CheckedEntries();
    std::vector<std::string> paths;
    for (const PlannedEntry& entry : entries) paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/d/A.log", "/d/c.tmp", kUber, "/d/tab\tname",
                                               "/c/x/1", "/c/x/2"}));
    EXPECT_EQ(entries[4].cacheLocation, "/c/x");
    EXPECT_EQ(entries[4].inode, 3u);
    EXPECT_EQ(entries[0].cacheLocation, "");
    EXPECT_EQ(static_cast<std::int64_t>(entries.size()), list.CheckedCount());
}

TEST(ReviewOrderTest, SortsByTheColumnThenByPath) {
    const ReviewList list(Fixture());
    const struct {
        ReviewList::Column column;
        bool descending;
        std::vector<std::string> paths;
    } cases[] = {
        // By bytes: capitals before small letters, beyond ASCII last.
        {ReviewList::PathColumn,
         false,
         {"/c/x", "/d/A.log", "/d/b.tmp", "/d/c.tmp", "/d/tab\tname", kUber}},
        {ReviewList::PathColumn,
         true,
         {kUber, "/d/tab\tname", "/d/c.tmp", "/d/b.tmp", "/d/A.log", "/c/x"}},
        // Equal sizes by path.
        {ReviewList::SizeColumn,
         false,
         {"/d/tab\tname", "/d/A.log", "/d/c.tmp", "/c/x", "/d/b.tmp", kUber}},
        {ReviewList::SizeColumn,
         true,
         {kUber, "/d/b.tmp", "/c/x", "/d/c.tmp", "/d/A.log", "/d/tab\tname"}},
        {ReviewList::ModifiedColumn,
         false,
         {"/d/tab\tname", kUber, "/d/A.log", "/d/c.tmp", "/d/b.tmp", "/c/x"}},
        // The main pass's kinds in their order, cached last.
        {ReviewList::KindColumn,
         false,
         {"/d/b.tmp", "/d/c.tmp", "/d/tab\tname", "/d/A.log", kUber, "/c/x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + (c.descending ? " descending" : " ascending"));
        ReviewOrder order(list);
        order.Sort(c.column, c.descending);
        EXPECT_EQ(Paths(list, order.ShownRows()), c.paths);
        for (int at = 0; at < order.ShownCount(); ++at)
            EXPECT_EQ(order.PositionOf(order.RowAt(at)), at);
    }
}

// The path order goes eight bytes at a time: paths that end inside or at the end of
// such a run, share long beginnings or differ beyond ASCII sort as their bytes do.
TEST(ReviewOrderTest, PathsSortAsTheirBytesWhateverTheyShare) {
    const std::vector<std::string> paths = {
        "/home/user/abcdefgh",
        "/home/user/abcdefg",
        "/home/user/abcdefghi",
        "/home/user/abcdefgi",
        "/home/user/abcdefgh/1",
        "/home/user/\xC3\xA9",
        "/home/user/Z",
        "/home/usera",
        "/home/use",
        "/home/user/abcdefgh0",
        "/h",
        "/home/user/abcdefgh/0",
    };
    Listing listing;
    for (std::size_t at = 0; at < paths.size(); ++at)
        listing.Add({paths[at], 1, 1, at, 0}, FileKind::Temporary);
    const ReviewList list(std::move(listing));
    ReviewOrder order(list);
    order.Sort(ReviewList::PathColumn, false);
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Paths(list, order.ShownRows()), sorted);
}

TEST(ReviewOrderTest, FilterMatchesTheShownPathIgnoringCase) {
    const ReviewList list(Fixture());
    const struct {
        const char* part;
        std::vector<std::string> paths;  // in the order by path
        int asked;                       // how often the toolkit's rule was asked
    } cases[] = {
        {"", {"/c/x", "/d/A.log", "/d/b.tmp", "/d/c.tmp", "/d/tab\tname", kUber}, 0},
        // ASCII against paths shown as they are: compared here; the escaped path
        // goes to the rule.
        {"TMP", {"/d/b.tmp", "/d/c.tmp"}, 1},
        {"a.L", {"/d/A.log"}, 1},
        {"/C/", {"/c/x"}, 1},
        // The escaped path is matched as shown, with its escape.
        {"NAME", {"/d/tab\tname"}, 1},
        {"\\t", {"/d/tab\tname"}, 1},
        {"\t", {}, 1},
        // Beyond ASCII, every path goes to the rule.
        {"\xC3\xBC"
         "BER",
         {kUber},
         6},
        {"nowhere", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ReviewOrder order(list);
        order.Sort(ReviewList::PathColumn, false);
        int asked = 0;
        EXPECT_EQ(order.SetFilter(c.part,
                                  [&asked](std::string_view path, std::string_view part) {
                                      ++asked;
                                      return Folded(path).find(Folded(part)) != std::string::npos;
                                  }),
                  c.part[0] != '\0');
        EXPECT_EQ(Paths(list, order.ShownRows()), c.paths);
        EXPECT_EQ(asked, c.asked);
        for (int row = 0; row < list.RowCount(); ++row) {
            const auto shown = std::find(order.ShownRows().begin(), order.ShownRows().end(), row);
            EXPECT_EQ(order.PositionOf(row),
                      shown == order.ShownRows().end()
                          ? -1
                          : static_cast<int>(shown - order.ShownRows().begin()));
        }
    }
}

TEST(ReviewOrderTest, FilterAndSortKeepEachOther) {
    const ReviewList list(Fixture());
    ReviewOrder order(list);
    EXPECT_TRUE(order.SetFilter("tmp", nullptr));
    EXPECT_FALSE(order.SetFilter("tmp", nullptr));
    order.Sort(ReviewList::SizeColumn, true);
    EXPECT_EQ(Paths(list, order.ShownRows()), (std::vector<std::string>{"/d/b.tmp", "/d/c.tmp"}));
    order.Sort(ReviewList::ModifiedColumn, false);
    EXPECT_EQ(Paths(list, order.ShownRows()), (std::vector<std::string>{"/d/c.tmp", "/d/b.tmp"}));
    // No rule given: beyond ASCII nothing matches, and nothing fails.
    EXPECT_TRUE(order.SetFilter("\xC3\xBC", nullptr));
    EXPECT_EQ(order.ShownCount(), 0);
    EXPECT_TRUE(order.SetFilter("", nullptr));
    EXPECT_EQ(Paths(list, order.ShownRows()),
              (std::vector<std::string>{"/d/tab\tname", kUber, "/d/A.log", "/d/c.tmp", "/d/b.tmp",
                                        "/c/x"}));
}

// What the filter hides of the checked entries, as checks and the filter change; a
// hidden cache location counts each of its files.
TEST(ReviewOrderTest, HiddenCheckedCountsTheEntriesTheFilterHides) {
    ReviewList list(Fixture());
    ReviewOrder order(list);
    const struct {
        const char* filter;
        int row;  // -1: no check changes
        bool checked;
        std::int64_t hidden;
    } steps[] = {
        {"", -1, false, 0},   {"tmp", -1, false, 5}, {"tmp", 0, false, 5}, {"tmp", 5, false, 3},
        {"/x", -1, false, 4}, {"/x", 5, true, 4},    {"", 1, false, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.filter) + " " + std::to_string(step.row));
        order.SetFilter(step.filter, nullptr);
        if (step.row >= 0) list.SetChecked(step.row, step.checked);
        EXPECT_EQ(order.HiddenChecked(), step.hidden);
    }
}

}  // namespace
}  // namespace sweepkin
