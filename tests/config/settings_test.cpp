/*
 * Checks how settings are read from and written to an INI file, using real files in a temporary
 * folder made for each fixture test. The fixture first points the environment at that folder; a
 * test then usually puts down exact bytes with Given, reads or writes through Settings, and
 * compares the bytes, modes and folder listing that result. Refused writes arrive as
 * SettingsWriteError, which WriteFailure turns into text to compare. The environment belongs to
 * the whole process, so a test that changes it does so before it builds the Settings that should
 * see it. Some ownership tests need root and skip themselves otherwise.
 */
#include "config/settings.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace sweepkin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode and stream buffer iterators bring CR, NUL and blanks through unchanged, which the
// byte comparisons depend on. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the content in place, so an existing file keeps its inode, owner and mode. The length
// comes from the view and not from a terminator, so text with NUL bytes is written whole.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Turns "a\nb\n" into "a\r\nb\r\n". The input must have bare LF ends, because a CR already there
// would be doubled.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Names come back sorted because directory iteration has no fixed order. Dot files are included,
// so a temporary file left behind by a write makes a listing comparison fail.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs check in a child process that has lost the administrator's power to ignore
// permissions, so that an unwritable folder is unwritable even when the tests run as
// root. The child's exit status is check's result.
bool RunWithoutPermissionOverride(const std::function<bool()>& check) {
    // Without root the permission bits already apply, so the check can run in this process.
    if (geteuid() != 0) return check();
    // The capabilities are dropped in a child so that the parent keeps them for the later tests
    // and for cleaning up. Memory changed in the child does not come back, so check has to report
    // through its return value.
    const pid_t child = fork();
    if (child == 0) {
        // Version 3 of this interface describes 64 capabilities in two 32-bit halves, hence the
        // array of two. The three dropped here have the numbers 1, 2 and 3, so they all lie in the
        // first half.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        // Status 2 keeps a failed system call from passing for a successful check; the parent
        // accepts nothing but 0.
        if (syscall(SYS_capget, &header, data) != 0) _exit(2);
        data[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (syscall(SYS_capset, &header, data) != 0) _exit(2);
        // _exit leaves at once, without running the exit handlers or flushing the stdio buffers
        // that the child inherited from the test program.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so it counts as a failed check.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // TMP and TEMP point into the fixture from here on; take the system's folder once.
        static const fs::path systemTemp = fs::temp_directory_path();
        // mkdtemp overwrites the six X characters in the string itself, so the pattern must be
        // modifiable and root_ is taken from it after the call.
        std::string pattern = (systemTemp / "sweepkin-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "tmp");
        setenv("HOME", (root_ / "home").c_str(), 1);
        // The config, data and state folders are named here but not made. Tests rely on that to
        // see that a read creates no folder and that a first write does.
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
        setenv("TEMP", (root_ / "tmp").c_str(), 1);
        setenv("TMP", (root_ / "tmp").c_str(), 1);
        config_ = root_ / "config";
        file_ = config_ / "Sweepkin.ini";
    }

    void TearDown() override {
        // Folders made unwritable by a test must be writable again to be removed.
        std::error_code ignored;
        // The calls take an error code so that a failed cleanup step does not throw out of
        // TearDown. The iterator enters a folder when it is incremented, so the owner's bits are
        // added in the loop body, before that step needs them.
        for (auto it = fs::recursive_directory_iterator(root_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            // is_directory follows links, so without the second condition a link to a folder would
            // have the permissions of its target changed, possibly outside the fixture.
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(root_, ignored);
    }

    // The settings file holding text, in the configuration folder.
    void Given(std::string_view text) {
        // An existing folder is no error here, so a loop can call Given for case after case. The
        // file is truncated and not replaced, so a mode or owner set by an earlier case stays
        // until the file is removed.
        fs::create_directories(config_);
        WriteBytes(file_, text);
    }

    // The message of the SettingsWriteError that write throws, or "" when it throws none.
    static std::string WriteFailure(const std::function<void()>& write) {
        // Only the expected exception type becomes text. Anything else escapes and fails the test,
        // so a wrong exception cannot pass for a refusal.
        try {
            write();
        } catch (const SettingsWriteError& error) {
            return error.what();
        }
        return "";
    }

    fs::path root_;
    fs::path config_;
    fs::path file_;
};

// --- the integer conversion ------------------------------------------------------------

TEST(ParseProfileIntegerTest, ConvertsAsTheProfileFunctionsDo) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // Leading spaces are skipped, but tabs are not. Then come either decimal digits with an
    // optional sign or hexadecimal digits after $, x or 0x without a sign, and nothing may follow.
    // Decimal numbers must fit the signed range, while hexadecimal ones may fill 32 bits and are
    // read as two's complement: 2147483648 is refused, but $80000000 gives INT32_MIN. Leading
    // zeros do not count towards an overflow. The s suffix on the last case keeps its NUL as a
    // second character.
    const std::vector<Case> cases = {
        {"0", 0},
        {"12", 12},
        {"+7", 7},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"   42", 42},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00000000002147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"  $fF", 255},
        {"  0x10", 16},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
        {"$80000000", INT32_MIN},
        {"$7FFFFFFF", INT32_MAX},
        {"$0000000001", 1},
        {"$100000000", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"$", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"1.5", std::nullopt},
        {"- 5", std::nullopt},
        {"-$1", std::nullopt},
        {"$-1", std::nullopt},
        {"+0x1", std::nullopt},
        {"0x$1", std::nullopt},
        {"0x 5", std::nullopt},
        {"$g", std::nullopt},
        {"\t5", std::nullopt},
        {"true", std::nullopt},
        {"5\0"s, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseProfileInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

// --- where the file lies -----------------------------------------------------------------

TEST_F(SettingsTest, PathFollowsXdgConfigHomeWhenItIsAbsolute) {
    const std::string home = (root_ / "home").string();
    struct Case {
        const char* config;  // nullptr: unset
        std::string path;
    };
    // An empty or relative folder is treated like an unset one and falls back to .config in the
    // home folder. Trailing slashes are dropped, so "/srv/cfg//" does not leave doubled slashes in
    // the path.
    const std::vector<Case> cases = {
        {"/srv/cfg", "/srv/cfg/Sweepkin.ini"},     {"/srv/cfg//", "/srv/cfg/Sweepkin.ini"},
        {"", home + "/.config/Sweepkin.ini"},      {"relative/cfg", home + "/.config/Sweepkin.ini"},
        {nullptr, home + "/.config/Sweepkin.ini"},
    };
    for (const Case& c : cases) {
        // setenv cannot express an unset variable, so the null case goes through unsetenv. It
        // differs from the empty string, which is a case of its own.
        if (c.config != nullptr) {
            setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(SettingsPath(), c.path) << (c.config ? c.config : "(unset)");
        // This Settings is built after the environment has changed, so it has to arrive at the
        // same path as the free function.
        EXPECT_EQ(Settings().Path(), c.path);
    }
}

// --- reading -----------------------------------------------------------------------------

TEST_F(SettingsTest, MissingFileGivesDefaultsAndCreatesNothing) {
    const Settings settings;
    EXPECT_EQ(settings.ReadText("About", "Show", "default"), "default");
    EXPECT_EQ(settings.ReadInteger("Options", "Agressivity", 2), 2);
    EXPECT_EQ(settings.ReadInteger("Drive", "Drive", 0), 0);
    EXPECT_TRUE(settings.ReadBool("About", "Show", true));
    EXPECT_FALSE(settings.ReadBool("Configuration", "Server", false));
    // SetUp did not make this folder, so its absence shows that none of the reads above created
    // it.
    EXPECT_FALSE(fs::exists(config_));
}

// A hand-made file that exercises the reading rules; read with LF and with CR LF ends.
constexpr std::string_view kHandMade =
    "; made by hand\n"
    "Stray=before any section\n"
    "[About]\n"
    "Show=0\n"
    "  [ options ]  \n"
    "  AGRESSIVITY  =   0x10   \n"
    "Report=\"7\"\n"
    "Temporary='1'\n"
    "Unneeded=\"\n"
    "Quoted=\"a\"b\"\n"
    "Mixed=\"x'\n"
    "Installation\n"
    "Default=\n"
    "Empty =  \t\n"
    ";Server=1\n"
    "[Options]\n"
    "Late=1\n"
    "[Drive]\n"
    "Drive=3\n"
    "drive=4\n"
    "[Lisence\n"
    "Show=5\n";

TEST_F(SettingsTest, ReadsByTheProfileRules) {
    struct Case {
        std::string section, key, defaultValue, value;
    };
    // Section and key names match without regard to case or to blanks around them, which is how "
    // [ options ]  " answers to "Options". That section also ends the search: the later [Options]
    // is not consulted, so Late falls back to the default. A key without '=' counts as missing,
    // while one with nothing after '=' is present and reads as empty.
    const std::vector<Case> cases = {
        {"about", "SHOW", "d", "0"},
        {"Options", "Agressivity", "d", "0x10"},
        {"  Options ", "\tagressivity ", "d", "0x10"},
        {"Options", "Report", "d", "7"},     // one pair of quotes goes
        {"Options", "Temporary", "d", "1"},  // single quotes too
        {"Options", "Unneeded", "d", "\""},  // a lone quote stays
        {"Options", "Quoted", "d", "a\"b"},
        {"Options", "Mixed", "d",
         "\"x'"},  // quotes that do not match stay     // only the outer pair goes
        {"Options", "Installation", "d", "d"},  // no '=': no value
        {"Options", "Default", "d", ""},        // present and empty
        {"Options", "Empty", "d", ""},          //
        {"Options", "Server", "d", "d"},        // commented out
        {"Options", ";Server", "d", "d"},       //
        {"Options", "Late", "d", "d"},          // only the first [Options] counts
        {"Drive", "Drive", "d", "3"},           // the first of two keys
        {"Drive", "Show", "d", "5"},            // "[Lisence" opens no section
        {"Lisence", "Show", "d", "d"},          //
        {"", "Stray", "d", "d"},                // lines before any section
        {"Options", "", "d", "d"},              //
        {"Nowhere", "Show", "d  ", "d"},        // the default loses trailing spaces
        {"Nowhere", "Show", "\"q\"", "q"},      // and its quotes, like a value
    };
    // Both line endings must give the same values. In the CR LF form "Default=" is followed by a
    // CR, which would show up in the value if it were not taken as part of the line end.
    for (const std::string& text : {std::string(kHandMade), WithCrLf(kHandMade)}) {
        Given(text);
        const Settings settings;
        for (const Case& c : cases) {
            EXPECT_EQ(settings.ReadText(c.section, c.key, c.defaultValue), c.value)
                << c.section << "/" << c.key
                << (text.find('\r') != std::string::npos ? " CR LF" : " LF");
            // A key is there exactly when its read does not fall back to the default.
            EXPECT_EQ(ini::HasProfileKey(text, c.section, c.key),
                      ini::ReadProfileString(text, c.section, c.key, "\x01") != "\x01")
                << c.section << "/" << c.key;
        }
        EXPECT_EQ(settings.ReadInteger("Options", "Agressivity", 2), 16);
        EXPECT_EQ(settings.ReadInteger("Options", "Report", 2), 7);
        // The key is present but empty. ReadText returns that empty text, whereas ReadBool finds
        // no number in it and returns the caller's default, so the two calls differ.
        EXPECT_TRUE(settings.ReadBool("Options", "Default", true));
        EXPECT_FALSE(settings.ReadBool("Options", "Default", false));
    }
}

TEST_F(SettingsTest, IntegersAndBooleansGoThroughTheConversion) {
    struct Case {
        std::string value;
        std::int32_t integer;  // read with the default -9
        bool withFalse, withTrue;
    };
    // A value that converts is true when it is not zero, whatever the default. One that does not
    // convert gives the default back, which is why its last two columns differ. 4294967296 is 2 to
    // the power of 32: it must fall back to -9 and not wrap round to 0.
    const std::vector<Case> cases = {
        {"2", 2, true, true},          {"-1", -1, true, true},          {"$1", 1, true, true},
        {"0", 0, false, false},        {"0x10", 16, true, true},        {"\"5\"", 5, true, true},
        {"true", -9, false, true},     {"", -9, false, true},           {"1 2", -9, false, true},
        {"$FFFFFFFF", -1, true, true}, {"4294967296", -9, false, true},
    };
    for (const Case& c : cases) {
        Given("[Options]\nKey=" + c.value + "\n");
        const Settings settings;
        EXPECT_EQ(settings.ReadInteger("Options", "Key", -9), c.integer) << c.value;
        EXPECT_EQ(settings.ReadBool("Options", "Key", false), c.withFalse) << c.value;
        EXPECT_EQ(settings.ReadBool("Options", "Key", true), c.withTrue) << c.value;
    }
}

TEST_F(SettingsTest, ReadsAtMost1023Characters) {
    // The lengths lie just below, at and just above the limit, with one far beyond it: 1022 and
    // 1023 come back whole, while 1024 and 100000 both come back as 1023.
    for (std::size_t length : {1022u, 1023u, 1024u, 100000u}) {
        Given("[A]\nK=" + std::string(length, 'v') + "\n");
        EXPECT_EQ(Settings().ReadText("A", "K", "").size(), std::min<std::size_t>(length, 1023))
            << length;
    }
    // The cut comes after the quotes are gone.
    Given("[A]\nK=\"" + std::string(1023, 'v') + "\"\n");
    // The raw value is 1025 characters long with its quotes. Cutting it first would leave the
    // opening quote and 1022 letters, and the lone quote would then stay.
    EXPECT_EQ(Settings().ReadText("A", "K", ""), std::string(1023, 'v'));
}

// Damaged files: reads never fail, and a write keeps all it does not change.
TEST_F(SettingsTest, DamagedFilesReadAndWriteSafely) {
    std::string noise;
    // The fixed seed and the unsigned wrap-around give the same 65536 bytes in each run, so a
    // failure can be repeated. The top byte is used because the low bits of such a generator
    // repeat after short periods.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise += static_cast<char>(seed >> 24);
    }
    struct Case {
        std::string name, text, show;  // About/Show as read, "d" for the default
    };
    // The s suffix keeps the NUL bytes that a plain literal would end at. A NUL inside a name
    // stops it from matching, so Sh\0ow is not Show, but a NUL in a value ends the value, so
    // "1\0junk" reads as 1. A lone CR ends no line, so that whole text is one line and sets no
    // key.
    const std::vector<Case> cases = {
        {"empty", "", "d"},
        {"byte-order mark", "\xEF\xBB\xBF[About]\nShow=0\n", "0"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "d"},
        {"no line end", "[About]\nShow=0", "0"},
        {"NUL bytes", "[About]\nSh\0ow=0\nShow=1\0junk\n"s, "1"},
        {"NUL in a section name", "[Ab\0out]\nShow=0\n"s, "d"},
        {"lone CR ends no line", "[About]\rShow=0\r", "d"},
        {"long line", std::string(1 << 20, 'x') + "\n[About]\nShow=0\n", "0"},
        {"no line end at all", std::string(1 << 20, '='), "d"},
        {"brackets only", "[\n]\n[]\n[[]]\n=\n==\n", "d"},
        {"noise", noise, "d"},
    };
    for (const Case& c : cases) {
        Given(c.text);
        Settings settings;
        EXPECT_EQ(settings.ReadText("About", "Show", "d"), c.show) << c.name;
        EXPECT_EQ(settings.ReadInteger("About", "Show", 7), c.show == "d" ? 7 : std::stoi(c.show))
            << c.name;
        // None of the texts has a [Zed] section, so this write has to append one. That makes the
        // old text a prefix of the new file, which the next check uses.
        settings.WriteInteger("Zed", "Key", 1);
        const std::string after = ReadBytes(file_);
        EXPECT_TRUE(after.starts_with(c.text)) << c.name;
        // At most 16 bytes may be added: a line end to close the last line, then the header and
        // the key with their own ends. It is a bound and not an exact size because the added ends
        // may be LF and the first one may not be needed.
        EXPECT_LE(after.size(), c.text.size() + std::string_view("\r\n[Zed]\r\nKey=1\r\n").size())
            << c.name;
        EXPECT_EQ(settings.ReadInteger("Zed", "Key", 0), 1) << c.name;
        // Asked again after the write, because the added section must not change what the damaged
        // part reads as.
        EXPECT_EQ(settings.ReadText("About", "Show", "d"), c.show) << c.name;
    }
}

// --- writing -----------------------------------------------------------------------------

TEST_F(SettingsTest, FirstWriteCreatesFolderAndFile) {
    // Two levels are missing here, so making just the last folder would not be enough.
    const fs::path deep = root_ / "new" / "config";
    setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
    Settings().WriteBool("About", "Show", true);
    EXPECT_EQ(ReadBytes(deep / "Sweepkin.ini"), "[About]\nShow=1\n");
    EXPECT_THAT(Listing(deep), ::testing::ElementsAre("Sweepkin.ini"));
}

// Holds what a careless rewrite would lose: comments, blank lines, uneven blanks around values, an
// unfamiliar key and an unfamiliar section.
constexpr std::string_view kKeptByHand =
    "; Sweepkin settings, kept by hand\n"
    "\n"
    "[About]\n"
    "Show=1\n"
    "Colour=blue\n"
    "\n"
    "[Options]\n"
    "; the kinds to clean\n"
    "Temporary = 1\n"
    "Unneeded=0\n"
    "Agressivity=  3   \n"
    "\n"
    "; the drive\n"
    "[Drive]\n"
    "Drive=2\n"
    "[Unknown]\n"
    "Anything=at all\n";

// The same file after the six writes of the next test. Changed values keep the blanks around them,
// Installation joins its section ahead of the blank line and the comment that lead to [Drive], and
// the missing [Configuration] section goes at the end.
constexpr std::string_view kKeptByHandWritten =
    "; Sweepkin settings, kept by hand\n"
    "\n"
    "[About]\n"
    "Show=1\n"
    "Colour=blue\n"
    "\n"
    "[Options]\n"
    "; the kinds to clean\n"
    "Temporary = 1\n"
    "Unneeded=1\n"
    "Agressivity=  0   \n"
    "Installation=0\n"
    "\n"
    "; the drive\n"
    "[Drive]\n"
    "Drive=-1\n"
    "[Unknown]\n"
    "Anything=at all\n"
    "[Configuration]\n"
    "Server=1\n";

TEST_F(SettingsTest, WritesChangeOnlyTheirValue) {
    for (bool crlf : {false, true}) {
        const auto ends = [crlf](std::string_view text) {
            return crlf ? WithCrLf(text) : std::string(text);
        };
        Given(ends(kKeptByHand));
        Settings settings;
        settings.WriteInteger("Options", "Agressivity", 0);
        // The old and new pieces have the same length, and the three blanks after the number must
        // survive. The first match for two blanks and a 3 is the Agressivity line.
        EXPECT_EQ(ReadBytes(file_),
                  ends(std::string(kKeptByHand).replace(kKeptByHand.find("  3"), 3, "  0")));
        // The names match in another case, but the file keeps its own spelling: the expected text
        // still says Options and Unneeded.
        settings.WriteBool("options", "UNNEEDED", true);
        settings.WriteBool("Options", "Installation", false);
        settings.WriteBool("About", "Show", true);  // the same value
        settings.WriteInteger("Drive", "Drive", -1);
        settings.WriteBool("Configuration", "Server", true);
        EXPECT_EQ(ReadBytes(file_), ends(kKeptByHandWritten)) << (crlf ? "CR LF" : "LF");
    }
}

TEST_F(SettingsTest, WriteEdgeCases) {
    struct Case {
        std::string name, before, section, key, value, after;
    };
    // A new key goes after the last line of the first matching section that is neither blank nor a
    // comment, so a note above the next header stays with that header. Added lines take the line
    // end the file uses, or LF when it has none. Replacing a value drops its quotes but keeps the
    // blanks around it, and does not add a missing final line end. The bare "Show" line has no
    // '=', so the write passes over it to the real key.
    const std::vector<Case> cases = {
        {"empty file", "", "About", "Show", "1", "[About]\nShow=1\n"},
        {"no line end, key there", "[About]\nShow=0", "About", "Show", "1", "[About]\nShow=1"},
        {"no line end, new section", "[About]\nShow=0", "Drive", "Drive", "3",
         "[About]\nShow=0\n[Drive]\nDrive=3\n"},
        {"no line end after the header", "[About]", "About", "Show", "1", "[About]\nShow=1\n"},
        {"new key before blank lines", "[About]\r\nX=1\r\n\r\n", "About", "Show", "1",
         "[About]\r\nX=1\r\nShow=1\r\n\r\n"},
        {"new key before the next section's comment", "[A]\nK=1\n; note\n[B]\n", "A", "New", "2",
         "[A]\nK=1\nNew=2\n; note\n[B]\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[About]\r\nShow=0\r\n", "About", "Show", "1",
         "\xEF\xBB\xBF[About]\r\nShow=1\r\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "About", "Show", "1",
         "\xEF\xBB\xBF[About]\nShow=1\n"},
        {"duplicates: the first is replaced",
         "[Options]\nReport=0\nReport=1\n[options]\nReport=2\n", "Options", "Report", "2",
         "[Options]\nReport=2\nReport=1\n[options]\nReport=2\n"},
        {"duplicates: a new key joins the first", "[Options]\nA=0\n[Options]\nB=1\n", "Options",
         "B", "5", "[Options]\nA=0\nB=5\n[Options]\nB=1\n"},
        {"quotes and blanks around the value", "[About]\nShow\nShow = \"0\"  \n", "About", "Show",
         "1", "[About]\nShow\nShow = 1  \n"},
        {"empty value", "[About]\n  Show  =   \t\n", "About", "Show", "1",
         "[About]\n  Show  =1   \t\n"},
        {"key before any section", "Show=0\n[About]\n", "About", "Show", "1",
         "Show=0\n[About]\nShow=1\n"},
        {"names written without blanks", "", " Drive\t", " Drive ", "1", "[Drive]\nDrive=1\n"},
        {"NUL bytes kept", "[A]\0x\nK=\0\n"s, "A", "K", "5", "[A]\0x\nK=5\n"s},
    };
    for (const Case& c : cases) {
        Given(c.before);
        Settings().WriteText(c.section, c.key, c.value);
        EXPECT_EQ(ReadBytes(file_), c.after) << c.name;
    }
}

TEST_F(SettingsTest, RefusesWhatWouldNotReadBack) {
    struct Case {
        std::string section, key, value;
    };
    // Each of these would damage the line structure or read back as something else. "1\n[B]" would
    // open a new section, "K=V" would split at its own '=', a leading ';' would turn the line into
    // a comment, and a NUL would cut the value short. A key made of blanks is empty once trimmed.
    const std::vector<Case> cases = {
        {"A", "K", "1\n[B]"}, {"A", "K", "x\ry"}, {"A", "K", "a\0b"s},
        {"A\nB", "K", "1"},   {"A", "K=V", "1"},  {"A", "", "1"},
        {"A", "  ", "1"},     {"A", "[K]", "1"},  {"A", ";K", "1"},
    };
    const std::string before = "[A]\nK=0\n";
    Given(before);
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFailure([&] { Settings().WriteText(c.section, c.key, c.value); }),
                  "Unable to write to Sweepkin.ini")
            << c.section << "/" << c.key << "=" << c.value;
        // Compared after each case, so a change is pinned to the input that caused it.
        EXPECT_EQ(ReadBytes(file_), before);
    }
}

TEST_F(SettingsTest, NothingIsCached) {
    Settings reader;
    Settings writer;
    // There is no file yet, so this is the default. A reader that remembered the answer would
    // still say true after the other object writes false.
    EXPECT_TRUE(reader.ReadBool("About", "Show", true));
    writer.WriteBool("About", "Show", false);
    EXPECT_FALSE(reader.ReadBool("About", "Show", true));
    Given("[About]\nShow=1\n");  // a hand edit while the program runs
    // The default is now false, so true can only come from the edited file.
    EXPECT_TRUE(reader.ReadBool("About", "Show", false));
}

// --- replacing the file --------------------------------------------------------------------

TEST_F(SettingsTest, WriteReplacesTheFileWholeAndKeepsItsMode) {
    Given("[About]\nShow=0\n");
    fs::permissions(file_, fs::perms(0640));
    // The inode number tells a replaced file from one rewritten in place. The old and the new file
    // exist together until the rename, so their numbers cannot be equal.
    struct stat before {};
    ASSERT_EQ(stat(file_.c_str(), &before), 0);

    Settings().WriteBool("About", "Show", true);

    struct stat after {};
    ASSERT_EQ(stat(file_.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(file_), "[About]\nShow=1\n");
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
    // The mask strips the file type bits that st_mode also carries, leaving the permissions and
    // the special bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));

    // Writing the value the file already holds leaves the file alone.
    Settings().WriteBool("About", "Show", true);
    struct stat same {};
    ASSERT_EQ(stat(file_.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, after.st_ino);
}

TEST_F(SettingsTest, ReadOnlyFileIsNeverWritten) {
    const std::string before = "[About]\nShow=0\n";
    Given(before);
    // Renaming a new file into place needs write permission on the folder and not on the file, and
    // root may write in spite of the mode. The refusal must therefore come from a look at the
    // file's own permission bits.
    fs::permissions(file_, fs::perms(0444));
    for (const std::string value : {"1", "0"}) {  // the same value is refused too
        EXPECT_EQ(WriteFailure([&] { Settings().WriteText("About", "Show", value); }),
                  "Unable to write to Sweepkin.ini");
        EXPECT_EQ(ReadBytes(file_), before);
        EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0444));
        EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
    }
    EXPECT_EQ(Settings().ReadText("About", "Show", "d"), "0");
}

TEST_F(SettingsTest, UnwritableFolderKeepsTheOldFile) {
    const std::string before = "[About]\nShow=0\n";
    Given(before);
    // No temporary file can be created in this folder, though the settings file itself is still
    // writable. Falling back to writing in place would succeed, and the test must catch that.
    fs::permissions(config_, fs::perms(0555));
    const bool refused = RunWithoutPermissionOverride([&] {
        // The message and the bytes are compared inside the function because it may run in a
        // child, whose strings the parent does not see.
        return WriteFailure([] { Settings().WriteBool("About", "Show", true); }) ==
                   "Unable to write to Sweepkin.ini" &&
               ReadBytes(file_) == before;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
}

TEST_F(SettingsTest, FolderThatCannotBeMadeFailsTheWrite) {
    WriteBytes(root_ / "plain-file", "not a folder");
    // The folder would have to be made below a regular file, which fails for root as well, so no
    // capability needs dropping here.
    setenv("XDG_CONFIG_HOME", (root_ / "plain-file" / "config").c_str(), 1);
    EXPECT_EQ(WriteFailure([] { Settings().WriteBool("About", "Show", true); }),
              "Unable to write to Sweepkin.ini");
    EXPECT_EQ(ReadBytes(root_ / "plain-file"), "not a folder");
}

TEST_F(SettingsTest, FailureWhileWritingLeavesNoTrace) {
    // The text is 218 bytes long: 17 before the row of c characters, then 200 of them and a line
    // end. It has to be well over the limit set below for the write to break off part-way.
    const std::string before = "[About]\nShow=0\n; " + std::string(200, 'c') + "\n";
    Given(before);
    // Files may not grow past 64 bytes: the temporary file's write fails half-way.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Just the soft limit is lowered. The hard limit stays where it was, so the old value can be
    // restored without privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string failure = WriteFailure([] { Settings().WriteBool("About", "Show", true); });
    // The limit applies to the whole process, so it is lifted before the checks, whose output may
    // itself be going to a file.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failure, "Unable to write to Sweepkin.ini");
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
}

TEST_F(SettingsTest, SymbolicLinkIsWrittenThrough) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(config_);
    WriteBytes(dotfiles / "Sweepkin.ini", "[About]\nShow=0\n");
    // An unusual mode, so that a match after the write means it was carried over and did not come
    // from the usual creation mask.
    fs::permissions(dotfiles / "Sweepkin.ini", fs::perms(0604));
    fs::create_symlink(dotfiles / "Sweepkin.ini", file_);

    Settings settings;
    EXPECT_FALSE(settings.ReadBool("About", "Show", true));
    settings.WriteBool("About", "Show", true);

    // Renaming the new file onto the link's own path would have put a regular file here and left
    // the one in dotfiles unchanged.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(ReadBytes(dotfiles / "Sweepkin.ini"), "[About]\nShow=1\n");
    EXPECT_EQ(fs::status(dotfiles / "Sweepkin.ini").permissions(), fs::perms(0604));
    EXPECT_TRUE(settings.ReadBool("About", "Show", false));
    EXPECT_THAT(Listing(dotfiles), ::testing::ElementsAre("Sweepkin.ini"));
    EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
}

TEST_F(SettingsTest, UnusableFileInPlaceReadsDefaultsAndRefusesWrites) {
    // Each function puts one unusable thing where the settings file belongs. With the FIFO, a
    // plain blocking open for reading would wait for a writer that never comes, so the code must
    // recognise it without getting stuck.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"dangling link", [&] { fs::create_symlink(root_ / "gone.ini", file_); }},
        {"link to a folder", [&] { fs::create_symlink(root_, file_); }},
        {"folder", [&] { fs::create_directory(file_); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file_.c_str(), 0644), 0); }},
    };
    for (const auto& [name, make] : cases) {
        fs::create_directories(config_);
        make();
        EXPECT_EQ(Settings().ReadText("About", "Show", "d"), "d") << name;
        EXPECT_EQ(WriteFailure([] { Settings().WriteBool("About", "Show", true); }),
                  "Unable to write to Sweepkin.ini")
            << name;
        EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini")) << name;
        // Writing through the dangling link must not create the file it points to.
        EXPECT_FALSE(fs::exists(root_ / "gone.ini")) << name;
        // Removes the link itself, the empty folder or the FIFO. The next case needs the name
        // free, because creating a link, folder or FIFO over an existing entry does not work.
        fs::remove(file_);
    }
}

