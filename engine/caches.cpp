#include "engine/caches.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <limits>
#include <set>
#include <vector>

#include "engine/cleanup.h"
#include "engine/text.h"

namespace sweepkin {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// A thumbnail names its original before its image data, in its first few KBytes.
constexpr std::size_t kThumbnailHead = 64 * 1024;
constexpr std::size_t kLongestCacheTag = 4096;

// The thumbnail sizes of the freedesktop rules, each a folder of PNG files.
constexpr std::array<std::string_view, 4> kThumbnailSizes = {"normal", "large", "x-large",
                                                             "xx-large"};

std::uint32_t BigEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4))
        value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether `path` lies inside the folder `folder` (given without its last separator).
bool IsInside(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == kPathSeparator;
}

// The names in the open folder `dir`; a listing that fails is counted.
std::vector<std::string> NamesIn(RunContext& context, RunHandler& handler, DirHandle dir,
                                 const std::string& path) {
    std::string joined;
    if (const std::error_code error = context.fs.ListNames(dir, "", joined)) {
        if (!Gone(error)) handler.Failed(path, WalkFailure::List, error);
        return {};
    }
    std::vector<std::string> names;
    ForEachName(joined, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

// One run's cached files' step: how old an entry must be, and the handlers that look
// through an entry and then take it. With a plan, the step takes only the plan's
// entries, each where it still holds exactly what the listing saw.
class CacheStep {
  public:
    explicit CacheStep(RunContext& context, CachedPlan* plan = nullptr)
        : context_(context),
          plan_(plan),
          scan_(context),
          remover_(context, DefaultLocation::Cache),
          keepFor_(static_cast<std::int64_t>(std::max(context.options.CacheDays(), 0)) *
                   kSecondsPerDay),
          now_(static_cast<std::int64_t>(std::time(nullptr))) {
        scan_.ContinueProgress();
        remover_.ContinueProgress();
    }

    RunContext& Context() { return context_; }
    RunHandler& Handler() { return remover_; }
    bool Cancelled() const { return context_.cancel.Requested(); }

    // Opens the folder at the absolute `place` where it lies beneath the drive's root,
    // reached with no link on the way and not kept; `path` becomes its path, ending in
    // the separator. An absent folder, or one on another file system, is no failure.
    bool OpenLocation(DirHandle root, const std::string& rootPath, const std::string& place,
                      OpenDir& folder, std::string& path) {
        const std::optional<std::string> relative = context_.fs.PathBeneath(root, place);
        // The drive's root itself is never taken for a cache.
        if (!relative || relative->empty()) return false;
        path = rootPath + *relative + kPathSeparator;
        if (Kept(path)) return false;
        DirHandle dir;
        if (const std::error_code error = context_.fs.OpenBeneath(root, relative->c_str(), dir)) {
            if (!Gone(error) && error != std::errc::cross_device_link)
                remover_.Failed(path, WalkFailure::Enter, error);
            return false;
        }
        folder = OpenDir(context_.fs, dir);
        return true;
    }

    // Whether the step looks at `location` at all: always, but where a plan names others
    // alone.
    bool Wanted(const std::string& location) const {
        return plan_ == nullptr || plan_->NamesLocation(location);
    }

    bool Kept(const std::string& folderPath) const {
        return !context_.keep.Empty() && !context_.keep.CoveringPattern(folderPath).empty();
    }

    using Scanned = CacheScan::Entry;

    // Looks through every entry of the open folder `dir` (its path `path`) in one walk.
    const std::vector<Scanned>& ScanFolder(DirHandle dir, const std::string& path) {
        scan_.Start(path, plan_ != nullptr);
        WalkTree(context_.fs, dir, path, scan_, WalkReadAhead(context_));
        return scan_.Entries();
    }

    // Looks through the one entry `name` of `dir`; null when it is gone or cannot be
    // examined (then counted).
    const Scanned* ScanOne(DirHandle dir, const std::string& dirPath, const std::string& name) {
        FoundEntry entry;
        if (const std::error_code error = context_.fs.Stat(dir, name.c_str(), entry.stat)) {
            if (!Gone(error)) remover_.Failed(dirPath + name, WalkFailure::Examine, error);
            return nullptr;
        }
        scan_.Start(dirPath, plan_ != nullptr);
        const EntryStat& stat = entry.stat;
        entry.name = name;
        entry.size = stat.type == EntryType::Directory ? 0 : stat.size;
        entry.attributes = AttributesOf(stat, name);
        entry.directory = dir;
        if (scan_(dirPath, entry) == WalkAnswer::GoOn && stat.type == EntryType::Directory &&
            !stat.mountPoint) {
            DirHandle folder;
            if (const std::error_code error = context_.fs.OpenBeneath(dir, name.c_str(), folder)) {
                scan_.Failed(dirPath + name, WalkFailure::Enter, error);
            } else {
                const OpenDir closer(context_.fs, folder);
                WalkTree(context_.fs, folder, dirPath + name + kPathSeparator, scan_,
                         ReadAhead::Off);
            }
        }
        return &scan_.Entries().front();
    }

    // Whether a part of what the last scan looked through is in use.
    bool AnyInUse() const { return scan_.AnyInUse(); }

    bool OldEnough(const Scanned& entry) const {
        return keepFor_ == 0 || entry.newest <= now_ - std::min(keepFor_, now_);
    }

    // Takes the scanned entry of `dir` when the rules let it go: `whateverAge` for an
    // entry that is junk at any age (a thumbnail of a gone original, a package archive).
    void GoIfDue(DirHandle dir, const std::string& dirPath, const Scanned& entry,
                 const std::string& location, bool whateverAge = false) {
        const std::string path = dirPath + entry.name;
        CachedPlan::Entry* planned = nullptr;
        if (plan_ != nullptr) {
            planned = plan_->Find(location, path);
            if (planned == nullptr || planned->met) return;
            planned->met = true;
            if (!HoldsWhatWasListed(entry, *planned)) {
                NotePlanSkip(context_, path, Refusal::Changed, &entry.stat);
                return;
            }
        }
        // An entry unchanged since the listing is as old as the listing found it, or
        // older: the listing's cache age decided.
        if (planned == nullptr && !whateverAge && !OldEnough(entry)) return;
        CachedFiles& cached = context_.report.cached;
        if (entry.inUse) {
            cached.inUse += 1;
            if (planned != nullptr) NotePlanSkip(context_, path, Refusal::InUse, &entry.stat);
            return;
        }
        if (entry.mustStay) {
            cached.held += 1;
            if (planned != nullptr) NotePlanSkip(context_, path, Refusal::Kept, &entry.stat);
            return;
        }
        Take(dir, dirPath, entry.name, entry.stat, entry.bytes, location);
    }

    // A location that stays whole, all of it in use: the plan's entries there are told
    // so once.
    void InUseWhole(std::string_view location) {
        context_.report.cached.inUse += 1;
        if (plan_ == nullptr) return;
        for (CachedPlan::Entry& planned : plan_->Entries()) {
            if (planned.met || planned.location != location) continue;
            planned.met = true;
            NotePlanSkip(context_, planned.path, Refusal::InUse, nullptr);
        }
    }

    void Take(DirHandle dir, const std::string& dirPath, const std::string& name,
              const EntryStat& stat, std::int64_t bytes, const std::string& location) {
        if (context_.trash != nullptr && context_.options.Aggressiveness() > 0) {
            MoveWholeToTrash(context_, dir, dirPath, name, stat, bytes, location);
            return;
        }
        remover_.SetCacheLocation(location);
        RemoveWhole(context_, remover_, dir, dirPath, name, ReadAhead::Off);
    }

  private:
    static bool HoldsWhatWasListed(const Scanned& entry, const CachedPlan::Entry& planned) {
        std::vector<CachedItem> now = entry.items;
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        return now == planned.items;
    }

    RunContext& context_;
    CachedPlan* plan_;
    CacheScan scan_;
    CleanDefaultEntry remover_;
    std::int64_t keepFor_;
    std::int64_t now_;
};

// A folder whose top-level entries are cache entries of `location`, judged by age.
// With `wholeWhenInUse`, a part in use keeps every entry of the folder (an
// application's cache, which it may read as one).
void CleanCacheFolder(CacheStep& step, DirHandle dir, const std::string& path,
                      const std::string& location, bool wholeWhenInUse) {
    const std::vector<CacheStep::Scanned>& entries = step.ScanFolder(dir, path);
    if (step.Cancelled()) return;
    if (wholeWhenInUse && step.AnyInUse()) {
        step.InUseWhole(location);
        return;
    }
    for (const CacheStep::Scanned& entry : entries) {
        if (step.Cancelled()) return;
        step.GoIfDue(dir, path, entry, location);
    }
}

// Whether the thumbnail `name` of `dir` is of a local original that is gone.
bool OriginalGone(CacheStep& step, DirHandle dir, const std::string& name) {
    FileSystem& fs = step.Context().fs;
    std::string head;
    if (fs.ReadFileStart(dir, name.c_str(), kThumbnailHead, head)) return false;
    const std::optional<std::string> original = LocalPathOfUri(ThumbnailUri(head));
    EntryStat stat;
    return original && Gone(fs.StatPath(*original, stat));
}

// The thumbnail cache: in each size's folder a thumbnail of a gone original goes
// whatever its age, the others by age; the entries of fail/ (one folder for each
// program that failed to make thumbnails) and whatever else it holds go by age.
void CleanThumbnails(CacheStep& step, DirHandle dir, const std::string& path) {
    RunContext& context = step.Context();
    for (const std::string& name : NamesIn(context, step.Handler(), dir, path)) {
        if (step.Cancelled()) return;
        EntryStat stat;
        const bool isSize = std::find(kThumbnailSizes.begin(), kThumbnailSizes.end(), name) !=
                            kThumbnailSizes.end();
        const std::string folderPath = path + name + kPathSeparator;
        DirHandle folder;
        if ((!isSize && name != "fail") || context.fs.Stat(dir, name.c_str(), stat) ||
            stat.type != EntryType::Directory || stat.mountPoint || step.Kept(folderPath) ||
            context.fs.OpenBeneath(dir, name.c_str(), folder)) {
            if (const CacheStep::Scanned* entry = step.ScanOne(dir, path, name))
                step.GoIfDue(dir, path, *entry, path);
            continue;
        }
        const OpenDir closer(context.fs, folder);
        if (!isSize) {
            CleanCacheFolder(step, folder, folderPath, path, false);
            continue;
        }
        for (const CacheStep::Scanned& thumbnail : step.ScanFolder(folder, folderPath)) {
            if (step.Cancelled()) return;
            step.GoIfDue(folder, folderPath, thumbnail, path,
                         thumbnail.stat.type == EntryType::File &&
                             OriginalGone(step, folder, thumbnail.name));
        }
    }
}

// The user's cache folder: each application's folder is a location of its own, and
// what lies at the top beside them one more.
void CleanUserCacheFolder(CacheStep& step, DirHandle root, const std::string& rootPath) {
    RunContext& context = step.Context();
    OpenDir cache;
    std::string path;
    if (!step.OpenLocation(root, rootPath, UserFolder("XDG_CACHE_HOME", "/.cache"), cache, path))
        return;
    for (const std::string& name : NamesIn(context, step.Handler(), cache.Get(), path)) {
        if (step.Cancelled()) return;
        EntryStat stat;
        const std::string appPath = path + name + kPathSeparator;
        DirHandle app;
        if (context.fs.Stat(cache.Get(), name.c_str(), stat) || stat.type != EntryType::Directory ||
            stat.mountPoint || step.Kept(appPath) || !step.Wanted(appPath) ||
            context.fs.OpenBeneath(cache.Get(), name.c_str(), app)) {
            if (!step.Wanted(path)) continue;
            if (const CacheStep::Scanned* entry = step.ScanOne(cache.Get(), path, name))
                step.GoIfDue(cache.Get(), path, *entry, path);
            continue;
        }
        const OpenDir closer(context.fs, app);
        if (context.inUse != nullptr && context.inUse->Holds(stat)) {
            step.InUseWhole(appPath);
        } else if (name == "thumbnails") {
            CleanThumbnails(step, app, appPath);
        } else {
            CleanCacheFolder(step, app, appPath, appPath, true);
        }
    }
}

// A folder that is one cache entry as a whole (npm's content-addressed cache, whose
// index and contents belong together).
void CleanWholeCache(CacheStep& step, DirHandle root, const std::string& rootPath,
                     const std::string& place) {
    const std::size_t slash = place.rfind(kPathSeparator);
    if (slash == std::string::npos || slash == 0) return;
    OpenDir parent;
    std::string path;
    if (!step.OpenLocation(root, rootPath, place.substr(0, slash), parent, path)) return;
    const std::string name = place.substr(slash + 1);
    const std::string location = path + name + kPathSeparator;
    if (step.Kept(location) || !step.Wanted(location)) return;
    const CacheStep::Scanned* entry = step.ScanOne(parent.Get(), path, name);
    if (entry != nullptr && entry->stat.type == EntryType::Directory)
        step.GoIfDue(parent.Get(), path, *entry, location);
}

// Downloaded package archives, for the administrator alone: the folder must be the
// running user's. `isArchive` says which of its files are archives that may go.
template <typename IsArchive>
void CleanPackageArchives(CacheStep& step, DirHandle root, const std::string& rootPath,
                          const std::string& place, const IsArchive& isArchive) {
    RunContext& context = step.Context();
    OpenDir folder;
    std::string path;
    EntryStat own;
    if (!step.OpenLocation(root, rootPath, place, folder, path) || !step.Wanted(path) ||
        context.fs.Stat(folder.Get(), ".", own) || !own.ownedByUser)
        return;
    // The package manager at work holds its lock on a file beside them: all stay.
    const std::vector<CacheStep::Scanned>& entries = step.ScanFolder(folder.Get(), path);
    if (step.Cancelled()) return;
    if (step.AnyInUse()) {
        step.InUseWhole(path);
        return;
    }
    for (const CacheStep::Scanned& entry : entries) {
        if (step.Cancelled()) return;
        if (entry.stat.type == EntryType::File && isArchive(entry.name))
            step.GoIfDue(folder.Get(), path, entry, path, true);
    }
}

// The names of pacman's installed packages, as its local database's folders; nullopt
// where that cannot be read (then no archive goes).
std::optional<std::set<std::string>> PacmanInstalled(CacheStep& step, DirHandle root) {
    FileSystem& fs = step.Context().fs;
    const std::optional<std::string> local = fs.PathBeneath(root, "/var/lib/pacman/local");
    std::string joined;
    if (!local || fs.ListNames(root, local->c_str(), joined)) return std::nullopt;
    std::set<std::string> names;
    ForEachName(joined, [&names](std::string_view name) { names.emplace(name); });
    return names;
}

void CleanAdministratorCaches(CacheStep& step, DirHandle root, const std::string& rootPath) {
    CleanPackageArchives(
        step, root, rootPath, "/var/cache/apt/archives",
        [](std::string_view name) { return name.size() > 4 && name.ends_with(".deb"); });
    if (step.Cancelled()) return;
    if (const auto installed = PacmanInstalled(step, root)) {
        CleanPackageArchives(step, root, rootPath, "/var/cache/pacman/pkg",
                             [&installed](std::string_view name) {
                                 const std::string package = PacmanPackageOf(name);
                                 return !package.empty() && !installed->contains(package);
                             });
    }
}

// The caches the standards name, where they lie beneath the drive's root.
void CleanKnownCaches(CacheStep& step, DirHandle root, const std::string& rootPath) {
    CleanUserCacheFolder(step, root, rootPath);
    if (step.Cancelled()) return;
    if (const std::string home = UserHomeFolder(); !home.empty())
        CleanWholeCache(step, root, rootPath, home + "/.npm/_cacache");
    if (step.Cancelled()) return;
    CleanAdministratorCaches(step, root, rootPath);
}

void CleanTaggedFolders(CacheStep& step, DirHandle root, const std::string& rootPath,
                        const std::vector<TaggedFolder>& folders) {
    RunContext& context = step.Context();
    const std::string home = RootOf(UserHomeFolder());
    for (const TaggedFolder& tagged : folders) {
        if (step.Cancelled()) return;
        // A tag on the drive's root or the home folder would make a cache of everything.
        if (tagged.path == rootPath || tagged.path == home || !tagged.path.starts_with(rootPath) ||
            !step.Wanted(tagged.path))
            continue;
        const std::string relative = tagged.path.substr(rootPath.size());
        DirHandle dir;
        if (context.fs.OpenBeneath(root, relative.c_str(), dir)) continue;
        const OpenDir closer(context.fs, dir);
        EntryStat now;
        EntryStat tag;
        std::string content;
        // Still the folder the main pass found, and a tag its owner wrote: a tag that
        // another user planted in a folder they may write to steers nothing.
        if (context.fs.Stat(dir, ".", now) || !SameFile(now, tagged.stat) || !now.ownedByUser ||
            context.fs.Stat(dir, std::string(kCacheTagName).c_str(), tag) || !tag.ownedByUser ||
            context.fs.ReadFileStart(dir, std::string(kCacheTagName).c_str(), kLongestCacheTag,
                                     content) ||
            !IsValidCacheTag(content))
            continue;
        for (const CacheStep::Scanned& entry : step.ScanFolder(dir, tagged.path)) {
            if (step.Cancelled()) return;
            if (entry.name != kCacheTagName) step.GoIfDue(dir, tagged.path, entry, tagged.path);
        }
    }
}

}  // namespace

std::string ThumbnailUri(std::string_view png) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    constexpr std::string_view kKey = "Thumb::URI";
    if (!png.starts_with(kSignature)) return {};
    for (std::size_t at = kSignature.size(); png.size() - at >= 12;) {
        const std::uint32_t length = BigEndian32(png.substr(at, 4));
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND" || length > png.size() - at - 12) return {};
        const std::string_view data = png.substr(at + 8, length);
        // tEXt: keyword, NUL, text.
        if (type == "tEXt" && data.size() > kKey.size() && data.starts_with(kKey) &&
            data[kKey.size()] == '\0')
            return std::string(data.substr(kKey.size() + 1));
        at += 12 + length;
    }
    return {};
}

