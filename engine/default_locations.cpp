#include "engine/default_locations.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cleanup.h"
#include "engine/translate.h"
#include "engine/trash.h"

namespace sweepkin {

std::optional<std::int64_t> TrashEntryDueAt(std::optional<std::time_t> deleted, int days,
                                            std::time_t now) {
    constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
    // An age of 0 keeps nothing; an entry whose date cannot be read is not kept either.
    if (days <= 0 || !deleted) return std::nullopt;
    const std::int64_t due =
        static_cast<std::int64_t>(*deleted) + static_cast<std::int64_t>(days) * kSecondsPerDay;
    if (due <= static_cast<std::int64_t>(now)) return std::nullopt;
    return due;
}

namespace {

// The identity of a folder named by a path, links followed; nullopt when it cannot be
// opened.
std::optional<EntryStat> IdentityOf(FileSystem& fs, const std::string& path) {
    DirHandle dir;
    EntryStat stat;
    if (path.empty() || fs.OpenRoot(path, dir, stat)) return std::nullopt;
    OpenDir closer(fs, dir);
    return stat;
}

// The names a folder lists, "." and ".." left out; a listing that fails part way is
// counted, and what it gave so far is kept.
std::vector<std::string> NamesIn(RunContext& context, RunHandler& handler, DirHandle dir,
                                 const std::string& path) {
    std::vector<std::string> names;
    DirBatch batch;
    batch.buffer.resize(32 * 1024);
    std::string_view name;
    ListStep step;
    while ((step = context.fs.NextName(dir, batch, name)) == ListStep::Entry)
        if (name != "." && name != "..") names.emplace_back(name);
    if (step == ListStep::Failed) handler.Failed(path, WalkFailure::List, batch.error);
    return names;
}

// When the entry of the info file `infoName` went to the trash; nullopt when that
// cannot be read.
std::optional<std::time_t> DeletionDate(FileSystem& fs, DirHandle info,
                                        const std::string& infoName) {
    std::string text;
    if (!info.IsOpen() || fs.ReadFile(info, infoName.c_str(), kLongestTrashInfo, text))
        return std::nullopt;
    return TrashInfoDeletionDate(text);
}

// The date in the Recycle Bin's $I file `infoName` of `folder`, as for DeletionDate.
std::optional<std::time_t> RecycledDate(FileSystem& fs, DirHandle folder,
                                        const std::string& infoName) {
    std::string data;
    if (fs.ReadFile(folder, infoName.c_str(), kLongestRecycledInfo, data)) return std::nullopt;
    return RecycleBinDeletionDate(data);
}

// Whether `name` is a part of a Recycle Bin pair: `prefix` and then the entry's name.
bool IsRecycledPart(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && name.starts_with(prefix);
}

// The other part of the Recycle Bin pair that `name` is a part of: the one whose
// prefix is `other`.
std::string PartnerOf(std::string_view name, std::string_view other) {
    static_assert(kRecycledEntryPrefix.size() == kRecycledInfoPrefix.size());
    return std::string(other).append(name.substr(other.size()));
}

// Opens the folder `name` of a trash folder; an absent one is none.
DirHandle OpenTrashPart(RunContext& context, RunHandler& handler, DirHandle trash,
                        const std::string& trashPath, const char* name) {
    DirHandle part;
    if (const std::error_code error = context.fs.OpenBeneath(trash, name, part)) {
        if (!Gone(error)) handler.Failed(trashPath + name, WalkFailure::Enter, error);
        return {};
    }
    return part;
}

// Empties a trash folder, open as `trash` (its path `trashPath`, ending in "/"). An
// entry (files/NAME with info/NAME.trashinfo) goes only when it went to the trash more
// than the trash age ago (with an age of 0, always), or its date cannot be read; its
// info file goes only once all of it is gone. An info file whose entry is missing goes
// by its own date (a young one may be a run's claim on a name, the entry about to
// come). The Recycle Bin's pairs ($RNAME with $INAME beside it, see trash.h) go by
// the same rules; whatever else the folder holds goes as ever.
void EmptyTrash(RunContext& context, CleanDefaultEntry& handler, DirHandle trash,
                const std::string& trashPath) {
    FileSystem& fs = context.fs;
    const int days = context.options.TrashDays();
    TrashAge& age = context.report.trashAge;
    const std::time_t now = std::time(nullptr);
    const auto young = [&](const std::optional<std::time_t>& deleted) {
        return TrashEntryDueAt(deleted, days, now).has_value();
    };
    // Whether an entry that went at `deleted` stays for later, counted when it does.
    const auto stays = [&](const std::optional<std::time_t>& deleted) {
        const std::optional<std::int64_t> due = TrashEntryDueAt(deleted, days, now);
        if (!due) return false;
        if (age.entriesLeft == 0 || *due < age.firstDue) age.firstDue = *due;
        age.entriesLeft += 1;
        return true;
    };
    const OpenDir files(fs, OpenTrashPart(context, handler, trash, trashPath, "files"));
    const OpenDir info(fs, OpenTrashPart(context, handler, trash, trashPath, "info"));
    const std::string filesPath = trashPath + "files" + kPathSeparator;
    const std::string infoPath = trashPath + "info" + kPathSeparator;

    if (files.IsOpen()) {
        for (const std::string& name : NamesIn(context, handler, files.Get(), filesPath)) {
            if (context.cancel.Requested()) return;
            const std::string infoName = name + std::string(kInfoSuffix);
            if (stays(DeletionDate(fs, info.Get(), infoName))) continue;
            if (RemoveWhole(context, handler, files.Get(), filesPath, name) && info.IsOpen())
                RemoveWhole(context, handler, info.Get(), infoPath, infoName);
        }
    }
    if (info.IsOpen()) {
        for (const std::string& infoName : NamesIn(context, handler, info.Get(), infoPath)) {
            if (context.cancel.Requested()) return;
            if (infoName.size() > kInfoSuffix.size() && infoName.ends_with(kInfoSuffix)) {
                const std::string name = infoName.substr(0, infoName.size() - kInfoSuffix.size());
                EntryStat entry;
                // Its entry is still there, or cannot be told to be gone: it stays.
                if (files.IsOpen() && !Gone(fs.Stat(files.Get(), name.c_str(), entry))) continue;
                if (young(DeletionDate(fs, info.Get(), infoName))) continue;
            }
            RemoveWhole(context, handler, info.Get(), infoPath, infoName);
        }
    }
    const std::vector<std::string> names = NamesIn(context, handler, trash, trashPath);
    for (const std::string& name : names) {
        if (context.cancel.Requested()) return;
        if ((name == "files" && files.IsOpen()) || (name == "info" && info.IsOpen())) continue;
        if (IsRecycledPart(name, kRecycledInfoPrefix)) continue;  // after its entry, below
        if (IsRecycledPart(name, kRecycledEntryPrefix) &&
            stays(RecycledDate(fs, trash, PartnerOf(name, kRecycledInfoPrefix))))
            continue;
        RemoveWhole(context, handler, trash, trashPath, name);
    }
    for (const std::string& infoName : names) {
        if (context.cancel.Requested()) return;
        if (!IsRecycledPart(infoName, kRecycledInfoPrefix)) continue;
        const std::string name = PartnerOf(infoName, kRecycledEntryPrefix);
        EntryStat entry;
        if (!Gone(fs.Stat(trash, name.c_str(), entry))) continue;
        if (young(RecycledDate(fs, trash, infoName))) continue;
        RemoveWhole(context, handler, trash, trashPath, infoName);
    }
}

// Whose a trash folder must be to be emptied: the home trash is the user's own.
enum class TrashOwner { Anyone, User };

// Empties a trash folder that lies beneath the drive's root, opened beneath it, so
// that a trash folder that is, or lies behind, a link leads nowhere. One that is
// absent, or on another file system, is no failure.
void WalkTrash(RunContext& context, DirHandle root, const std::string& rootPath,
               const std::string& relative, TrashOwner owner, CleanDefaultEntry& handler) {
    FileSystem& fs = context.fs;
    const std::string path = RootOf(rootPath + relative);
    DirHandle dir;
    if (const std::error_code error = fs.OpenBeneath(root, relative.c_str(), dir)) {
        if (error != std::errc::no_such_file_or_directory && error != std::errc::cross_device_link)
            handler.Failed(path, WalkFailure::Enter, error);
        return;
    }
    OpenDir closer(fs, dir);
    EntryStat stat;
    if (const std::error_code error = fs.Stat(dir, ".", stat)) {
        handler.Failed(path, WalkFailure::Enter, error);
    } else if (owner == TrashOwner::User && !stat.ownedByUser) {
        handler.Failed(path, WalkFailure::Enter, Refusal::NotOwned);
    } else {
        EmptyTrash(context, handler, dir, path);
    }
}

// Why a temporary folder must not be emptied, empty when it may be: emptying these
// is never what a temporary-folder setting means.
std::string ReasonToSkipTemporary(FileSystem& fs, const std::string& value,
                                  const EntryStat& rootStat, const std::string& rootPath) {
    const std::optional<EntryStat> folder = IdentityOf(fs, value);
    if (!folder) return {};  // absent: walked like an empty folder, as ever
    if (SameFile(*folder, rootStat))
        return FormatText(Translated("DefaultLocations", "it names the root of the drive %1"),
                          {rootPath});
    const std::string top = TopFolderOf(value);
    if (const auto topStat = IdentityOf(fs, top); topStat && SameFile(*folder, *topStat))
        return FormatText(Translated("DefaultLocations", "it names %1"), {top});
    if (const auto home = IdentityOf(fs, fs.HomeFolder()); home && SameFile(*folder, *home))
        return std::string(Translated("DefaultLocations", "it names your home folder"));
    return {};
}

// Why a run to the trash leaves a temporary folder alone, empty when it may move its
// entries: they can go only to the drive's trash, by a rename, so the folder must lie
// beneath the drive's root, where it is opened with no link on the way.
std::string ReasonToSkipForTrash(FileSystem& fs, DirHandle root, const std::string& rootPath,
                                 const std::string& folder, DirHandle& dir) {
    const std::string path = RootOf(folder);
    if (!path.starts_with(rootPath))
        return std::string(Translated("DefaultLocations",
                                      "it lies outside the drive, and a run to the trash moves "
                                      "nothing off its drive"));
    const std::error_code error = fs.OpenBeneath(root, path.substr(rootPath.size()).c_str(), dir);
    if (!error || error == std::errc::no_such_file_or_directory) return {};
    return FormatText(Translated("DefaultLocations",
                                 "it cannot be reached beneath the drive's root on its file "
                                 "system without a link (%1), and a run to the trash moves "
                                 "nothing off its drive"),
                      {error.message()});
}

}  // namespace

// The user's trash folders on the drive as they are now, for the main pass to pass
// over: those of the drive and the home trash where it lies beneath the root.
std::vector<EntryStat> TrashFoldersOf(FileSystem& fs, DirHandle root) {
    std::vector<std::string> places = fs.DriveTrashFolders();
    if (std::string home = fs.HomeTrashBeneath(root); !home.empty())
        places.push_back(std::move(home));
    std::vector<EntryStat> folders;
    for (const std::string& place : places) {
        DirHandle dir;
        if (fs.OpenBeneath(root, place.c_str(), dir)) continue;
        const OpenDir closer(fs, dir);
        EntryStat stat;
        if (!fs.Stat(dir, ".", stat)) folders.push_back(stat);
    }
    return folders;
}

// The trash folders of the drive and the user's trash when it lies on the drive: what
// has been in them longer than the trash age goes (EmptyTrash), without selection, in a
// run to the trash too. Given up at once when the user cancels.
void EmptyTrashFolders(RunContext& context, DirHandle root, const std::string& rootPath) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context, DefaultLocation::TrashFolder);
    const auto cancelled = [&context] { return context.cancel.Requested(); };
    const auto kept = [&context, &rootPath](const std::string& relative) {
        return !context.keep.Empty() && !context.keep.CoveringPattern(rootPath + relative).empty();
    };
    for (const std::string& trash : fs.DriveTrashFolders()) {
        if (cancelled()) return;
        if (!kept(trash)) WalkTrash(context, root, rootPath, trash, TrashOwner::Anyone, handler);
    }
    if (const std::string homeTrash = fs.HomeTrashBeneath(root); !homeTrash.empty()) {
        if (cancelled()) return;
        if (!kept(homeTrash))
            WalkTrash(context, root, rootPath, homeTrash, TrashOwner::User, handler);
    }
}

