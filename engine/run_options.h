// The user's choices as a cleaning run reads them (CleanOptions), and a fixed set of
// them (FixedOptions) for sweepkin-run and the tests. The wizard reads them from
// its live controls instead.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sweepkin {

enum class ReportMode { Disabled = 0, Create = 1, View = 2 };

// Read at the moment the run needs each one: the kinds and the level for every
// entry, the default-locations switch before that pass, the report mode at the end.
class CleanOptions {
  public:
    // The directory at the top of the run, usually a mount point ("/", "/home");
    // empty when the user chose none.
    virtual std::string Drive() const = 0;
    virtual bool Temporary() const = 0;
    virtual bool Unneeded() const = 0;
    virtual bool Installation() const = 0;
    virtual bool CleanDefault() const = 0;
    virtual int Aggressiveness() const = 0;  // 0 lists only; 1 to 3 remove
    virtual ReportMode Report() const = 0;
    virtual bool ServerMode() const = 0;
    // Move what the level would remove into the drive's trash instead.
    virtual bool ToTrash() const { return false; }
    // Full-path patterns (keep_list.h) of entries no run selects and folders no run
    // enters; read once, as the run begins.
    virtual std::vector<std::string> KeepPatterns() const { return {}; }
    // Emptying a trash takes only the entries that went to it more than this many days
    // ago, so that a run to the trash can still be put back; 0 takes every entry.
    virtual int TrashDays() const { return 0; }
    // Cached files go when nothing in their cache entry changed for longer than this
    // many days; 0 takes every entry.
    virtual int CacheDays() const { return kDefaultCacheDays; }

    static constexpr int kDefaultCacheDays = 7;

  protected:
    ~CleanOptions() = default;
};

// Choices fixed before the run.
struct OptionValues {
    std::string drive;
    bool temporary = false;
    bool unneeded = false;
    bool installation = false;
    bool cleanDefault = false;
    int aggressiveness = 0;
    ReportMode report = ReportMode::Create;
    bool serverMode = false;
    bool toTrash = false;
    std::vector<std::string> keep;
    int trashDays = 0;
    int cacheDays = CleanOptions::kDefaultCacheDays;
};

class FixedOptions final : public CleanOptions {
  public:
    explicit FixedOptions(OptionValues values) : values_(std::move(values)) {}

    std::string Drive() const override { return values_.drive; }
    bool Temporary() const override { return values_.temporary; }
    bool Unneeded() const override { return values_.unneeded; }
    bool Installation() const override { return values_.installation; }
    bool CleanDefault() const override { return values_.cleanDefault; }
    int Aggressiveness() const override { return values_.aggressiveness; }
    ReportMode Report() const override { return values_.report; }
    bool ServerMode() const override { return values_.serverMode; }
    bool ToTrash() const override { return values_.toTrash; }
    std::vector<std::string> KeepPatterns() const override { return values_.keep; }
    int TrashDays() const override { return values_.trashDays; }
    int CacheDays() const override { return values_.cacheDays; }

  private:
    OptionValues values_;
};

}  // namespace sweepkin
