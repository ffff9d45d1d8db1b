/*
 * Answers a run's questions from the live wizard pages and wraps the runs those pages start. Each
 * getter takes a fresh reading through one of the four virtual readers and caches nothing, so two
 * calls can differ when a control changes in between. A review takes two steps:
 * RunListingForReview fills a ReviewListing, and ReviewCleanValues turns its values into the
 * choices of the cleaning run.
 */
#include "config/page_run.h"

#include <optional>

#include "config/drive_list.h"
#include "engine/cleanup.h"
#include "engine/json_report.h"
#include "engine/run_history.h"

namespace sweepkin {

// A released page and a page with no drive chosen can both give an empty string, so callers can't
// tell them apart.
std::string LivePageOptions::Drive() const {
    return ReadDrive().value_or(std::string());
}

bool LivePageOptions::Temporary() const {
    const auto kinds = ReadKinds();
    return kinds && kinds->temporary;
}

bool LivePageOptions::Unneeded() const {
    const auto kinds = ReadKinds();
    return kinds && kinds->unneeded;
}

bool LivePageOptions::Installation() const {
    const auto kinds = ReadKinds();
    return kinds && kinds->installation;
}

bool LivePageOptions::CleanDefault() const {
    const auto reading = ReadMode();
    return reading && reading->mode.cleanDefault;
}

// With no page to ask, list only: nothing is removed.
int LivePageOptions::Aggressiveness() const {
    const auto reading = ReadMode();
    return reading ? reading->mode.aggressiveness : 0;
}

ReportMode LivePageOptions::Report() const {
    const auto reading = ReadMode();
    return reading ? reading->mode.report : ReportMode::Create;
}

bool LivePageOptions::ServerMode() const {
    return ReadServerMode().value_or(false);
}

bool LivePageOptions::ToTrash() const {
    const auto reading = ReadMode();
    return reading && reading->mode.toTrash;
}

// With no page to ask, the saved list: a kept folder stays kept.
std::vector<std::string> LivePageOptions::KeepPatterns() const {
    // Not const, so the list can be moved out of this local reading.
    auto reading = ReadMode();
    return reading ? std::move(reading->keep) : LoadKeepList();
}

// With no page to ask, the saved trash age: young trash entries stay.
int LivePageOptions::TrashDays() const {
    const auto reading = ReadMode();
    return reading ? reading->mode.trashDays : LoadSavedChoices().mode.trashDays;
}

// With no page to ask, the saved cache age.
int LivePageOptions::CacheDays() const {
    const auto reading = ReadMode();
    return reading ? reading->mode.cacheDays : LoadSavedChoices().mode.cacheDays;
}

PageRunEnd RunKeepingReport(const CleanOptions& options, RunObserver& display, RunReport& report,
                            const std::function<RunOutcome(RunObserver&)>& run) {
    std::optional<KeptRunReport> kept;
    // Decided once, before the run starts. With the trash chosen at level 0 nothing is wrapped:
    // display observes the run directly, report.keptReport stays untouched and end.keptReport
    // stays empty.
    if (options.ToTrash() && options.Aggressiveness() > 0)
        kept.emplace(SystemFileSystem(), JsonRunLineOf(options, MountPointOf(options.Drive())),
                     display);
    PageRunEnd end;
    end.outcome = run(kept ? static_cast<RunObserver&>(*kept) : display);
    if (kept) {
        // Read after the run but before the return, which destroys kept.
        report.keptReport = {kept->Path(), kept->Error()};
        end.keptReport = kept->Path();
    }
    return end;
}

RunOutcome RunListingForReview(const CleanOptions& options, RunObserver& display,
                               const CancelToken& cancel, RunReport& report, ReviewListing& kept) {
    OptionValues values = ValuesOf(options);
    const FixedOptions listingOptions(values);
    ListingCollector collector(listingOptions, display);
    const RunOutcome outcome = RunCleanup(options, collector, cancel, report);
    // Replaced whatever the outcome, so a cancelled run overwrites an earlier listing too; callers
    // must check the outcome. The values are moved only here, once the run is over.
    kept = {std::move(values), collector.Take()};
    return outcome;
}

// Works on its own copy; fields not set here, such as the drive, stay as the listing had them.
OptionValues ReviewCleanValues(OptionValues listing, int level, bool toTrash) {
    listing.aggressiveness = level;
    listing.toTrash = toTrash;
    listing.cleanDefault = false;
    return listing;
}

}  // namespace sweepkin
