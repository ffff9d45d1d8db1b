// The Qt-free translation lookup: placeholders, the language a user's environment
// asks for, and the German catalogue behind the engine's and the runner's words.
#include "engine/translate.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/summary.h"

namespace sweepkin {
namespace {

TEST(FormatTextTest, FillsNumberedPlaceholdersInAnyOrder) {
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    } cases[] = {
        {"%1 mins %2 secs", {"3", "4"}, "3 mins 4 secs"},
        {"%2 then %1", {"a", "b"}, "b then a"},
        {"%1%1", {"x"}, "xx"},
        {"100%% of %1", {"it"}, "100% of it"},
        // Only the text is scanned: an argument that looks like a placeholder stays.
        {"%1 and %2", {"%2", "y"}, "%2 and y"},
        {"%TEMP% and %3 and %", {"a"}, "%TEMP% and %3 and %"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(LanguageFromEnvironmentTest, FollowsGettextsOrder) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de"}}, "de"},
        {{{"LANG", "de_AT@euro"}}, "de"},
        {{{"LANG", "fr_FR.UTF-8"}}, ""},  // no French catalogue: English
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "C"}}, ""},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, ""},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "de"},
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "de"}}, ""},  // the C locale wins over LANGUAGE
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, ""},
    };
    for (const auto& c : cases) {
        const std::string language = LanguageFromEnvironment([&c](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        });
        std::string described;
        for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
        EXPECT_EQ(language, c.expected) << described;
    }
}

class GermanTest : public ::testing::Test {
  protected:
    GermanTest() { SetLanguage("de"); }
    ~GermanTest() override { SetLanguage(""); }
};

TEST_F(GermanTest, TranslatesKnownTextsAndLeavesOthersInEnglish) {
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(Translated("Summary", "Processed Files"), "Bearbeitete Dateien");
    EXPECT_EQ(TranslatedText("Summary", kCancelledText),
              "Aufräumen auf Wunsch des Benutzers abgebrochen\n");
    // The context is part of the key.
    EXPECT_EQ(Translated("Runner", "Processed Files"), "Processed Files");
    EXPECT_EQ(Translated("Summary", "no such text"), "no such text");
    SetLanguage("");
    EXPECT_EQ(Translated("Summary", "Processed Files"), "Processed Files");
    SetLanguage("xx");
    EXPECT_EQ(CurrentLanguage(), "");
}

TEST_F(GermanTest, SummaryAndNotesSpeakGermanWithTheirNumbers) {
    RunReport report;
    report.drive = "/media/stick";
    report.counts.processedFiles = 12;
    report.counts.elapsedMilliseconds = 125'000;
    report.kind = RunKind::Listing;
    report.listing.entries = 1;
    report.listing.bytes = 4096;
    report.listing.readOnly = 2;
    report.plan.changed = 1;
    report.plan.gone = 3;
    const std::string summary = FormatSummary(report);
    EXPECT_NE(summary.find("Bericht über Laufwerk /media/stick\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  Bearbeitete Dateien: 12\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  Benötigte Zeit: 2 Min. 5 Sek."), std::string::npos) << summary;
    const std::string notes = FormatRunNotes(report);
    EXPECT_NE(notes.find("Die Auflistung enthält 1 Eintrag, insgesamt 4 KByte (4,0 KiB); 2 "
                         "davon sind schreibgeschützt"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("1 aufgeführter Eintrag hatte sich seit der Auflistung geändert und "
                         "3 waren verschwunden"),
              std::string::npos)
        << notes;
}

}  // namespace
}  // namespace sweepkin
