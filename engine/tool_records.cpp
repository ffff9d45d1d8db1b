#include "engine/tool_records.h"

#include <algorithm>

#include "engine/git_index.h"
#include "engine/package_records.h"
#include "engine/text.h"

namespace sweepkin {
namespace {

// What a folder's own names say of it, as bits.
constexpr std::uint8_t kGit = 1;             // .git: the top of a working tree
constexpr std::uint8_t kVenv = 2;            // pyvenv.cfg: a Python virtual environment
constexpr std::uint8_t kPythonSite = 4;      // *.dist-info, *.egg-info: distributions here
constexpr std::uint8_t kNpmProject = 8;      // node_modules: packages installed for it
constexpr std::uint8_t kStoreCurrent = 16;   // CURRENT and MANIFEST-*: a LevelDB or
constexpr std::uint8_t kStoreManifest = 32;  // RocksDB store

// The largest record read; a bigger one is taken as damaged.
constexpr std::size_t kMaxRecordBytes = std::size_t{64} << 20;

bool EndsWithInfo(std::string_view name) {
    return name.size() > 9 && name.back() == 'o' &&
           (name.ends_with(".dist-info") || name.ends_with(".egg-info"));
}

// Whether the walk must look at the name at all: the hot path of every entry.
bool MayMark(std::string_view name) {
    switch (name.front()) {
        case '.':
            return name == ".git";
        case 'p':
            return name == "pyvenv.cfg" || EndsWithInfo(name);
        case 'n':
            return name == "node_modules" || EndsWithInfo(name);
        default:
            return EndsWithInfo(name);
    }
}

std::uint8_t MarkOf(std::string_view name, EntryType type) {
    if (name == ".git") return type == EntryType::Directory || type == EntryType::File ? kGit : 0;
    if (type == EntryType::File) {
        if (name == "pyvenv.cfg") return kVenv;
        if (name == "CURRENT") return kStoreCurrent;
        if (name.starts_with("MANIFEST-")) return kStoreManifest;
        return 0;
    }
    if (type != EntryType::Directory) return 0;
    if (name == "node_modules") return kNpmProject;
    return EndsWithInfo(name) ? kPythonSite : 0;
}

bool IsPrefix(std::string_view prefix, std::string_view path) {
    return path.starts_with(prefix);
}

// The first component of `relative`, and whether more follows it.
std::string_view FirstPart(std::string_view relative, bool& more) {
    const std::size_t separator = relative.find(kPathSeparator);
    more = separator != std::string_view::npos;
    return more ? relative.substr(0, separator) : relative;
}

bool ContainsPart(std::string_view relative, std::string_view part) {
    for (std::size_t at = 0; at < relative.size();) {
        std::size_t end = relative.find(kPathSeparator, at);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(at, end - at) == part) return true;
        at = end + 1;
    }
    return false;
}

// Whether `relative` is `folder` or lies in it.
bool InFolder(std::string_view relative, std::string_view folder) {
    return relative.starts_with(folder) &&
           (relative.size() == folder.size() || relative[folder.size()] == kPathSeparator);
}

// Whether a sorted list of paths holds `relative`, or, for a folder, a path beneath it.
bool Names(const std::vector<std::string>& sorted, std::string_view relative, bool isFolder) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), relative);
    if (at == sorted.end()) return false;
    if (*at == relative) return true;
    return isFolder && InFolder(*at, relative);
}

void SortUnique(std::vector<std::string>& paths) {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != kPathSeparator) path.push_back(kPathSeparator);
    return path;
}

std::string ToRunSpelling(std::string path) {
    if constexpr (kPathSeparator != '/')
        std::replace(path.begin(), path.end(), '/', kPathSeparator);
    return path;
}

}  // namespace