std::optional<std::string> LocalPathOfUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() <= kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), uri.begin(),
                    [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); }))
        return std::nullopt;
    uri.remove_prefix(kScheme.size());
    // An empty host or "localhost" is this machine.
    if (uri.starts_with("localhost/")) uri.remove_prefix(9);
    if (uri.empty() || uri.front() != '/') return std::nullopt;
    std::string path;
    path.reserve(uri.size());
    for (std::size_t at = 0; at < uri.size(); ++at) {
        char c = uri[at];
        if (c == '?' || c == '#') return std::nullopt;
        if (c == '%') {
            if (uri.size() - at < 3) return std::nullopt;
            const int high = HexValue(uri[at + 1]);
            const int low = HexValue(uri[at + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            at += 2;
        }
        if (c == '\0') return std::nullopt;
        path.push_back(c);
    }
    return path;
}

std::string PacmanPackageOf(std::string_view fileName) {
    if (fileName.ends_with(".sig")) fileName.remove_suffix(4);
    const std::size_t suffix = fileName.rfind(".pkg.tar");
    if (suffix == std::string_view::npos || suffix == 0) return {};
    fileName = fileName.substr(0, suffix);
    // name-version-release-architecture: the architecture goes, and three parts must stay.
    const std::size_t arch = fileName.rfind('-');
    if (arch == std::string_view::npos) return {};
    const std::string_view package = fileName.substr(0, arch);
    const std::size_t release = package.rfind('-');
    if (release == std::string_view::npos || release == 0) return {};
    const std::size_t version = package.rfind('-', release - 1);
    if (version == std::string_view::npos || version == 0) return {};
    return std::string(package);
}

void CleanCaches(RunContext& context, DirHandle root, const std::string& rootPath) {
    CacheStep step(context);
    CleanKnownCaches(step, root, rootPath);
}

void CleanTaggedCaches(RunContext& context, DirHandle root, const std::string& rootPath) {
    CacheStep step(context);
    CleanTaggedFolders(step, root, rootPath, context.taggedFolders);
}

void CachedPlan::Add(const PlannedEntry& planned) {
    const std::string& location = planned.cacheLocation;
    // An entry lies in its location, or is the location itself (npm's cache).
    const std::string_view folder(location.data(), location.empty() ? 0 : location.size() - 1);
    if (planned.path != folder && !IsInside(planned.path, folder)) {
        refused_.push_back(planned.path);
        return;
    }
    // What lies inside the entry before it belongs to it; anything else begins the next.
    if (entries_.empty() || entries_.back().location != location ||
        !IsInside(planned.path, entries_.back().path))
        entries_.push_back({location, planned.path, {}, false});
    entries_.back().items.push_back(
        {planned.device, planned.inode, planned.modified, planned.size});
}

void CachedPlan::Seal() {
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        Entry& entry = entries_[at];
        std::sort(entry.items.begin(), entry.items.end());
        entry.items.erase(std::unique(entry.items.begin(), entry.items.end()), entry.items.end());
        // A path named twice is one entry listed twice over: the first stands.
        byPath_.emplace(entry.path, at);
        locations_.insert(entry.location);
    }
}

