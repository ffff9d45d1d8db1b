// Cached files: what programs keep only to be spared fetching or working it out again,
// found by the standards that say what a cache is, never by a guess from a name:
//
// - the user's cache folder ($XDG_CACHE_HOME, else ~/.cache), non-essential by the XDG
//   base-directory rules: each application's folder there is one cache location, and
//   each of its top-level entries one cache entry;
// - thumbnails by the freedesktop thumbnail rules: one whose original is gone goes
//   whatever its age;
// - folders that the main pass meets holding a CACHEDIR.TAG whose first line is the
//   cache tag's signature (cargo's target/ and other build tools' caches), the tag
//   itself aside;
// - npm's content-addressed cache (~/.npm/_cacache), one entry;
// - for the administrator, the package managers' downloaded archives (apt's *.deb,
//   pacman's packages other than the installed version), installation files whatever
//   their age.
//
// A cache entry goes whole or not at all: a half-removed entry can break its program,
// where a whole one is only fetched again. CacheScan (entry_handlers.h) looks through it
// first; it goes when nothing in it changed for longer than the cache age, nothing in it
// is in use and nothing in it must stay (the keep list, the installed system, the
// tools' records). An application folder with a part in use stays whole. A listing run
// lists what would go; a run to the trash moves each entry there in one piece.
//
// A listing's cached files can be applied later (the review window, sweepkin-run
// --apply): CachedPlan groups the listed files into the cache entries they are parts
// of, and ApplyCachedPlan takes each such entry whole where the same step, run again,
// finds it in the same location, due by the same rules and still holding exactly what
// was listed. The plan names places; only the step's own rules make them caches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/entry_handlers.h"

namespace sweepkin {

// What a valid cache tag begins with.
inline constexpr std::string_view kCacheTagSignature =
    "Signature: 8a477f597d28d172789f06886806bc55";

inline bool IsValidCacheTag(std::string_view content) {
    return content.starts_with(kCacheTagSignature);
}

// The Thumb::URI a PNG thumbnail names its original by (a tEXt chunk before the image
// data); empty when it names none or is no PNG.
std::string ThumbnailUri(std::string_view png);

// The local path a "file://" URI names, its %-escapes decoded; nullopt for any other
// URI, one naming another host, a relative or malformed one, or one holding NUL.
std::optional<std::string> LocalPathOfUri(std::string_view uri);

// The installed-package name a pacman archive's file name is of ("name-version-
// release", as pacman's local database names its folders); empty for any other name.
std::string PacmanPackageOf(std::string_view fileName);

// The cached files' step before the main pass: the user's cache folder, npm's cache
// and the package managers' archives, where they lie beneath the drive's root.
void CleanCaches(RunContext& context, DirHandle root, const std::string& rootPath);

// The step after the main pass: the folders it found tagged as caches
// (RunContext::taggedFolders), each still the folder it found and still tagged by its
// owner.
void CleanTaggedCaches(RunContext& context, DirHandle root, const std::string& rootPath);

// A plan's cached files, as whole cache entries.
class CachedPlan {
  public:
    struct Entry {
        std::string location;
        std::string path;               // the whole entry's own
        std::vector<CachedItem> items;  // sorted, each once
        bool met = false;               // found again by the run applying the plan
    };

    // Takes a listed cached file, in the listing's order: a cache entry's own line
    // comes first, then what it holds. One that lies outside its location is
    // refused.
    void Add(const PlannedEntry& planned);
    bool Empty() const { return entries_.empty() && refused_.empty(); }
    // Sorts what each entry holds and indexes the entries; after the last Add.
    void Seal();

    bool NamesLocation(const std::string& location) const { return locations_.contains(location); }
    // The entry `path` of `location`; null where the plan names none.
    Entry* Find(std::string_view location, const std::string& path);
    std::vector<Entry>& Entries() { return entries_; }
    const std::vector<std::string>& Refused() const { return refused_; }

  private:
    std::vector<Entry> entries_;
    std::vector<std::string> refused_;
    std::unordered_map<std::string, std::size_t> byPath_;
    std::unordered_set<std::string> locations_;
};

// Takes the plan's cache entries that are still due and unchanged, each whole; the
// others are left alone and counted in the report's plan record.
void ApplyCachedPlan(RunContext& context, DirHandle root, const std::string& rootPath,
                     CachedPlan& plan);

}  // namespace sweepkin