// A folder with markers on the way to the walk's folder, and the records its markers
// point to, read the first time an entry beneath it is judged.
struct ToolRecords::Folder {
    std::string path;
    std::uint8_t marks = 0;
    bool unlisted = false;  // its names could not be read: nothing in it is judged
    bool loaded = false;
    // Version control: the paths the index names, relative and sorted.
    bool gitUnread = false;
    std::vector<std::string> tracked;
    // A Python site: the files its records name, as the run spells them, and the
    // import names owned whole where only top_level.txt says what a distribution is.
    bool siteUnread = false;
    std::vector<std::string> owned;
    std::vector<std::string> topLevel;
    // npm: whether node_modules is a package manager's, and the workspace folders.
    bool npmStore = false;
    bool npmUnread = false;
    std::vector<std::string> workspaces;
};

ToolRecords::ToolRecords() = default;
ToolRecords::~ToolRecords() = default;

void ToolRecords::Load(FileSystem& fs, const std::vector<Place>& places) {
    fs_ = &fs;
    places_ = places;
    // Room for the names of a large folder at once, so that judging its entries does
    // not allocate as the folder grows.
    names_.reserve(std::size_t{64} << 10);
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "/.config"},
                                                           {"XDG_DATA_HOME", "/.local/share"},
                                                           {"XDG_STATE_HOME", "/.local/state"},
                                                           {"XDG_CACHE_HOME", "/.cache"}};
    for (const auto& [variable, fallback] : folders) {
        const std::string folder = UserFolder(variable, fallback);
        if (folder.empty()) continue;
        stateFolders_.push_back(WithSeparator(folder));
        // The same folder as a place spells it, where the place was reached another way.
        DirHandle dir;
        EntryStat stat;
        std::string real;
        if (fs.OpenRoot(folder, dir, stat)) continue;
        const OpenDir closer(fs, dir);
        if (fs.RealPathOf(dir, real)) continue;
        const std::string realFolder = WithSeparator(real);
        for (const Place& place : places) {
            std::string realPlace;
            if (fs.RealPathOf(place.dir, realPlace)) continue;
            realPlace = WithSeparator(realPlace);
            if (realFolder.starts_with(realPlace))
                stateFolders_.push_back(place.path + realFolder.substr(realPlace.size()));
            else if (realPlace.starts_with(realFolder))
                stateFolders_.push_back(place.path);
        }
    }
    SortUnique(stateFolders_);
}

ToolRecords::Folder& ToolRecords::FolderAt(std::string_view path) {
    while (!chain_.empty() && !IsPrefix(chain_.back()->path, path)) chain_.pop_back();
    if (chain_.empty() || chain_.back()->path != path) {
        chain_.push_back(std::make_unique<Folder>());
        chain_.back()->path.assign(path);
    }
    return *chain_.back();
}

void ToolRecords::Note(std::string_view directory, const FoundEntry& entry) {
    if (fs_ == nullptr || !MayMark(entry.name)) return;
    NoteName(directory, entry.name, entry.stat);
}

void ToolRecords::NoteName(std::string_view directory, std::string_view name,
                           const EntryStat& stat) {
    if (const std::uint8_t mark = MarkOf(name, stat.type)) FolderAt(directory).marks |= mark;
}

// The markers of a folder, once. The walk may hand the markers of the entry's own
// folder after the entry being judged, so that folder is asked for the markers of
// fixed names, and listed only where it may be a store or a Python site (a CURRENT in
// it, or named as Python names its sites): listing every folder a run takes
// something from would cost as much again as the walk's own listing. A folder the
// walk never handed over is listed whole.
void ToolRecords::Examine(std::string_view directory, DirHandle dir, Listing listing) {
    if (examined_ == directory) return;
    examined_.assign(directory);
    EntryStat stat;
    if (listing == Listing::WhereNeeded) {
        bool storeOrSite = false;
        for (const char* name : {".git", "pyvenv.cfg", "CURRENT"}) {
            if (fs_->Stat(dir, name, stat)) continue;
            NoteName(directory, name, stat);
            storeOrSite = storeOrSite || std::string_view(name) == "CURRENT";
        }
        std::string_view own = directory.substr(0, directory.size() - 1);
        own.remove_prefix(own.rfind(kPathSeparator) + 1);
        if (!storeOrSite && own != "site-packages" && own != "dist-packages") return;
    }
    std::string& names = names_;
    names.clear();
    if (const std::error_code error = fs_->ListNames(dir, "", names)) {
        if (error != std::errc::operation_not_supported) {
            Unreadable(std::string(directory), error);
            FolderAt(directory).unlisted = true;
            return;
        }
        // A file system that cannot list names here (Windows) is asked for the fixed
        // ones; a CURRENT there counts as a store, since no MANIFEST-* can be seen.
        for (const char* name : {".git", "pyvenv.cfg", "node_modules", "CURRENT"})
            if (!fs_->Stat(dir, name, stat)) {
                NoteName(directory, name, stat);
                if (std::string_view(name) == "CURRENT") NoteName(directory, "MANIFEST-", stat);
            }
        return;
    }
    ForEachName(names, [&](std::string_view name) {
        if (MarkOf(name, EntryType::File) == 0 && MarkOf(name, EntryType::Directory) == 0) return;
        if (!fs_->Stat(dir, name.data(), stat)) NoteName(directory, name, stat);
    });
}