TEST_F(SettingsTest, MessageNamesTheFileWithoutItsFolder) {
    EXPECT_STREQ(SettingsWriteError("Sweepkin.ini").what(), "Unable to write to Sweepkin.ini");
    Given("[A]\nK=0\n");
    fs::permissions(file_, fs::perms(0444));
    // The full path is passed in, yet the message must still hold just the file name. The
    // read-only mode provokes the failure.
    EXPECT_EQ(WriteFailure([&] { Settings(file_.string()).WriteText("A", "K", "1"); }),
              "Unable to write to Sweepkin.ini");
}

// --- whose files a write may touch ----------------------------------------------------------

constexpr uid_t kOtherUser = 12345;

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

// lstat reports on a link itself and not on its target. EXPECT is used because the ASSERT macros
// need a function returning void; after a failure the zeroed status gives owner 0, group 0 and
// mode 0.
Owner OwnerOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

// An administrator running with a user's HOME must not be steered by a link that user
// planted: a link is written through only when every link on the way and the file it
// ends at are the running user's.
TEST_F(SettingsTest, SymbolicLinkIsWrittenThroughOnlyWhenItAndItsTargetAreOurs) {
    if (geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
    const uid_t self = geteuid();
    struct Case {
        std::string name;
        uid_t link, middle, target;  // owners; middle: a second link between them
        bool chained, written;
    };
    // The write goes through only when the link, the target and, in a chain, the middle link
    // belong to the running user. Each refused case gives just one of them away, so no check can
    // hide behind another. In the unchained cases the middle owner is not used.
    const std::vector<Case> cases = {
        {"our link to our file", self, self, self, false, true},
        {"our links in a chain to our file", self, self, self, true, true},
        {"our link to another's file", self, self, kOtherUser, false, false},
        {"another's link to our file", kOtherUser, self, self, false, false},
        {"another's link in a chain to our file", self, kOtherUser, self, true, false},
        {"our links in a chain to another's file", self, self, kOtherUser, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = root_ / "elsewhere";
        fs::create_directories(elsewhere);
        fs::create_directories(config_);
        const std::string before = "[About]\nShow=0\n";
        const fs::path target = elsewhere / "target.ini";
        WriteBytes(target, before);
        fs::permissions(target, fs::perms(0644));
        ASSERT_EQ(lchown(target.c_str(), c.target, c.target), 0);
        if (c.chained) {
            // A relative link, resolved from the folder it lies in.
            fs::create_symlink("target.ini", elsewhere / "middle.ini");
            ASSERT_EQ(lchown((elsewhere / "middle.ini").c_str(), c.middle, c.middle), 0);
            fs::create_symlink(elsewhere / "middle.ini", file_);
        } else {
            fs::create_symlink(target, file_);
        }
        // lchown gives away the link itself. chown would follow it and change the owner of the
        // target, which the case has already set.
        ASSERT_EQ(lchown(file_.c_str(), c.link, c.link), 0);

        const std::string failure =
            WriteFailure([] { Settings().WriteBool("About", "Show", true); });

        EXPECT_EQ(failure, c.written ? "" : "Unable to write to Sweepkin.ini");
        EXPECT_EQ(ReadBytes(target), c.written ? "[About]\nShow=1\n" : before);
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(OwnerOf(target).uid, c.target);
        EXPECT_EQ(OwnerOf(target).mode, 0644u);
        EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
        // Named in sorted order, as Listing returns them. An extra entry would be a temporary file
        // left beside the target.
        const std::vector<std::string> left =
            c.chained ? std::vector<std::string>{"middle.ini", "target.ini"}
                      : std::vector<std::string>{"target.ini"};
        EXPECT_EQ(Listing(elsewhere), left);
        // The next case creates links under the same names, and creating a link fails when the
        // name is taken.
        fs::remove_all(elsewhere);
        fs::remove(file_);
    }
}

// An administrator writing a user's file leaves it the user's, with its mode.
TEST_F(SettingsTest, ReplacedFileKeepsItsOwnerAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
    // User and group are varied separately, so copying just one of them fails a case. 02660
    // carries the set-group-ID bit, so the special bits have to survive along with the
    // permissions.
    const std::vector<Owner> cases = {
        {kOtherUser, kOtherUser, 0640},
        {kOtherUser, 0, 0606},
        {0, kOtherUser, 02660},
    };
    for (const Owner& c : cases) {
        // The mode is printed in decimal, so 0640 shows up as 416 in a failure message.
        SCOPED_TRACE(std::to_string(c.uid) + ":" + std::to_string(c.gid) + " " +
                     std::to_string(c.mode));
        Given("[About]\nShow=0\n");
        // The owner is set before the mode because a change of owner can clear the set-user-ID and
        // set-group-ID bits.
        ASSERT_EQ(chown(file_.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(chmod(file_.c_str(), c.mode), 0);
        struct stat old {};
        ASSERT_EQ(stat(file_.c_str(), &old), 0);

        Settings().WriteBool("About", "Show", true);

        struct stat now {};
        ASSERT_EQ(stat(file_.c_str(), &now), 0);
        EXPECT_NE(now.st_ino, old.st_ino);  // replaced, not rewritten in place
        EXPECT_EQ(ReadBytes(file_), "[About]\nShow=1\n");
        EXPECT_EQ(now.st_uid, c.uid);
        EXPECT_EQ(now.st_gid, c.gid);
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_THAT(Listing(config_), ::testing::ElementsAre("Sweepkin.ini"));
        fs::remove(file_);
    }
}

// Temporary files a crash left beside the file go with the next write; nothing else
// does.
TEST_F(SettingsTest, WriteRemovesStaleTemporariesOfItsOwnAndNothingElse) {
    Given("[About]\nShow=0\n");
    // This file lies outside the configuration folder and is the target of the link made below, so
    // it shows whether the cleanup followed that link.
    const fs::path canary = root_ / "canary";
    WriteBytes(canary, "keep");
    const auto age = [](const fs::path& path, bool old) {
        // An hour ago, or now: a write in flight elsewhere is a fresh file.
        timespec times[2] = {{::time(nullptr) - (old ? 3600 : 0), 0},
                             {::time(nullptr) - (old ? 3600 : 0), 0}};
        // Without following links, this ages the link itself and leaves the time of the canary
        // alone.
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    // The pattern is a dot, the file's name, another dot and six letters or digits. All three are
    // an hour old, regular and made by the running user, so they meet every condition for removal.
    const std::vector<std::string> stale = {".Sweepkin.ini.AbC123", ".Sweepkin.ini.000000",
                                            ".Sweepkin.ini.zzzzzz"};
    for (const std::string& name : stale) {
        WriteBytes(config_ / name, "[About]\nSh");
        age(config_ / name, true);
    }
    std::vector<std::string> kept = {
        ".Sweepkin.ini.Fresh1",      // another write in flight
        ".Sweepkin.ini.Link01",      // a link, whatever it points to
        ".Sweepkin.ini.Dir001",      // a folder
        ".Sweepkin.ini.Fifo01",      // a FIFO
        ".Sweepkin.ini.abc",         // not mkostemp's six
        ".Sweepkin.ini.ABCDEFG",     //
        ".Sweepkin.ini.AB-DEF",      //
        ".Sweepkin.ini.ABCDEF.bak",  //
        "Sweepkin.ini.ABCDEF",       // no leading dot
        ".sweepkin.ini.ABCDEF",      // another name
        ".Other.ini.ABCDEF",         //
    };
    for (const std::string& name : kept) {
        const fs::path path = config_ / name;
        if (name == ".Sweepkin.ini.Link01") {
            fs::create_symlink(canary, path);
        } else if (name == ".Sweepkin.ini.Dir001") {
            fs::create_directory(path);
        } else if (name == ".Sweepkin.ini.Fifo01") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else {
            WriteBytes(path, "x");
        }
        // Everything but Fresh1 is aged, so the others cannot owe their survival to being new;
        // their name or file type has to be what spares them. The age is set last because writing
        // a file would make it fresh again.
        age(path, name != ".Sweepkin.ini.Fresh1");
    }
    // Only root can give a file away, so the case of the foreign owner is left out for other
    // users.
    if (geteuid() == 0) {
        // Another user's file of our name is theirs to clean up.
        WriteBytes(config_ / ".Sweepkin.ini.Other1", "x");
        ASSERT_EQ(chown((config_ / ".Sweepkin.ini.Other1").c_str(), kOtherUser, kOtherUser), 0);
        age(config_ / ".Sweepkin.ini.Other1", true);
        kept.push_back(".Sweepkin.ini.Other1");
    }

    Settings().WriteBool("About", "Show", true);

    EXPECT_EQ(ReadBytes(file_), "[About]\nShow=1\n");
    kept.push_back("Sweepkin.ini");
    std::sort(kept.begin(), kept.end());
    // One comparison covers both sides: a stale file that stayed and a kept file that went would
    // each make the lists differ. kept is sorted first to match the order of Listing.
    EXPECT_EQ(Listing(config_), kept);
    // The link named like a temporary file pointed here, so its target must be untouched as well.
    EXPECT_EQ(ReadBytes(canary), "keep");
}

// Beside a linked-in file the temporary files lie in the target's folder, named after
// the target.
TEST_F(SettingsTest, WriteThroughALinkRemovesStaleTemporariesBesideTheTarget) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(config_);
    // The target has a different name from the link, which shows which of the two names the
    // cleanup goes by.
    WriteBytes(dotfiles / "sweepkin.conf", "[About]\nShow=0\n");
    fs::create_symlink(dotfiles / "sweepkin.conf", file_);
    // Both files are an hour old. The first matches the target's name in the target's folder and
    // has to go, while the second carries an unrelated name beside the link and has to stay.
    for (const fs::path& path :
         {dotfiles / ".sweepkin.conf.Crash1", config_ / ".Other.ini.Crash1"}) {
        WriteBytes(path, "x");
        timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    Settings().WriteBool("About", "Show", true);

    EXPECT_EQ(ReadBytes(dotfiles / "sweepkin.conf"), "[About]\nShow=1\n");
    EXPECT_THAT(Listing(dotfiles), ::testing::ElementsAre("sweepkin.conf"));
    EXPECT_THAT(Listing(config_), ::testing::ElementsAre(".Other.ini.Crash1", "Sweepkin.ini"));
}

}  // namespace
}  // namespace sweepkin
