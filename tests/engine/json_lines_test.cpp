#include "engine/json_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sweepkin {
namespace {

using namespace std::string_literals;

std::string EntryLine(const JsonEntryLine& entry) {
    std::string out;
    EXPECT_TRUE(AppendJsonEntryLine(out, entry));
    return out;
}

std::string WithoutLineFeed(std::string line) {
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    return line;
}

std::string Printable(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(c);
        } else {
            shown.append("\\x").append(1, "0123456789ABCDEF"[byte >> 4]);
            shown.push_back("0123456789ABCDEF"[byte & 0xF]);
        }
    }
    return shown;
}

TEST(JsonLines, EachKindOfLineHasExactBytes) {
    JsonRunLine run;
    run.program = "1.1.0";
    run.drive = "/home";
    run.mountPoint = "/home";
    run.temporary = true;
    run.installation = true;
    run.report = ReportMode::View;
    run.started = "2026-12-13T13:30:00Z";
    std::string out;
    ASSERT_TRUE(AppendJsonRunLine(out, run));
    EXPECT_EQ(
        out,
        R"({"type":"run","format":"sweepkin-report","version":1,"program":"1.1.0",)"
        R"("drive":"/home","mountPoint":"/home","level":0,"kinds":["temporary","installation"],)"
        R"("defaultLocations":false,"report":"view","started":"2026-12-13T13:30:00Z"})"
        "\n");

    JsonEntryLine listed{"/home/a\x80.tmp",
                         JsonEntryStatus::Listed,
                         123,
                         2049,
                         std::numeric_limits<std::uint64_t>::max(),
                         -1,
                         {},
                         {}};
    EXPECT_EQ(EntryLine(listed),
              "{\"type\":\"entry\",\"path\":\"/home/a\xEF\xBF\xBD.tmp\","
              R"("pathBase64":"L2hvbWUvYYAudG1w","status":"listed","size":123,"device":2049,)"
              R"("inode":18446744073709551615,"modified":-1})"
              "\n");
    // A listed entry a removing run would leave says why.
    JsonEntryLine inUse{"/t/app.log", JsonEntryStatus::Listed, 5, 1, 2, 3, "in use", {}};
    EXPECT_EQ(EntryLine(inUse),
              R"({"type":"entry","path":"/t/app.log","status":"listed","size":5,"device":1,)"
              R"("inode":2,"modified":3,"cause":"in use"})"
              "\n");
    JsonEntryLine removed{"/t/x", JsonEntryStatus::Removed, 0, 1, 2, 3, "never written", {}};
    EXPECT_EQ(EntryLine(removed).find("cause"), std::string::npos);
    JsonEntryLine failed{"/t/x",     JsonEntryStatus::Failed, 0, 1, 2,
                         1700000000, "Permission denied",     {}};
    EXPECT_EQ(EntryLine(failed),
              R"({"type":"entry","path":"/t/x","status":"failed","size":0,"device":1,"inode":2,)"
              R"("modified":1700000000,"cause":"Permission denied"})"
              "\n");

    JsonEndLine end{JsonRunResult::Cancelled, 10, 20, 3, 4, 5, 6, {"one", "two \"2\""}};
    out.clear();
    ASSERT_TRUE(AppendJsonEndLine(out, end));
    EXPECT_EQ(out, R"({"type":"end","result":"cancelled","processedFiles":10,"kBytesProcessed":20,)"
                   R"("cleanedFiles":3,"kBytesFreed":4,"errorsFound":5,"elapsedSeconds":6,)"
                   R"("notes":["one","two \"2\""]})"
                   "\n");
}

TEST(JsonLines, StringsEscapeWhatJsonNeedsAndWhatActsOnScreen) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1B[31m\x1F\x7F", R"("\u0001\u001b[31m\u001f\u007f")"},
        {"\xC2\x9B"
         "2J",
         R"("\u009b2J")"},                                // C1 CSI
        {"a\xE2\x80\xAEgpj.exe", R"("a\u202egpj.exe")"},  // U+202E
        {"\xE2\x80\xA8\xE2\x81\xA6\xD8\x9C", R"("\u2028\u2066\u061c")"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        // One U+FFFD for every byte that is no UTF-8: a stray continuation byte, a
        // cut sequence, an overlong form, an encoded surrogate, beyond U+10FFFF.
        {"\x80", "\"\xEF\xBF\xBD\""},
        {"a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF4\x90\x80\x80x", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx\""},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_TRUE(AppendJsonString(out, c.text));
        EXPECT_EQ(out, "kept" + c.expected) << Printable(c.text);
    }
}