CachedPlan::Entry* CachedPlan::Find(std::string_view location, const std::string& path) {
    const auto found = byPath_.find(path);
    if (found == byPath_.end() || entries_[found->second].location != location) return nullptr;
    return &entries_[found->second];
}

void ApplyCachedPlan(RunContext& context, DirHandle root, const std::string& rootPath,
                     CachedPlan& plan) {
    plan.Seal();
    for (const std::string& path : plan.Refused())
        NotePlanSkip(context, path, Refusal::OutsideDrive, nullptr);
    CacheStep step(context, &plan);
    CleanKnownCaches(step, root, rootPath);
    // What the known caches did not hold can only lie in folders tagged as caches, and
    // is taken as such only where such a folder still is.
    std::vector<TaggedFolder> tagged;
    for (const CachedPlan::Entry& entry : plan.Entries()) {
        if (entry.met || !entry.location.starts_with(rootPath) ||
            std::any_of(tagged.begin(), tagged.end(), [&entry](const TaggedFolder& folder) {
                return folder.path == entry.location;
            }))
            continue;
        DirHandle dir;
        EntryStat stat;
        if (context.fs.OpenBeneath(root, entry.location.substr(rootPath.size()).c_str(), dir))
            continue;
        const OpenDir closer(context.fs, dir);
        if (!context.fs.Stat(dir, ".", stat)) tagged.push_back({entry.location, stat});
    }
    if (!step.Cancelled()) CleanTaggedFolders(step, root, rootPath, tagged);
    if (step.Cancelled()) return;
    for (const CachedPlan::Entry& entry : plan.Entries()) {
        if (entry.met) continue;
        EntryStat stat;
        const bool gone = Gone(context.fs.StatPath(entry.path, stat));
        NotePlanSkip(context, entry.path,
                     gone ? std::make_error_code(std::errc::no_such_file_or_directory)
                          : make_error_code(Refusal::Changed),
                     nullptr);
    }
}

}  // namespace sweepkin