std::error_code ToolRecords::OpenFolder(std::string_view path, OpenDir& dir) {
    const Place* beneath = nullptr;
    for (const Place& place : places_)
        if (IsPrefix(place.path, path) &&
            (beneath == nullptr || place.path.size() > beneath->path.size()))
            beneath = &place;
    DirHandle handle;
    if (beneath != nullptr) {
        const std::string relative(path.substr(beneath->path.size()));
        if (const std::error_code error = fs_->OpenBeneath(beneath->dir, relative.c_str(), handle))
            return error;
    } else {
        EntryStat stat;
        if (const std::error_code error = fs_->OpenRoot(std::string(path), handle, stat))
            return error;
    }
    dir = OpenDir(*fs_, handle);
    return {};
}

// Lists the folders the walk never handed over on the way to `directory`: those
// above the place it lies in, and for an entry looked up alone those beneath it too.
void ToolRecords::ExamineFromPlace(std::string_view directory, Reached reached) {
    std::size_t placeLength = 0;
    for (const Place& place : places_)
        if (IsPrefix(place.path, directory)) placeLength = std::max(placeLength, place.path.size());
    const std::size_t stopAt = reached == Reached::Alone ? directory.size() : placeLength;
    // What was examined before still holds as far as it is on this path.
    std::size_t common = 0;
    for (std::size_t i = 0; i < std::min(examinedDown_.size(), directory.size()); ++i) {
        if (examinedDown_[i] != directory[i]) break;
        if (directory[i] == kPathSeparator) common = i + 1;
    }
    examinedDown_.resize(common);
    for (std::size_t end = directory.find(kPathSeparator, common);
         end != std::string_view::npos && end + 1 < stopAt;
         end = directory.find(kPathSeparator, end + 1)) {
        const std::string_view folder = directory.substr(0, end + 1);
        OpenDir dir;
        if (!OpenFolder(folder, dir)) Examine(folder, dir.Get(), Listing::Whole);
        examinedDown_.assign(folder);
    }
}

void ToolRecords::Unreadable(std::string path, std::error_code cause) {
    for (const Unread& unread : unread_)
        if (unread.path == path) return;
    unread_.push_back({std::move(path), cause});
}