// Whatever the bytes, the line is one line of strict JSON that shows no raw control
// or reordering character, and reads back to exactly those bytes.
TEST(JsonLines, HostilePathsRoundTripByteExact) {
    struct Case {
        std::string path;
        bool base64;  // holds bytes that are no UTF-8
    };
    const Case cases[] = {
        {"/plain/name.tmp", false},
        {"/new\nline/and\rreturn\ttab", false},
        {"/\x1B]0;title\x07\x1B[2J", false},
        {"/quote\"/back\\slash/\\u0041/\\\"", false},
        {"/\xE2\x80\xAEgpj.exe", false},
        {"/\xC2\x85\xC2\x9B\x7F", false},
        {"/\xF0\x9F\x98\x80\xE2\x80\xA9", false},
        {"/\xEF\xBF\xBD-real-replacement-char", false},
        {std::string("/") + std::string(300, '\x01'), false},
        {"x", false},
        {"/latin1-\xE9t\xE9", true},
        {"/\xFF\xFE\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80", true},
        {"/cut\xE2\x82", true},
        {"/\xEF\xBF\xBD\xFF", true},  // a real U+FFFD beside a byte shown as one
        {"/\x1B\x9B"
         "2J\xE2\x80\xAE",
         true},
    };
    for (const auto& [path, base64] : cases) {
        SCOPED_TRACE(Printable(path));
        JsonEntryLine entry{path, JsonEntryStatus::Skipped, 7, 8, 9, 10, "cause\x1B" + path, {}};
        const std::string line = WithoutLineFeed(EntryLine(entry));
        for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
        EXPECT_EQ(line.find("\xE2\x80\xAE"), std::string::npos);
        EXPECT_EQ(line.find("\"pathBase64\":") != std::string::npos, base64);

        const JsonResult<JsonEntryLine> read = ParseEntryLine(line);
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(read.value->path, path);
        EXPECT_EQ(read.value->status, JsonEntryStatus::Skipped);
        EXPECT_EQ(read.value->size, 7);
        EXPECT_EQ(read.value->device, 8u);
        EXPECT_EQ(read.value->inode, 9u);
        EXPECT_EQ(read.value->modified, 10);

        JsonRunLine run;
        run.drive = path;
        run.mountPoint = path;
        std::string runLine;
        ASSERT_TRUE(AppendJsonRunLine(runLine, run));
        const JsonResult<JsonRunLine> readRun = ParseRunLine(WithoutLineFeed(runLine));
        ASSERT_TRUE(readRun.value) << readRun.error;
        EXPECT_EQ(readRun.value->drive, path);
        EXPECT_EQ(readRun.value->mountPoint, path);
    }
}

TEST(JsonLines, RunAndEndLinesRoundTrip) {
    JsonRunLine run{"1.1.0", "/",  "/", 3, false, true, false, true, ReportMode::Create,
                    "2026",  false};
    std::string out;
    ASSERT_TRUE(AppendJsonRunLine(out, run));
    const JsonResult<JsonRunLine> readRun = ParseRunLine(WithoutLineFeed(out));
    ASSERT_TRUE(readRun.value) << readRun.error;
    EXPECT_EQ(readRun.value->program, "1.1.0");
    EXPECT_EQ(readRun.value->level, 3);
    EXPECT_FALSE(readRun.value->temporary);
    EXPECT_TRUE(readRun.value->unneeded);
    EXPECT_FALSE(readRun.value->installation);
    EXPECT_TRUE(readRun.value->defaultLocations);
    EXPECT_EQ(readRun.value->report, ReportMode::Create);
    EXPECT_EQ(readRun.value->started, "2026");

    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    JsonEndLine end{JsonRunResult::Incomplete, big, 1, 2, 3, 4, 5, {"", "\xE2\x80\xAEx", "a\nb"}};
    out.clear();
    ASSERT_TRUE(AppendJsonEndLine(out, end));
    const JsonResult<JsonEndLine> readEnd = ParseEndLine(WithoutLineFeed(out));
    ASSERT_TRUE(readEnd.value) << readEnd.error;
    EXPECT_EQ(readEnd.value->result, JsonRunResult::Incomplete);
    EXPECT_EQ(readEnd.value->processedFiles, big);
    EXPECT_EQ(readEnd.value->elapsedSeconds, 5);
    EXPECT_EQ(readEnd.value->notes, end.notes);
}

