#include "engine/system_files.h"

#include <algorithm>
#include <limits>

#include "engine/text.h"

namespace sweepkin {
namespace {

// Relative to a system's root, each with the separator at its end.
constexpr std::string_view kSystemFolders[] = {"etc/", "boot/", "usr/", "var/lib/"};
// A records file longer than this is no package list.
constexpr std::size_t kLargestRecords = std::size_t{64} << 20;
constexpr std::size_t kLargestOsRelease = std::size_t{64} << 10;

// `path` compared with `directory` + `name` as one string, without joining them.
int CompareJoined(std::string_view path, std::string_view directory, std::string_view name) {
    const std::size_t head = std::min(path.size(), directory.size());
    if (const int order = path.substr(0, head).compare(directory.substr(0, head)); order != 0)
        return order;
    if (path.size() < directory.size()) return -1;
    return path.substr(directory.size()).compare(name);
}

// Whether `directory` + `name` is `folder` or lies beneath it.
bool AtOrBeneath(std::string_view directory, std::string_view name, std::string_view folder) {
    const std::size_t size = directory.size() + name.size();
    if (size < folder.size()) return false;
    const std::size_t head = std::min(directory.size(), folder.size());
    if (directory.substr(0, head) != folder.substr(0, head) ||
        name.substr(0, folder.size() - head) != folder.substr(head))
        return false;
    if (size == folder.size()) return true;
    const std::size_t at = folder.size();
    return (at < directory.size() ? directory[at] : name[at - directory.size()]) == '/';
}

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

std::string_view WithoutSeparator(std::string_view path) {
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Whether the error of reading a file says an entry of that name is there.
bool SaysThere(std::error_code error) {
    return !error || error == Refusal::NotPlainFile || error == std::errc::file_too_large ||
           error == std::errc::permission_denied;
}

// Whether a missing records folder or file is all the error says: that system does not
// use that package manager.
bool SaysAbsent(std::error_code error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// A path a package manager records, relative to its system's root: without the "/" in
// front and at the end; "" for the root itself ("/." in dpkg's lists).
std::string_view Relative(std::string_view line) {
    while (!line.empty() && line.front() == '/') line.remove_prefix(1);
    while (!line.empty() && line.back() == '/') line.remove_suffix(1);
    return line == "." ? std::string_view{} : line;
}

// An installed system: where its root is, with every link resolved, and where its
// records are read from: beneath `records` + `prefix` ("var/lib/" of the drive's root;
// "" where `records` is the running system's var/lib/ itself).
struct Installed {
    std::string root;
    DirHandle records;
    std::string prefix;
    std::string shown;  // what a failure names: the records' folder, with a separator
    // Records relative to the root that begin with `from` lie at `to` + the rest, as
    // the walk spells it.
    struct Mapping {
        std::string from;
        std::string to;
    };
    std::vector<Mapping> mappings;
};

}  // namespace

struct SystemFiles::Found {
    std::vector<Installed> systems;
    std::vector<OpenDir> opened;  // the records' folders FindSystems opened itself
    std::string drive;            // the first place's path, for a failure
};

SystemFiles::SystemFiles() = default;
SystemFiles::~SystemFiles() = default;

bool SystemFiles::InSystemFolder(std::string_view directory, std::string_view name) const {
    for (const std::string& folder : folders_)
        if (AtOrBeneath(directory, name, folder)) return true;
    return false;
}

bool SystemFiles::IsSystemFolder(const EntryStat& stat) const {
    return stat.type == EntryType::Directory &&
           std::binary_search(folderIds_.begin(), folderIds_.end(),
                              FileId{stat.device, stat.inode});
}

bool SystemFiles::Recorded(std::string_view directory, std::string_view name) const {
    if (!recordsRead_.load(std::memory_order_acquire)) return false;
    const auto at = std::partition_point(spans_.begin(), spans_.end(), [&](Span span) {
        return CompareJoined(At(span), directory, name) < 0;
    });
    return at != spans_.end() && CompareJoined(At(*at), directory, name) == 0;
}

std::vector<SystemFiles::Unread> SystemFiles::Load(FileSystem& fs, const std::vector<Place>& places,
                                                   const std::function<bool()>& cancelled) {
    std::vector<Unread> unread = FindSystems(fs, places);
    std::vector<Unread> records = ReadRecords(fs, cancelled);
    unread.insert(unread.end(), std::make_move_iterator(records.begin()),
                  std::make_move_iterator(records.end()));
    return unread;
}

std::vector<SystemFiles::Unread> SystemFiles::FindSystems(FileSystem& fs,
                                                          const std::vector<Place>& places) {
    folders_.clear();
    folderIds_.clear();
    paths_.clear();
    spans_.clear();
    found_.reset();
    recordsRead_.store(false, std::memory_order_relaxed);
    std::vector<Unread> unread;
    if (places.empty()) return unread;

    const auto realPath = [&fs](DirHandle dir, const std::string& spelt) {
        std::string real;
        return WithSeparator(fs.RealPathOf(dir, real) ? spelt : real);
    };
    // Each place by every path that reaches it: a bind mount of a system's folder is
    // that folder, whatever path the run was given.
    std::vector<std::vector<std::string>> reachedAs;
    for (const Place& place : places) {
        std::vector<std::string>& paths = reachedAs.emplace_back();
        paths.push_back(realPath(place.dir, place.path));
        for (std::string& other : fs.OtherPathsOf(place.dir))
            paths.push_back(WithSeparator(std::move(other)));
    }
    // The four folders' identities, for a path the strings above miss: the running
    // system's by their paths (each may be a mount of its own), a drive's beneath it.
    const auto noteFolders = [&](DirHandle root, const std::string& running) {
        for (std::string_view folder : kSystemFolders) {
            DirHandle dir;
            EntryStat stat;
            const std::string relative(WithoutSeparator(folder));
            const bool failed =
                running.empty()
                    ? fs.OpenBeneath(root, relative.c_str(), dir) || fs.Stat(dir, ".", stat)
                    : static_cast<bool>(fs.OpenRoot(WithSeparator(running) + relative, dir, stat));
            if (failed) {
                if (dir.IsOpen()) fs.Close(dir);
                continue;
            }
            fs.Close(dir);
            folderIds_.push_back({stat.device, stat.inode});
        }
    };

    found_ = std::make_unique<Found>();
    found_->drive = places.front().path;
    std::vector<Installed>& systems = found_->systems;
    std::vector<OpenDir>& opened = found_->opened;
    if (const std::string running = fs.RunningSystemRoot(); !running.empty()) {
        DirHandle dir;
        EntryStat stat;
        if (const std::error_code error = fs.OpenRoot(running, dir, stat)) {
            unread.push_back({running, error});
        } else {
            const OpenDir closer(fs, dir);
            noteFolders(dir, running);
            Installed system;
            system.root = realPath(dir, running);
            system.shown = WithSeparator(running) + "var/lib/";
            if (const std::error_code error = fs.OpenRoot(system.shown, system.records, stat)) {
                if (!SaysAbsent(error)) unread.push_back({system.shown, error});
            } else {
                opened.emplace_back(fs, system.records);
            }
            systems.push_back(std::move(system));
        }
    }
    std::string content;
    const auto holds = [&](const char* relative) {
        return SaysThere(fs.ReadFile(places.front().dir, relative, kLargestOsRelease, content));
    };
    const std::vector<std::string>& drive = reachedAs.front();
    if ((systems.empty() ||
         std::find(drive.begin(), drive.end(), systems.front().root) == drive.end()) &&
        (holds("etc/os-release") || holds("usr/lib/os-release"))) {
        noteFolders(places.front().dir, {});
        Installed system;
        system.root = drive.front();
        system.records = places.front().dir;
        system.prefix = "var/lib/";
        system.shown = places.front().path + system.prefix;
        systems.push_back(std::move(system));
    }
    std::sort(folderIds_.begin(), folderIds_.end());

    // The four folders first: records in them need no keeping of their own.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string& spelt = places[i].path;
        EntryStat stat;
        if (!fs.Stat(places[i].dir, ".", stat) && IsSystemFolder(stat))
            folders_.emplace_back(WithoutSeparator(spelt));
        for (Installed& system : systems) {
            for (const std::string& real : reachedAs[i]) {
                if (real.starts_with(system.root)) {
                    const std::string_view within =
                        std::string_view(real).substr(system.root.size());
                    bool whole = false;
                    for (std::string_view folder : kSystemFolders) {
                        if (within.starts_with(folder)) {
                            whole = true;
                        } else if (folder.starts_with(within)) {
                            folders_.emplace_back(WithoutSeparator(
                                spelt + std::string(folder.substr(within.size()))));
                        }
                    }
                    if (whole)
                        folders_.emplace_back(WithoutSeparator(spelt));
                    else
                        system.mappings.push_back({std::string(within), spelt});
                } else if (system.root.starts_with(real)) {
                    const std::string at = spelt + system.root.substr(real.size());
                    for (std::string_view folder : kSystemFolders)
                        folders_.emplace_back(WithoutSeparator(at + std::string(folder)));
                    system.mappings.push_back({std::string(), at});
                }
            }
        }
    }

    std::sort(folders_.begin(), folders_.end());
    folders_.erase(std::unique(folders_.begin(), folders_.end()), folders_.end());
    return unread;
}

std::vector<SystemFiles::Unread> SystemFiles::ReadRecords(FileSystem& fs,
                                                          const std::function<bool()>& cancelled) {
    std::vector<Unread> unread;
    if (found_ == nullptr) {
        recordsRead_.store(true, std::memory_order_release);
        return unread;
    }
    const std::unique_ptr<Found> found = std::move(found_);
    std::string content;
    // Two passes over the records: the first counts what is kept, so that the buffer
    // is allocated once at its size and never copied as it grows (which would hold
    // the old and the new buffer at once); the second keeps it.
    bool storing = false;
    std::size_t bytes = 0, count = 0;
    bool full = false;
    const auto record = [&](const Installed& system, std::string_view line) {
        const std::string_view path = Relative(line);
        if (path.empty()) return;
        for (const Installed::Mapping& mapping : system.mappings) {
            if (!path.starts_with(mapping.from)) continue;
            const std::string_view rest = path.substr(mapping.from.size());
            if (InSystemFolder(mapping.to, rest)) continue;
            const std::size_t size = mapping.to.size() + rest.size();
            if (!storing) {
                bytes += size;
                count += 1;
            } else if (paths_.size() + size > std::numeric_limits<std::uint32_t>::max()) {
                full = true;
            } else {
                spans_.push_back(
                    {static_cast<std::uint32_t>(paths_.size()), static_cast<std::uint32_t>(size)});
                paths_.append(mapping.to).append(rest);
            }
        }
    };
    const auto read = [&](const Installed& system, const std::string& relative) {
        if (cancelled()) return false;
        const std::error_code error = fs.ReadFile(
            system.records, (system.prefix + relative).c_str(), kLargestRecords, content);
        if (error && storing && !SaysAbsent(error))
            unread.push_back({system.shown + relative, error});
        return !error;
    };
    std::string names;
    const auto list = [&](const Installed& system, const std::string& relative) {
        names.clear();
        if (cancelled()) return false;
        const std::error_code error =
            fs.ListNames(system.records, (system.prefix + relative).c_str(), names);
        if (error && storing && !SaysAbsent(error))
            unread.push_back({system.shown + relative, error});
        return !error;
    };
    // Calls `take` with each name of `names`.
    const auto eachName = [](const std::string& names, auto take) {
        for (std::size_t at = 0; at < names.size();) {
            const std::string_view name(names.c_str() + at);
            at += name.size() + 1;
            take(name);
        }
    };
    for (const bool pass : {false, true}) {
        storing = pass;
        if (storing) {
            paths_.reserve(std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
            spans_.reserve(count);
        }
        for (const Installed& system : found->systems) {
            if (system.mappings.empty() || !system.records.IsOpen()) continue;
            // dpkg: one list of paths per package, and the paths that diversions moved
            // files to (lines of three: the path, where it went, the package).
            if (list(system, "dpkg/info")) {
                eachName(names, [&](std::string_view name) {
                    if (name.ends_with(".list") && read(system, "dpkg/info/" + std::string(name)))
                        ForEachLine(content, [&](std::string_view line) { record(system, line); });
                });
            }
            if (read(system, "dpkg/diversions")) {
                int index = 0;
                ForEachLine(content, [&](std::string_view line) {
                    if (index++ % 3 != 2) record(system, line);
                });
            }
            // pacman: the %FILES% section of each package's files, relative to the root.
            if (list(system, "pacman/local")) {
                eachName(names, [&](std::string_view name) {
                    if (!read(system, "pacman/local/" + std::string(name) + "/files")) return;
                    bool inFiles = false;
                    ForEachLine(content, [&](std::string_view line) {
                        if (line.starts_with('%'))
                            inFiles = line == "%FILES%";
                        else if (line.empty())
                            inFiles = false;
                        else if (inFiles)
                            record(system, line);
                    });
                });
            }
        }
    }
    if (full) unread.push_back({found->drive, std::make_error_code(std::errc::file_too_large)});

    std::sort(spans_.begin(), spans_.end(), [this](Span a, Span b) { return At(a) < At(b); });
    spans_.erase(std::unique(spans_.begin(), spans_.end(),
                             [this](Span a, Span b) { return At(a) == At(b); }),
                 spans_.end());
    recordsRead_.store(true, std::memory_order_release);
    return unread;
}

}  // namespace sweepkin
