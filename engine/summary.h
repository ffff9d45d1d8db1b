// The words of a finished run, shared by every program that shows one: the summary
// of counts and times, the notes that follow it when the run did not go as planned,
// and the cancel notice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run_report.h"
#include "engine/translate.h"

namespace sweepkin {

// In English; shown through TranslatedText("Summary", kCancelledText).
inline constexpr std::string_view kCancelledText =
    SWEEPKIN_TEXT("Summary", "Clean-up cancelled at the user request\n");

// "N secs" up to a minute, then "M mins S secs".
std::string FormatElapsed(std::int64_t seconds);

// The summary of a finished or cancelled run, as the instructions text shows it.
std::string FormatSummary(const RunReport& report);

// The notes that follow the summary when the run did not go as planned: a walk cut
// short, what could not be handled, default locations left alone, a log kept
// elsewhere than at the drive's root, or no log at all. Empty when there is nothing
// to add.
std::string FormatRunNotes(const RunReport& report);

}  // namespace sweepkin
