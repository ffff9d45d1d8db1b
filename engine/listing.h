// A listing run's entries kept in memory, so that the user can review them and have
// exactly the ones they keep checked cleaned. ListingCollector sits between a listing
// run and its display, passes every call on, and keeps each entry the main pass
// listed with the kind that selected it (found by the run's own SelectingKind, since
// the run's events do not carry it), and each cached file with its cache location
// (the other default locations are no part of it). EntriesPlan hands the chosen entries to
// ApplyPlan, the road sweepkin-run --apply takes with a listing's JSON report, so
// each is revalidated before anything happens to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/entry_handlers.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"

namespace sweepkin {

struct ListedEntry {
    PlannedEntry planned;
    FileKind kind = FileKind::None;  // None for a cached file
};

// The choices as they stand now, fixed: what a later run of the same listing needs.
OptionValues ValuesOf(const CleanOptions& options);

class ListingCollector final : public RunObserver {
  public:
    // `options`: the listing run's own; they say which kinds selected an entry and
    // whether the default locations come first (their entries are not the drive's
    // listing, and a plan never touches them).
    ListingCollector(const CleanOptions& options, RunObserver& display);

    void Started() override { display_.Started(); }
    void Progress(int percent, std::string_view folder) override {
        display_.Progress(percent, folder);
    }
    void DefaultLocationsDone() override;
    void Entry(const EntryEvent& event) override;
    bool Keeps(const EntryStat& stat) const override { return display_.Keeps(stat); }
    bool CanRecord(std::string_view directory, std::string_view name) override {
        return display_.CanRecord(directory, name);
    }
    void Finished(const RunReport& report) override { display_.Finished(report); }
    void OpenLog(const std::string& path) override { display_.OpenLog(path); }

    std::vector<ListedEntry> Take() { return std::move(listed_); }

  private:
    const CleanOptions& options_;
    RunObserver& display_;
    bool mainPass_;
    std::vector<ListedEntry> listed_;
};

// A plan held in memory, given in full.
class EntriesPlan final : public PlanSource {
  public:
    explicit EntriesPlan(std::vector<PlannedEntry> entries);
    bool Next(PlannedEntry& entry) override;
    std::string Error() const override { return {}; }
    std::int64_t KBytes() const override { return kbytes_; }

  private:
    std::vector<PlannedEntry> entries_;
    std::size_t next_ = 0;
    std::int64_t kbytes_ = 0;
};

}  // namespace sweepkin
