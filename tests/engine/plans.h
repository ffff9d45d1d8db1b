// A listing run's entries kept as a plan, and a plan fed to a run that applies it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/entry_handlers.h"
#include "engine/run_observer.h"

namespace sweepkin {

// Keeps what a run listed, as a plan for a later run.
class ListingRecorder final : public RunObserver {
  public:
    std::vector<PlannedEntry> listed;

    void Started() override {}
    void Progress(int, std::string_view) override {}
    void DefaultLocationsDone() override {}
    void Finished(const RunReport&) override {}
    void OpenLog(const std::string&) override {}
    void Entry(const EntryEvent& event) override {
        if (event.status != EntryStatus::Listed) return;
        const EntryStat& stat = *event.stat;
        listed.push_back({std::string(event.directory) + std::string(event.name),
                          stat.type == EntryType::Directory ? 0 : stat.size, stat.device,
                          stat.inode, stat.modified, std::string(event.cacheLocation)});
    }
};

class VectorPlan final : public PlanSource {
  public:
    explicit VectorPlan(std::vector<PlannedEntry> entries, std::string error = {})
        : entries_(std::move(entries)), error_(std::move(error)) {}
    bool Next(PlannedEntry& entry) override {
        if (next_ == entries_.size()) return false;
        entry = entries_[next_++];
        return true;
    }
    std::string Error() const override { return next_ == entries_.size() ? error_ : ""; }
    std::int64_t KBytes() const override {
        std::int64_t kbytes = 0;
        for (const PlannedEntry& entry : entries_) kbytes += entry.size >> 10;
        return kbytes;
    }

  private:
    std::vector<PlannedEntry> entries_;
    std::size_t next_ = 0;
    std::string error_;
};

}  // namespace sweepkin