// The folders named by TEMP and TMP: everything in them goes, without selection (in
// a run to the trash, into the trash). Each is given up at once when the user
// cancels.
void CleanTemporaryFolders(RunContext& context, DirHandle root, const std::string& rootPath,
                           const EntryStat& rootStat) {
    FileSystem& fs = context.fs;
    CleanDefaultEntry handler(context, DefaultLocation::TemporaryFolder);
    const auto cancelled = [&context] { return context.cancel.Requested(); };
    for (const char* variable : {"TEMP", "TMP"}) {
        // A relative value would name a folder that depends on where the program
        // was started: it is skipped like an empty one.
        const std::string folder = EnvironmentValue(variable);
        if (!IsAbsolutePath(folder) || cancelled()) continue;
        std::string reason = ReasonToSkipTemporary(fs, folder, rootStat, rootPath);
        if (const std::string pattern = context.keep.CoveringPattern(folder);
            reason.empty() && !pattern.empty())
            reason = FormatText(Translated("DefaultLocations", "it is kept by the pattern %1"),
                                {pattern});
        DirHandle beneath;
        if (reason.empty() && context.trash != nullptr)
            reason = ReasonToSkipForTrash(fs, root, rootPath, folder, beneath);
        if (!reason.empty()) {
            context.report.leftAlone.skippedLocations.push_back(
                FormatText(Translated("DefaultLocations", "%1 was not emptied: %2."),
                           {std::string(variable) + "=" + folder, reason}));
            continue;
        }
        if (context.trash == nullptr) {
            NoteWalk(context.report, WalkTree(fs, RootOf(folder), handler, WalkReadAhead(context)));
        } else if (beneath.IsOpen()) {
            const OpenDir closer(fs, beneath);
            NoteWalk(context.report,
                     WalkTree(fs, beneath, RootOf(folder), handler, WalkReadAhead(context)));
        }
    }
}

}  // namespace sweepkin
