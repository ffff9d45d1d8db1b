// A listing run's entries kept in memory, so that the user can review them and have
// exactly the ones they keep checked cleaned. ListingCollector sits between a listing
// run and its display, passes every call on, and keeps in a Listing each entry the
// main pass listed with the kind that selected it (found by the run's own
// SelectingKind, since the run's events do not carry it), and each cached file with
// its cache location (the other default locations are no part of it). A Listing is
// compact, since a review of a million entries must stay light: one arena holds the
// paths, each entry a few numbers beside. EntriesPlan hands the chosen entries to
// ApplyPlan, the road sweepkin-run --apply takes with a listing's JSON report, so
// each is revalidated before anything happens to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entry_handlers.h"
#include "engine/run_observer.h"
#include "engine/run_options.h"

namespace sweepkin {

class Listing {
  public:
    struct Entry {
        const char* path;  // in the arena, never moved
        std::uint32_t pathLength;
        std::uint32_t location;  // 1 + its index in Locations(); 0 for the main pass's
        std::int64_t size;
        std::int64_t modified;
        std::uint64_t device;
        std::uint64_t inode;
        FileKind kind;  // None for a cached file
        bool plain;     // shown as it is: nothing in the path needs escaping
    };

    Listing() = default;
    Listing(Listing&&) = default;
    Listing& operator=(Listing&&) = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // `entry.cacheLocation`: empty for the main pass's entries.
    void Add(const PlannedEntry& entry, FileKind kind);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry& At(std::size_t at) const { return entries_[at]; }
    static std::string_view PathOf(const Entry& entry) { return {entry.path, entry.pathLength}; }
    const std::vector<std::string>& Locations() const { return locations_; }
    PlannedEntry Planned(std::size_t at) const;

  private:
    const char* Keep(std::string_view path);

    std::vector<Entry> entries_;
    std::vector<std::string> locations_;
    // Blocks filled to their capacity and never grown, so that a kept path stays put.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockFree_ = 0;
    char* blockEnd_ = nullptr;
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

    Listing Take() { return std::move(listed_); }

  private:
    const CleanOptions& options_;
    RunObserver& display_;
    bool mainPass_;
    Listing listed_;
    PlannedEntry scratch_;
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
