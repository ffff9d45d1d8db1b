#include "engine/report_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sweepkin {
namespace {

const std::string kRule(88, '-');

std::string Line(LogStatus status, std::string_view directory, std::string_view name,
                 std::int64_t size) {
    std::string line;
    AppendEntryLine(line, status, directory, name, size);
    return line;
}

TEST(ReportLog, HeaderIsSixLines) {
    const std::string header = ReportLogHeader();
    const std::string title =
        "Sweepkin 1.1 report log - Copyright (C) 2026 The Sweepkin developers";
    const std::string columns = "Status  Filename" + std::string(62, ' ') + " Size (Kb)";
    EXPECT_EQ(header, title + "\n\n" + kRule + "\n" + columns + "\n\n" + kRule + "\n");
    EXPECT_EQ(columns.size(), 88u);
    EXPECT_EQ(columns.find("Size"), 79u) << "the size title starts in column 80";
}

TEST(ReportLog, EntryLinesHaveFixedColumns) {
    struct Case {
        LogStatus status;
        std::string directory, name;
        std::int64_t size;
        std::string expected;
    };
    const std::string name70 = "/" + std::string(69, 'n');
    const std::string name71 = "/" + std::string(60, 'a') + "0123456789";
    const Case cases[] = {
        {LogStatus::Deleted, "/", "A.TMP", 0, "Deleted /A.TMP" + std::string(64, ' ') + " 0   \n"},
        {LogStatus::Error, "/d/", "x.bak", 1023,
         "Error   /d/x.bak" + std::string(62, ' ') + " 0   \n"},
        {LogStatus::Error, "/d/", "x.bak", 1024,
         "Error   /d/x.bak" + std::string(62, ' ') + " 1   \n"},
        {LogStatus::Deleted, "/", "big", 123456LL << 10,
         "Deleted /big" + std::string(66, ' ') + " 123456\n"},
        {LogStatus::Deleted, "/", "huge", 5LL << 40,
         "Deleted /huge" + std::string(65, ' ') + " 5368709120\n"},
        {LogStatus::Deleted, "", name70, 0, "Deleted " + name70 + " 0   \n"},
        {LogStatus::Deleted, "", name71, 0, "Deleted ..." + name71.substr(4) + " 0   \n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line(c.status, c.directory, c.name, c.size), c.expected) << c.name;
    }
}

// Columns count characters, and a cut never splits one.
TEST(ReportLog, DisplayNameCountsAndCutsCharactersNotBytes) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    std::string shortName;
    AppendDisplayName(shortName, "/", e + e);
    EXPECT_EQ(shortName, "/" + e + e + std::string(67, ' '));

    std::string longName;
    std::string path = "/";
    for (int i = 0; i < 80; ++i) path += e;
    AppendDisplayName(longName, "", path);
    std::string expected = "...";
    for (int i = 0; i < 67; ++i) expected += e;
    EXPECT_EQ(longName, expected);
}

TEST(ReportLog, ControlCharactersAndBrokenBytesAreEscaped) {
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {"a\nb.tmp", "a\\nb.tmp"},
        {"tab\there", "tab\\there"},
        {"esc\x1b[31m", "esc\\x1B[31m"},
        {"back\\slash", "back\\\\slash"},
        {"bad\xFF\xC3", "bad\\xFF\\xC3"},
        {"c1\xC2\x9B", "c1\\xC2\\x9B"},
        {"del\x7F", "del\\x7F"},
        // Characters that reorder or break the line on screen.
        {"evil\xE2\x80\xAEgpj.exe", "evil\\u202Egpj.exe"},
        {"iso\xE2\x81\xA6late\xE2\x81\xA9", "iso\\u2066late\\u2069"},
        {"mark\xE2\x80\x8F\xD8\x9C", "mark\\u200F\\u061C"},
        {"line\xE2\x80\xA8para\xE2\x80\xA9", "line\\u2028para\\u2029"},
        {"fine\xE2\x80\x94"
         "dash",
         "fine\xE2\x80\x94"
         "dash"},
    };
    for (const Case& c : cases) {
        std::string line = Line(LogStatus::Deleted, "/", c.name, 0);
        EXPECT_EQ(line.substr(8, 1 + c.shown.size()), "/" + c.shown) << c.shown;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one entry, one line";
        const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_EQ(characters, 8 + 70 + 1 + 4 + 1);
    }
}

}  // namespace
}  // namespace sweepkin