void ToolRecords::LoadGit(Folder& folder, DirHandle dir) {
    EntryStat stat;
    std::string content;
    std::error_code error = fs_->Stat(dir, ".git", stat);
    std::string indexPath = folder.path + ".git" + kPathSeparator + "index";
    if (!error && stat.type == EntryType::Directory) {
        error = fs_->ReadFile(dir, ".git/index", kMaxGitIndexBytes, content);
    } else if (!error) {
        // A linked working tree or a submodule: ".git" names the repository's folder.
        error = fs_->ReadFile(dir, ".git", 4096, content);
        std::string_view line(content);
        line = line.substr(0, line.find('\n'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string gitDir;
        if (!error && (!line.starts_with("gitdir: ") ||
                       (IsAbsolutePath(line.substr(8))
                            ? (gitDir = ToRunSpelling(std::string(line.substr(8)))).empty()
                            : !JoinNormalised(folder.path, line.substr(8), gitDir))))
            error = std::make_error_code(std::errc::illegal_byte_sequence);
        DirHandle repository;
        EntryStat repositoryStat;
        if (!error) {
            indexPath = WithSeparator(gitDir) + "index";
            error = fs_->OpenRoot(gitDir, repository, repositoryStat);
        }
        if (!error) {
            const OpenDir closer(*fs_, repository);
            error = fs_->ReadFile(repository, "index", kMaxGitIndexBytes, content);
        }
    }
    // A repository nothing was added to yet tracks nothing.
    if (Gone(error)) return;
    if (!error) error = ReadGitIndex(content, folder.tracked);
    if (error) {
        folder.gitUnread = true;
        Unreadable(std::move(indexPath), error);
        return;
    }
    for (std::string& path : folder.tracked) path = ToRunSpelling(std::move(path));
    SortUnique(folder.tracked);
}

void ToolRecords::LoadPython(Folder& folder, DirHandle dir) {
    std::string& names = names_;
    names.clear();
    if (const std::error_code error = fs_->ListNames(dir, "", names)) {
        folder.siteUnread = true;
        Unreadable(folder.path, error);
        return;
    }
    std::string content;
    std::vector<std::string> lines;
    std::string joined;
    ForEachName(names, [&](std::string_view listed) {
        const std::string name(listed);
        EntryStat stat;
        if (!EndsWithInfo(name) || fs_->Stat(dir, name.c_str(), stat) ||
            stat.type != EntryType::Directory)
            return;
        lines.clear();
        const bool wheel = name.ends_with(".dist-info");
        // A wheel's RECORD names its files from the site; an egg's installed-files.txt
        // from its own folder, and where it has none, top_level.txt its import names.
        std::string record = name + (wheel ? "/RECORD" : "/installed-files.txt");
        std::error_code error = fs_->ReadFile(dir, record.c_str(), kMaxRecordBytes, content);
        if (!error)
            error = wheel ? ReadPythonRecord(content, lines) : ReadRecordLines(content, lines);
        std::vector<std::string>* into = &folder.owned;
        const std::string base = wheel ? folder.path : folder.path + name;
        if (!wheel && Gone(error)) {
            record = name + "/top_level.txt";
            error = fs_->ReadFile(dir, record.c_str(), kMaxRecordBytes, content);
            if (!error) error = ReadRecordLines(content, lines);
            into = &folder.topLevel;
        }
        if (error) {
            folder.siteUnread = true;
            Unreadable(folder.path + ToRunSpelling(record), error);
            return;
        }
        for (const std::string& line : lines) {
            if (into == &folder.topLevel)
                into->push_back(ToRunSpelling(line));
            else if (JoinNormalised(base, line, joined))
                into->push_back(joined);
        }
    });
    SortUnique(folder.owned);
    SortUnique(folder.topLevel);
}

void ToolRecords::LoadNpm(Folder& folder, DirHandle dir) {
    DirHandle modules;
    if (fs_->OpenBeneath(dir, "node_modules", modules)) return;
    const OpenDir closer(*fs_, modules);
    std::string content;
    std::error_code error = fs_->ReadFile(modules, ".package-lock.json", kMaxRecordBytes, content);
    if (Gone(error)) {
        // pnpm's and yarn's own marks of a tree they installed.
        EntryStat stat;
        for (const char* mark : {".modules.yaml", ".yarn-state.yml", ".yarn-integrity"})
            if (!fs_->Stat(modules, mark, stat)) folder.npmStore = true;
        return;
    }
    folder.npmStore = true;
    if (!error) error = ReadNpmWorkspaces(content, folder.workspaces);
    if (error) {
        folder.npmUnread = true;
        Unreadable(folder.path + "node_modules" + kPathSeparator + ".package-lock.json", error);
        return;
    }
    for (std::string& workspace : folder.workspaces)
        workspace = ToRunSpelling(std::move(workspace));
}

void ToolRecords::LoadRecords(Folder& folder) {
    folder.loaded = true;
    if ((folder.marks & (kGit | kPythonSite | kNpmProject)) == 0) return;
    OpenDir dir;
    if (const std::error_code error = OpenFolder(folder.path, dir)) {
        folder.unlisted = true;
        Unreadable(folder.path, error);
        return;
    }
    if ((folder.marks & kGit) != 0) LoadGit(folder, dir.Get());
    if ((folder.marks & kPythonSite) != 0) LoadPython(folder, dir.Get());
    if ((folder.marks & kNpmProject) != 0) LoadNpm(folder, dir.Get());
}

ToolRecord ToolRecords::Judge(const Folder& folder, std::string_view path, bool isFolder,
                              bool& gitJudged) const {
    if (folder.unlisted) return ToolRecord::Undecided;
    const std::string_view relative = path.substr(folder.path.size());
    bool more = false;
    const std::string_view first = FirstPart(relative, more);
    // Only the innermost working tree says what is tracked.
    if ((folder.marks & kGit) != 0 && !gitJudged) {
        gitJudged = true;
        if (first == ".git" || folder.gitUnread)
            return folder.gitUnread ? ToolRecord::Undecided : ToolRecord::VersionControl;
        if (Names(folder.tracked, relative, isFolder)) return ToolRecord::VersionControl;
    }
    if ((folder.marks & kVenv) != 0 && !ContainsPart(relative, "__pycache__"))
        return ToolRecord::PackageManager;
    if ((folder.marks & kPythonSite) != 0) {
        if (folder.siteUnread) return ToolRecord::Undecided;
        if (more && EndsWithInfo(first)) return ToolRecord::PackageManager;
        if (Names(folder.owned, path, isFolder)) return ToolRecord::PackageManager;
        const std::string_view stem = more ? first : first.substr(0, first.find('.'));
        if (std::binary_search(folder.topLevel.begin(), folder.topLevel.end(), stem))
            return ToolRecord::PackageManager;
    }
    if ((folder.marks & kNpmProject) != 0) {
        if (folder.npmUnread) return ToolRecord::Undecided;
        if (folder.npmStore && more && first == "node_modules") return ToolRecord::PackageManager;
        for (const std::string& workspace : folder.workspaces)
            if (InFolder(relative, workspace)) return ToolRecord::PackageManager;
    }
    return ToolRecord::None;
}

ToolRecord ToolRecords::Keeps(std::string_view directory, const FoundEntry& entry, bool onlyAsEmpty,
                              Reached reached) {
    if (fs_ == nullptr) return ToolRecord::None;
    ExamineFromPlace(directory, reached);
    Examine(directory, entry.directory, Listing::WhereNeeded);
    while (!chain_.empty() && !IsPrefix(chain_.back()->path, directory)) chain_.pop_back();

    joined_.assign(directory).append(entry.name);
    const bool isFolder = entry.stat.type == EntryType::Directory;
    bool gitJudged = false;
    for (auto level = chain_.rbegin(); level != chain_.rend(); ++level) {
        Folder& folder = **level;
        if (!folder.loaded) LoadRecords(folder);
        if (const ToolRecord record = Judge(folder, joined_, isFolder, gitJudged);
            record != ToolRecord::None)
            return record;
    }
    if (!chain_.empty() && chain_.back()->path == directory &&
        (chain_.back()->marks & (kStoreCurrent | kStoreManifest)) ==
            (kStoreCurrent | kStoreManifest))
        return ToolRecord::Database;
    // An SQLite database's journal, write-ahead log and shared memory beside it.
    for (std::string_view suffix : {"-journal", "-wal", "-shm"}) {
        if (!entry.name.ends_with(suffix) || entry.name.size() == suffix.size()) continue;
        const std::string database(entry.name.substr(0, entry.name.size() - suffix.size()));
        EntryStat stat;
        if (!fs_->Stat(entry.directory, database.c_str(), stat) && stat.type == EntryType::File)
            return ToolRecord::Database;
    }
    if (onlyAsEmpty)
        for (const std::string& folder : stateFolders_)
            if (IsPrefix(folder, directory)) return ToolRecord::ApplicationState;
    return ToolRecord::None;
}

}  // namespace sweepkin