TEST(JsonLines, ParserDecodesEscapesAndIntegersAtTheirLimits) {
    const JsonResult<JsonObject> read = ParseJsonLine(
        " {\"s\" : \"\\u0041\\u00e9\\u20AC\\ud83d\\ude00\\/\\u0000\" "
        ",\t\"min\":-9223372036854775808,"
        "\"max\":18446744073709551615,\"zero\":-0,\"t\":true,\"f\":false,\"n\":null,"
        "\"a\":[ ],\"b\":[\"x\" , \"\\\"\"]}\r\n");
    ASSERT_TRUE(read.value) << read.error;
    const JsonObject& o = *read.value;
    ASSERT_EQ(o.size(), 9u);
    EXPECT_EQ(o[0].value.text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80/"s + '\0');
    EXPECT_EQ(o[1].value.AsInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(o[1].value.AsUint64(), std::nullopt);
    EXPECT_EQ(o[2].value.AsUint64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(o[2].value.AsInt64(), std::nullopt);
    EXPECT_EQ(o[3].value.AsInt64(), 0);
    EXPECT_EQ(o[3].value.AsUint64(), 0u);
    EXPECT_TRUE(o[4].value.boolean);
    EXPECT_EQ(o[5].value.type, JsonValue::Type::Boolean);
    EXPECT_FALSE(o[5].value.boolean);
    EXPECT_EQ(o[6].value.type, JsonValue::Type::Null);
    EXPECT_TRUE(o[7].value.strings.empty());
    EXPECT_EQ(o[8].value.strings, (std::vector<std::string>{"x", "\""}));
    EXPECT_EQ(JsonLineType(o), "");
}

TEST(JsonLines, ParserRejectsAnythingNotStrictlyOneFlatObject) {
    const std::string cases[] = {
        "",
        " ",
        "[]",
        "\"a\"",
        "{",
        "{}x",
        "{}{}",
        "{} ,",
        "\xEF\xBB\xBF{}",  // byte order mark
        "{\"a\":1,}",
        "{,\"a\":1}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":1,\"\\u0061\":2}",  // the same key, spelled otherwise
        "{\"a\":{}}",
        "{\"a\":[[]]}",
        "{\"a\":[1]}",
        "{\"a\":[\"x\",]}",
        "{\"a\":[\"x\"}",
        "{\"a\":1.0}",
        "{\"a\":1e3}",
        "{\"a\":01}",
        "{\"a\":-}",
        "{\"a\":+1}",
        "{\"a\":18446744073709551616}",
        "{\"a\":-9223372036854775809}",
        "{\"a\":99999999999999999999999}",
        "{\"a\":tru}",
        "{\"a\":True}",
        "{\"a\":nul}",
        "{\"a\":\"x}",
        "{\"a\":\"\\x41\"}",
        "{\"a\":\"\\U0041\"}",
        "{\"a\":\"\\u00G1\"}",
        "{\"a\":\"\\u004\"}",
        "{\"a\":\"\\\"}",
        "{\"a\":\"\\ud800\"}",
        "{\"a\":\"\\ud800x\"}",
        "{\"a\":\"\\ud800\\u0041\"}",
        "{\"a\":\"\\ud800\\ud800\"}",
        "{\"a\":\"\\udc00\\ud800\"}",
        "{\"a\":\"\\udfff\"}",
        "{\"a\":\"tab\there\"}",
        "{\"a\":\"nl\nhere\"}",
        "{\"a\":\"nul\0here\"}"s,
        "{\"a\":\"\x80\"}",
        "{\"a\":\"\xED\xA0\x80\"}",  // a surrogate written raw
        "{\"a\":1}\0"s,
        "{\"a\":1}\f",
    };
    for (const std::string& line : cases) {
        const JsonResult<JsonObject> read = ParseJsonLine(line);
        EXPECT_FALSE(read.value) << Printable(line);
        EXPECT_FALSE(read.error.empty()) << Printable(line);
    }
}

TEST(JsonLines, LongPathsAreWrittenWholeAndReadersStopAtTheirLimit) {
    // A path in a deep tree (265 folders of 250-byte names) outgrows any small line:
    // the format has no limit, and the writer writes it whole.
    std::string out = "before\n";
    JsonEntryLine entry;
    for (int level = 0; level < 265; ++level)
        entry.path += "/" + std::string(250, 'a' + level % 26);
    entry.path.append("/x\x01");
    entry.status = JsonEntryStatus::Trashed;
    entry.trashPath = entry.path + ".2";
    ASSERT_TRUE(AppendJsonEntryLine(out, entry));
    ASSERT_GT(out.size(), 64u * 1024);
    const JsonResult<JsonEntryLine> read = ParseEntryLine(WithoutLineFeed(out.substr(7)));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->path, entry.path);
    EXPECT_EQ(read.value->trashPath, entry.trashPath);

    // A reader takes lines up to its limit, to keep a hostile file's memory bounded.
    std::string longest = "{\"a\":\"" + std::string(kMaxJsonLineLength - 8, 'x') + "\"}";
    ASSERT_EQ(longest.size(), kMaxJsonLineLength);
    EXPECT_TRUE(ParseJsonLine(longest).value);
    longest.insert(1, " ");
    EXPECT_FALSE(ParseJsonLine(longest).value);
}

// Lines that are valid JSON but no line the writer gives: none of them may name a
// path other than what a person reads in the file.
TEST(JsonLines, TypedReadersRejectLinesTheWriterNeverGives) {
    const std::string tail = R"(,"size":1,"device":2,"inode":3,"modified":4)";
    const std::string listed = R"({"type":"entry","path":"/a","status":"listed")";
    const std::string cases[] = {
        listed + R"(,"size":1,"device":2,"inode":3})",
        listed + tail + R"(,"extra":1})",
        listed + tail + R"(,"cause":1})",
        R"({"type":"entry","path":"/a","status":"removed")" + tail + R"(,"cause":"x"})",
        listed + R"(,"size":-1,"device":2,"inode":3,"modified":4})",
        listed + R"(,"size":"1","device":2,"inode":3,"modified":4})",
        listed + R"(,"size":1,"device":-2,"inode":3,"modified":4})",
        listed + R"(,"size":18446744073709551615,"device":2,"inode":3,"modified":4})",
        R"({"type":"entry","path":"/a","status":"failed")" + tail + "}",
        R"({"type":"entry","path":"/a","status":"Listed")" + tail + "}",
        R"({"type":"entry","path":"","status":"listed")" + tail + "}",
        R"({"type":"entry","path":"/a\u0000b","status":"listed")" + tail + "}",
        R"({"type":"entry","path":null,"status":"listed")" + tail + "}",
        R"({"type":"run","path":"/a","status":"listed")" + tail + "}",
        R"({"path":"/a","status":"listed")" + tail + "}",
        // The base64 form: only for bytes that are no UTF-8, canonical, and exactly
        // the bytes the readable form shows.
        R"({"type":"entry","path":"/a","pathBase64":"L2E=","status":"listed")" + tail + "}",
        "{\"type\":\"entry\",\"path\":\"/\xEF\xBF\xBD\",\"pathBase64\":\"L4A\",\"status\":"
        "\"listed\"" +
            tail + "}",
        "{\"type\":\"entry\",\"path\":\"/\xEF\xBF\xBD\",\"pathBase64\":\"L4B=\",\"status\":"
        "\"listed\"" +
            tail + "}",
        "{\"type\":\"entry\",\"path\":\"/\xEF\xBF\xBD\",\"pathBase64\":\"L4A=\\n\",\"status\":"
        "\"listed\"" +
            tail + "}",
        R"({"type":"entry","path":"/safe","pathBase64":"L2V0Y4A=","status":"listed")" + tail + "}",
        "{\"type\":\"entry\",\"path\":\"\\u0000\xEF\xBF\xBD\",\"pathBase64\":\"AIA=\",\"status\":"
        "\"listed\"" +
            tail + "}",
        "{\"type\":\"entry\",\"path\":\"/\xEF\xBF\xBD\",\"pathBase64\":1,\"status\":"
        "\"listed\"" +
            tail + "}",
    };
    for (const std::string& line : cases) {
        const JsonResult<JsonEntryLine> read = ParseEntryLine(line);
        EXPECT_FALSE(read.value) << line;
        EXPECT_FALSE(read.error.empty()) << line;
    }
    EXPECT_TRUE(ParseEntryLine(listed + tail + "}").value);
    EXPECT_EQ(ParseEntryLine("{\"type\":\"entry\",\"path\":\"/\xEF\xBF\xBD\",\"pathBase64\":"
                             "\"L4A=\",\"status\":\"listed\"" +
                             tail + "}")
                  .value->path,
              "/\x80");

    const std::string run =
        R"({"type":"run","format":"sweepkin-report","version":1,"program":"1.1.0",)"
        R"("drive":"/","mountPoint":"/","level":0,)";
    const std::string runTail = R"(,"defaultLocations":false,"report":"create","started":"s"})";
    EXPECT_TRUE(ParseRunLine(run + R"("kinds":[])" + runTail).value);
    const std::string runCases[] = {
        run + R"("kinds":["temporary","temporary"])" + runTail,
        run + R"("kinds":["other"])" + runTail,
        run + R"("kinds":"temporary")" + runTail,
        run + R"("kinds":[])" + R"(,"defaultLocations":0,"report":"create","started":"s"})",
        run + R"("kinds":[])" + R"(,"defaultLocations":false,"report":"log","started":"s"})",
        R"({"type":"run","format":"sweepkin-report","version":2,"program":"1.1.0",)"
        R"("drive":"/","mountPoint":"/","level":0,"kinds":[])" +
            runTail,
        R"({"type":"run","format":"other","version":1,"program":"1.1.0",)"
        R"("drive":"/","mountPoint":"/","level":0,"kinds":[])" +
            runTail,
        R"({"type":"run","format":"sweepkin-report","version":1,"program":"1.1.0",)"
        R"("drive":"/","mountPoint":"/","level":4,"kinds":[])" +
            runTail,
    };
    for (const std::string& line : runCases) EXPECT_FALSE(ParseRunLine(line).value) << line;

    const std::string endLine =
        R"({"type":"end","result":"finished","processedFiles":1,"kBytesProcessed":2,)"
        R"("cleanedFiles":3,"kBytesFreed":4,"errorsFound":5,"elapsedSeconds":6,"notes":[]})";
    EXPECT_TRUE(ParseEndLine(endLine).value);
    EXPECT_FALSE(ParseEndLine(endLine.substr(0, endLine.size() - 12) + "}").value);
    EXPECT_FALSE(ParseRunLine(endLine).value);
    EXPECT_FALSE(ParseEntryLine(endLine).value);
}

// A run to the trash writes version 2, and only it: readers of version 1 keep reading
// every other report. Its trashed entries carry where they went, exactly.
TEST(JsonLines, TrashRunsAreVersionTwoWithTheirTrashPaths) {
    JsonRunLine run;
    run.program = "1.1.0";
    run.drive = run.mountPoint = "/";
    run.level = 1;
    run.started = "s";
    std::string out;
    ASSERT_TRUE(AppendJsonRunLine(out, run));
    EXPECT_NE(out.find("\"version\":1,"), std::string::npos);
    EXPECT_EQ(out.find("toTrash"), std::string::npos);
    run.toTrash = true;
    out.clear();
    ASSERT_TRUE(AppendJsonRunLine(out, run));
    EXPECT_NE(out.find("\"version\":2,"), std::string::npos);
    EXPECT_NE(out.find(",\"toTrash\":true,"), std::string::npos);
    out.pop_back();
    const JsonResult<JsonRunLine> read = ParseRunLine(out);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_TRUE(read.value->toTrash);

    JsonEntryLine trashed{"/a\x80.tmp", JsonEntryStatus::Trashed,   1, 2, 3, 4,
                          "",           "/.Trash-0/files/a\x80.tmp"};
    const std::string line = EntryLine(trashed);
    EXPECT_NE(line.find("\"status\":\"trashed\""), std::string::npos);
    EXPECT_NE(line.find("\"trashPathBase64\":"), std::string::npos);
    const JsonResult<JsonEntryLine> entry = ParseEntryLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(entry.value) << entry.error;
    EXPECT_EQ(entry.value->trashPath, trashed.trashPath);

    const std::string head =
        R"({"type":"run","format":"sweepkin-report","program":"1.1.0","drive":"/",)"
        R"("mountPoint":"/","level":1,"kinds":[],"defaultLocations":false,"report":"create",)"
        R"("started":"s",)";
    const std::string entryHead =
        R"({"type":"entry","path":"/a","size":0,"device":1,"inode":2,"modified":3,)";
    const std::string refused[] = {
        head + R"("version":2})",
        head + R"("version":2,"toTrash":false})",
        head + R"("version":1,"toTrash":true})",
        head + R"("version":3,"toTrash":true})",
        // A forged "listing" that moved entries to the trash: no writer gives it.
        std::string(head).replace(head.find(R"("level":1)"), 9, R"("level":0)") +
            R"("version":2,"toTrash":true})",
    };
    EXPECT_TRUE(ParseRunLine(head + R"("version":2,"toTrash":true})").value);
    for (const std::string& bad : refused) EXPECT_FALSE(ParseRunLine(bad).value) << bad;
    EXPECT_FALSE(ParseEntryLine(entryHead + R"("status":"trashed"})").value);
    EXPECT_FALSE(ParseEntryLine(entryHead + R"("status":"trashed","trashPath":""})").value);
    EXPECT_FALSE(
        ParseEntryLine(entryHead + R"("status":"listed","trashPath":"/t/files/a"})").value);
}

TEST(JsonLines, CachedEntriesNameTheirLocation) {
    JsonEntryLine cached;
    cached.path = "/home/a/.cache/pip/http-v2";
    cached.cacheLocation = "/home/a/.cache/p\xFFp/";
    std::string line;
    ASSERT_TRUE(AppendJsonEntryLine(line, cached));
    EXPECT_NE(line.find(R"("kind":"cached","location":)"), std::string::npos) << line;
    const JsonResult<JsonEntryLine> read = ParseEntryLine(WithoutLineFeed(line));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->cacheLocation, cached.cacheLocation);

    const std::string head =
        R"({"type":"entry","path":"/a","status":"listed","size":0,"device":1,"inode":2,)"
        R"("modified":3)";
    EXPECT_FALSE(ParseEntryLine(head + R"(,"kind":"temporary","location":"/c/"})").value);
    EXPECT_FALSE(ParseEntryLine(head + R"(,"kind":"cached"})").value);
    EXPECT_FALSE(ParseEntryLine(head + R"(,"kind":"cached","location":""})").value);
    EXPECT_FALSE(ParseEntryLine(head + R"(,"location":"/c/"})").value);
}

TEST(JsonLines, Base64IsStandardAndDecodesOnlyItsCanonicalForm) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\x00"s, "+/8A"},
    };
    for (const auto& [bytes, text] : vectors) {
        std::string out;
        EXPECT_TRUE(Base64Encode(out, bytes));
        EXPECT_EQ(out, text);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
    const std::string rejected[] = {"Zg",   "Zg=",  "Zh==", "Zm9=", "Zg==Zg==", "Zm9v\n",
                                    "Z-8A", "Z_8A", "====", "Zm=v", "Zg=A",     " Zm9"};
    for (const std::string& text : rejected) EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
}

}  // namespace
}  // namespace sweepkin
