// Which entries each kind selects, decided on the name's last characters and the
// size, without touching a disk.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/entry_handlers.h"

namespace sweepkin {
namespace {

// One row of the table. The rows are filled by position, so the order of the fields matters, and
// size is what the empty-file test looks at.
struct Case {
    std::string name;
    EntryType type;
    std::int64_t size;
    const char* kinds;  // t = temporary, u = unneeded, i = installation
    bool selected;
};

// Builds the options and the entry in memory and asks IsSelected. It doesn't read c.selected;
// comparing with that is left to the caller.
bool Select(const Case& c, bool mountPoint = false) {
    OptionValues values;
    // Each letter is looked for on its own, so their order is free, and an empty string turns all
    // three kinds off.
    values.temporary = std::string(c.kinds).find('t') != std::string::npos;
    values.unneeded = std::string(c.kinds).find('u') != std::string::npos;
    values.installation = std::string(c.kinds).find('i') != std::string::npos;
    FoundEntry entry;
    entry.name = c.name;
    entry.stat.type = c.type;
    entry.stat.mountPoint = mountPoint;
    entry.size = c.size;
    // The folder counts too: "tmp" in "/dir/" has the tail "/TMP", not ".TMP", which is why the
    // table expects it to be left.
    return IsSelected(FixedOptions(values), entry, TailOf("/dir/", c.name));
}

TEST(Selection, ByKindTable) {
    const auto F = EntryType::File, D = EntryType::Directory, L = EntryType::Symlink,
               S = EntryType::Special;
    // Names are repeated with other kinds to show that a match counts just for its own kind. In
    // the row with "\xC3\xA9mp" the accented letter takes two bytes, so the last four bytes hold
    // no dot.
    const Case cases[] = {
        {"SETUP.EX_", F, 9, "i", true},
        {"SETUP.EX_", F, 9, "tu", false},
        {"README.TX~", F, 9, "u", true},
        {"README.TX~", F, 9, "ti", false},
        {"X.$$$", F, 9, "t", true},
        {"X.$$$", F, 9, "u", true},
        {"X.$$$", F, 9, "i", false},
        {"A.TMP", F, 9, "t", true},
        {"b.tmp", F, 9, "t", true},
        {"b.tmp", F, 9, "ui", false},
        {"b.TmP", F, 9, "t", true},
        {"~lock", F, 9, "t", true},
        {"~lock", F, 9, "u", false},
        {"a~b", F, 9, "t", false},
        {"empty.txt", F, 0, "u", true},
        {"empty.txt", F, 0, "ti", false},
        {"folder", D, 0, "u", false},  // the size test is for files only
        {"OLD.BAK", D, 0, "u", true},
        {"link.tmp", L, 9, "t", true},
        {"link", L, 0, "u", false},
        {"pipe.tmp", S, 0, "tui", false},
        {"x.Cab", F, 9, "i", true},
        {"x.log", F, 9, "u", true},
        {"x.fts", F, 9, "u", true},
        {"x.gid", F, 9, "u", true},
        {"x.hst", F, 9, "u", true},
        {"x.old", F, 9, "u", true},
        {"x.bak", F, 9, "u", true},
        {"x.tmpx", F, 9, "tui", false},
        {"tmp", F, 9, "t", false},
        {"anything", F, 9, "", false},
        {"empty", F, 0, "", false},
        {"\xC3\xA9.tmp", F, 9, "t", true},
        {"x.\xC3\xA9mp", F, 9, "t", false},
        // Empty files that mean something by being there; their names still count.
        {".hushlogin", F, 0, "u", false},
        {".gitkeep", F, 0, "tui", false},
        {"__init__.py", F, 0, "u", false},
        {"py.typed", F, 0, "u", false},
        {"lock", F, 0, "u", false},
        {"db.LOCK", F, 0, "u", false},
        {"__init__.py", F, 1, "u", false},
        {"unlock", F, 0, "u", true},
        {"lockfile", F, 0, "u", true},
        {".x.tmp", F, 0, "t", true},
        {".old.log", F, 0, "u", true},
        {"x.lock.bak", F, 0, "u", true},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the message names the row, since
    // all rows share one source line.
    for (const Case& c : cases)
        EXPECT_EQ(Select(c), c.selected) << c.name << " kinds '" << c.kinds << "'";
}

// The name ends in .tmp and all three kinds are on, so the mount point flag is what has to hold it
// back. The true in the row is not read.
TEST(Selection, MountPointsAreNeverSelected) {
    EXPECT_FALSE(Select({"mnt.tmp", EntryType::Directory, 0, "tui", true}, true));
}

// Folder and name are joined as they stand, with no separator added: "/a." and "tmp" make
// "/a.tmp", so the dot comes from the folder.
TEST(Selection, TailReachesIntoTheFolderForShortNames) {
    // The tail is the last four characters of the whole path, upper-cased.
    EXPECT_TRUE(TailOf("/a.", "tmp").Is(".TMP"));
    // "/x/b" is exactly four characters long, so the tail is the whole path.
    EXPECT_TRUE(TailOf("/x/", "b").Is("/X/B"));
    // A path shorter than four characters must still give its last one.
    EXPECT_EQ(TailOf("", "ab").Last(), 'B');
}

// The README's table of what each kind selects is the rule table, word for word.
TEST(Selection, RulesAreTheReadmesTable) {
    // If the file can't be opened, the text stays empty and the search for the table below fails
    // the test.
    std::ifstream in(SWEEPKIN_README);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::size_t table = readme.find("\n| kind | names |\n");
    // Must stop here: npos + 1 wraps to 0, and the parse would start at the top of the README.
    ASSERT_NE(table, std::string::npos);
    std::map<std::string, std::set<std::string>> shown;
    std::istringstream lines(readme.substr(table + 1));
    std::string line;
    std::getline(lines, line);  // the header
    std::getline(lines, line);  // the rule under it
    // The table ends at the first line that doesn't start with "| ", so its rows must follow each
    // other without a gap.
    while (std::getline(lines, line) && line.starts_with("| ")) {
        // For "| unneeded | `*.bak`, `*.old` |" bar is 10, the kind is the 8 characters from 2,
        // and the names are the 16 from 13 up to the closing bar at 29.
        const std::size_t bar = line.find(" | ", 2);
        const std::string kind = line.substr(2, bar - 2);
        std::string names = line.substr(bar + 3, line.rfind(" |") - bar - 3);
        for (std::size_t at = 0; at < names.size();) {
            const std::size_t comma = names.find(", ", at);
            // For the last name comma is npos, and substr cuts the oversized length at the end of
            // the string.
            shown[kind].insert(names.substr(at, comma - at));
            at = comma == std::string::npos ? names.size() : comma + 2;
        }
    }

    std::map<std::string, std::set<std::string>> rules;
    const auto kindName = [](FileKind kind) -> std::string {
        switch (kind) {
            case FileKind::Temporary:
                return "temporary";
            case FileKind::Unneeded:
                return "unneeded";
            case FileKind::Installation:
                return "installation";
            case FileKind::None:
                break;
        }
        return "none";
    };
    for (const SelectionRule& rule : kSelectionRules) {
        std::string pattern;
        switch (rule.match) {
            case SelectionRule::Match::Suffix:
                pattern = "`*";
                // The tail is upper-cased but the README writes suffixes in lower case, so ".TMP"
                // becomes `*.tmp`. The cast is needed because tolower is undefined for negative
                // char values.
                for (const char c : rule.text)
                    pattern.push_back(
                        static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
                pattern += "`";
                break;
            case SelectionRule::Match::LastChar:
                pattern = "`*" + std::string(rule.text) + "`";
                break;
            case SelectionRule::Match::FirstChar:
                pattern = "`" + std::string(rule.text) + "*`";
                break;
            // This rule has no pattern to build, so the phrase must equal the README's cell letter
            // for letter.
            case SelectionRule::Match::EmptyFile:
                pattern = "empty files but markers";
                break;
        }
        // Sets ignore order, so rules and README may list names differently; a pattern repeated
        // within a kind counts once.
        rules[kindName(rule.kind)].insert(pattern);
    }
    // Equality works both ways: a rule the README lacks fails, and so does a README name without a
    // rule.
    EXPECT_EQ(shown, rules);
}

}  // namespace
}  // namespace sweepkin
