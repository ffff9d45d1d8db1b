/*
 * Moves entries into a drive's trash and puts recorded ones back, going through FileSystem handles
 * rather than full paths. TrashCan::Open must succeed before Move, since it picks the Recycle Bin,
 * the home trash or the drive trash and keeps the folders open for the moves that follow.
 * TrashRestorer::Open likewise comes before Restore, which checks both paths of an entry as text
 * before it opens anything, then compares the trashed entry with its record and renames it back.
 * The free functions write and read the deletion records that lie beside trashed entries.
 */
#include "engine/trash.h"

#include <algorithm>

#include "engine/text.h"

namespace sweepkin {
namespace {

// Names in the trash are cut to this many bytes, so that NAME.trashinfo and a
// number after NAME still fit the longest name a file system takes.
constexpr std::size_t kLongestTrashName = 200;
// Bounds Move's search for a free name. The last suffix, ".10000", adds six bytes, so the longest
// info name is 200 + 6 + 10 = 216 bytes.
constexpr int kMostTries = 10000;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A path relative to `root` split into its folder (ending in "/" or empty) and
// name, or false when it is not beneath `root`, is empty, or holds an empty, "."
// or ".." component.
bool SplitBeneath(std::string_view root, std::string_view path, std::string_view& folder,
                  std::string_view& name) {
    // A plain comparison of bytes, so `root` has to end in "/": with "/mnt/a" as root, "/mnt/ab/x"
    // would pass as lying beneath it.
    if (!path.starts_with(root)) return false;
    const std::string_view relative = path.substr(root.size());
    if (relative.empty()) return false;
    // The `<=` catches a slash at the end: for "a/" the second pass starts at 2, the size, finds
    // an empty part and refuses the path. For "ab" `at` becomes 3 and the loop ends.
    for (std::size_t at = 0; at <= relative.size();) {
        std::size_t end = relative.find('/', at);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = end + 1;
    }
    const std::size_t slash = relative.rfind('/');
    // "build/old.tmp" gives "build/" and "old.tmp". Both are views into the caller's `path`, which
    // must outlive them.
    folder = slash == std::string_view::npos ? std::string_view{} : relative.substr(0, slash + 1);
    name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    return true;
}

// Whether the place `relative` (beneath a drive's root, ending in "/") is, or lies in,
// a trash folder: a drive's trash of any user, or one of `trashes`.
bool InATrash(std::string_view relative, const std::vector<std::string>& trashes) {
    const std::string_view top = relative.substr(0, relative.find('/'));
    if (top == ".Trash" || top.starts_with(".Trash-")) return true;
    return std::any_of(trashes.begin(), trashes.end(), [relative](const std::string& trash) {
        // The "/" after the match keeps a neighbour out: "Trash2/" begins with "Trash" but is
        // another folder. The size test comes first so that the index stays within `relative`.
        // Restore adds a "/" to the path it asks about, so the trash folder itself matches too.
        return relative.starts_with(trash) && relative.size() > trash.size() &&
               relative[trash.size()] == '/';
    });
}

}  // namespace

// Works on bytes, not characters, so a two-byte letter such as C3 A9 becomes "%C3%A9". A line
// break in a name becomes "%0A" and cannot start a line of its own in the info file.
std::string EncodeTrashPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
            c == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string TrashInfoText(std::string_view path, std::time_t deleted) {
    std::string date = FormatMoment(deleted, TimeZone::Local, "%Y-%m-%dT%H:%M:%S");
    // A moment that cannot be formatted still gets a date of the right form, so that
    // TrashInfoDeletionDate can read the file back.
    if (date.empty()) date = "1970-01-01T00:00:00";
    return "[Trash Info]\nPath=" + EncodeTrashPath(path) + "\nDeletionDate=" + date + "\n";
}

std::optional<std::time_t> TrashInfoDeletionDate(std::string_view infoText) {
    constexpr std::string_view kKey = "DeletionDate=";
    std::size_t at = 0;
    std::string_view value;
    while (at < infoText.size()) {
        std::size_t end = infoText.find('\n', at);
        if (end == std::string_view::npos) end = infoText.size();
        std::string_view line = infoText.substr(at, end - at);
        // Takes lines that end in CR LF as well; a CR left on the value would spoil its shape.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with(kKey)) value = line.substr(kKey.size());
        at = end + 1;
    }
    // YYYY-MM-DDThh:mm:ss, each field digits only.
    if (!HasShape(value, "dddd-dd-ddTdd:dd:dd")) return std::nullopt;
    // Relies on the shape check before it: the positions exist and hold digits. In
    // "2026-12-13T14:30:00", field(5, 2) is 12, which becomes tm_mon 11, as months count from 0.
    const auto field = [value](std::size_t from, std::size_t length) {
        int number = 0;
        for (std::size_t i = from; i < from + length; ++i) number = number * 10 + (value[i] - '0');
        return number;
    };
    std::tm local{};
    local.tm_year = field(0, 4) - 1900;
    local.tm_mon = field(5, 2) - 1;
    local.tm_mday = field(8, 2);
    local.tm_hour = field(11, 2);
    local.tm_min = field(14, 2);
    local.tm_sec = field(17, 2);
    // A negative value has mktime find out whether summer time was in force at that local time.
    local.tm_isdst = -1;
    if (local.tm_mon > 11 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60)
        return std::nullopt;
    // mktime rewrites its argument, so the day asked for is kept apart for the comparison:
    // 2026-02-30 comes back as 2 March, and 2 is not 30.
    const std::tm asGiven = local;
    const std::time_t when = std::mktime(&local);
    // mktime carries a day past the month's end into the next month: no such date.
    if (when == static_cast<std::time_t>(-1) || local.tm_mday != asGiven.tm_mday)
        return std::nullopt;
    return when;
}

std::optional<std::time_t> RecycleBinDeletionDate(std::string_view data) {
    // Puts the value together byte by byte, lowest first, so neither the machine's byte order nor
    // alignment matters. It checks no bounds: the test for 24 bytes must precede the first call.
    const auto word = [data](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(data[at + i])} << (8 * i);
        return value;
    };
    if (data.size() < 24) return std::nullopt;
    if (const std::uint64_t version = word(0); version != 1 && version != 2) return std::nullopt;
    // A FILETIME counts 100-nanosecond ticks from 1601-01-01, 11,644,473,600 s before 1970.
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    constexpr std::uint64_t kTicksTo1970 = 11'644'473'600ULL * kTicksPerSecond;
    const std::uint64_t ticks = word(16);
    // Guards the unsigned subtraction, which would wrap for an earlier time.
    // 116,444,736,010,000,000 ticks are 10,000,000 past the offset and give 1; a remainder below
    // one second is dropped.
    if (ticks <= kTicksTo1970) return std::nullopt;
    return static_cast<std::time_t>((ticks - kTicksTo1970) / kTicksPerSecond);
}

std::error_code TrashCan::Open(FileSystem& fs, DirHandle root, std::string_view rootPath,
                               const EntryStat& rootStat) {
    fs_ = &fs;
    rootPath_.assign(rootPath);
    std::error_code error = fs.OpenRecycleBin(rootPath_, bin_);
    // Only "not supported" leads on to the folder trashes. Any other error is the Recycle Bin's
    // own and is returned, with recycleBin_ already set so that the caller can tell which trash
    // was refused.
    if (error != std::errc::operation_not_supported) {
        recycleBin_ = true;
        path_ = rootPath_;
        open_ = !error;
        return error;
    }
    DirHandle top;
    // The home trash, where it lies beneath the root on the same file system (the
    // opening beneath the root crosses no mount and follows no link).
    if (const std::string home = fs.HomeTrashBeneath(root); !home.empty()) {
        const std::size_t slash = home.rfind('/');
        const std::string parent =
            slash == std::string::npos ? std::string() : home.substr(0, slash);
        const std::string name = slash == std::string::npos ? home : home.substr(slash + 1);
        DirHandle above;
        // If the folder above the home trash cannot be opened, the drive trash is tried instead.
        // Once it is open, a home trash that is refused ends the opening, with path_ naming it.
        if (!fs.OpenBeneath(root, parent.c_str(), above)) {
            const OpenDir closer(fs, above);
            path_ = rootPath_ + home;
            relativePaths_ = false;
            error = fs.OpenOwnFolder(above, name.c_str(), IfMissing::Create, Privacy::Any, top);
            if (error) return error;
        }
    }
    if (!top.IsOpen()) {
        const std::vector<std::string> folders = fs.DriveTrashFolders();
        if (folders.empty()) return std::make_error_code(std::errc::operation_not_supported);
        // TrashRestorer::Open takes the last folder of this list too. The two must agree, or
        // entries trashed here would be refused as not the user's own on the way back.
        const std::string& own = folders.back();
        path_ = rootPath_ + own;
        relativePaths_ = true;
        error = fs.OpenOwnFolder(root, own.c_str(), IfMissing::Create, Privacy::OwnerOnly, top);
        if (error) return error;
    }
    top_ = OpenDir(fs, top);
    if ((error = fs.Stat(top, ".", identity_))) return error;
    // Entries arrive by a rename, which cannot cross to another mount, so such a trash is turned
    // down here rather than at each move.
    if (!SameMount(identity_, rootStat)) return std::make_error_code(std::errc::cross_device_link);
    DirHandle files, info;
    if ((error = fs.OpenOwnFolder(top, "files", IfMissing::Create, Privacy::Any, files)))
        return error;
    files_ = OpenDir(fs, files);
    if ((error = fs.OpenOwnFolder(top, "info", IfMissing::Create, Privacy::Any, info)))
        return error;
    info_ = OpenDir(fs, info);
    // Set only once all three folders are open; until then Move answers bad_file_descriptor and
    // Is() matches nothing.
    open_ = true;
    return {};
}

std::error_code TrashCan::Move(DirHandle dir, std::string_view directory, std::string_view name,
                               const EntryStat& stat, std::string& trashedAs) {
    if (!open_) return std::make_error_code(std::errc::bad_file_descriptor);
    if (bin_ != nullptr) return bin_->Recycle(dir, std::string(name).c_str(), stat, trashedAs);
    std::string_view base = name.substr(0, std::min(name.size(), kLongestTrashName));
    // Backs up while the first byte cut off is a continuation byte, so no character is split. With
    // a two-byte character at bytes 199 and 200, the cut moves from 200 to 199 and drops it whole.
    while (base.size() < name.size() && !base.empty() && IsUtf8Continuation(name[base.size()]))
        base.remove_suffix(1);
    std::string full(directory);
    full.append(name);
    // For a drive trash at root "/mnt/usb/", "/mnt/usb/build/a.tmp" is recorded as "build/a.tmp";
    // for the home trash the whole path is. The view points into `full`, which must stay unchanged
    // until the text is made.
    const std::string_view shown = relativePaths_ && full.starts_with(rootPath_)
                                       ? std::string_view(full).substr(rootPath_.size())
                                       : std::string_view(full);
    const std::string info = TrashInfoText(shown, std::time(nullptr));
    const std::string nameText(name);
    for (int attempt = 1; attempt <= kMostTries; ++attempt) {
        candidate_.assign(base);
        // The names tried are "old.tmp", "old.tmp.2", "old.tmp.3" and so on, the number following
        // the whole name, extension included.
        if (attempt > 1) candidate_.append(".").append(std::to_string(attempt));
        infoName_.assign(candidate_).append(kInfoSuffix);
        std::error_code error = fs_->CreateNewFile(info_.Get(), infoName_.c_str(), info);
        if (error == std::errc::file_exists) continue;
        if (error) return error;
        error = fs_->MoveEntry(dir, nameText.c_str(), stat, files_.Get(), candidate_.c_str());
        if (!error) {
            trashedAs.assign(path_).append("/files/").append(candidate_);
            return {};
        }
        // The info file was this run's own: it goes, whatever became of the move.
        EntryStat made;
        // RemoveFile wants the file's stat, hence the look first. Neither outcome replaces
        // `error`, so the caller hears why the move failed.
        if (!fs_->Stat(info_.Get(), infoName_.c_str(), made))
            fs_->RemoveFile(info_.Get(), infoName_.c_str(), made, IfReadOnly::Remove);
        // files/ can hold a name that has no info file. Such a name counts as taken and the next
        // number is tried; any other failure would only repeat.
        if (error != std::errc::file_exists) return error;
    }
    return std::make_error_code(std::errc::file_exists);
}

bool IsEmptyFolder(FileSystem& fs, DirHandle dir, const char* name) {
    DirHandle folder;
    // A folder that cannot be opened counts as not empty, so false also stands for "could not
    // tell".
    if (fs.OpenBeneath(dir, name, folder)) return false;
    const OpenDir closer(fs, folder);
    DirBatch batch;
    batch.buffer.resize(4096);
    std::string_view entry;
    ListStep step;
    while ((step = fs.NextName(folder, batch, entry)) == ListStep::Entry)
        if (entry != "." && entry != "..") return false;
    // The loop also stops when the listing fails; only a listing read to its end proves the folder
    // empty.
    return step == ListStep::End;
}

std::error_code TrashRestorer::Open(const std::string& rootPath) {
    rootPath_ = rootPath;
    DirHandle root;
    EntryStat stat;
    if (const std::error_code error = fs_.OpenRoot(rootPath, root, stat)) return error;
    root_ = OpenDir(fs_, root);
    // Both the drive trash and the home trash are accepted, as TrashCan::Open may have used
    // either. With neither, the opening still succeeds and OpenTrash refuses each entry.
    if (const std::vector<std::string> drive = fs_.DriveTrashFolders(); !drive.empty())
        ownTrash_.push_back(drive.back());
    if (std::string home = fs_.HomeTrashBeneath(root); !home.empty())
        ownTrash_.push_back(std::move(home));
    return {};
}

std::error_code TrashRestorer::OpenTrash(std::string_view relative) {
    // Entries of one trash that follow each other share the open handles.
    if (files_.IsOpen() && relative == trashRelative_) return {};
    // Everything is dropped before the checks, so a failure below cannot leave the former trash's
    // handles to be used for this one.
    files_.Reset();
    info_.Reset();
    trashRelative_.clear();
    if (std::find(ownTrash_.begin(), ownTrash_.end(), relative) == ownTrash_.end())
        return Refusal::NotOwnTrash;
    DirHandle top;
    if (const std::error_code error =
            fs_.OpenBeneath(root_.Get(), std::string(relative).c_str(), top))
        return error;
    const OpenDir closer(fs_, top);
    EntryStat stat;
    if (const std::error_code error = fs_.Stat(top, ".", stat)) return error;
    if (!stat.ownedByUser) return Refusal::NotOwned;
    DirHandle files, info;
    // Restoring creates nothing inside a trash: a missing files or info folder is an error here,
    // where TrashCan::Open would make it.
    if (const std::error_code error =
            fs_.OpenOwnFolder(top, "files", IfMissing::Fail, Privacy::Any, files))
        return error;
    files_ = OpenDir(fs_, files);
    if (const std::error_code error =
            fs_.OpenOwnFolder(top, "info", IfMissing::Fail, Privacy::Any, info)) {
        files_.Reset();
        return error;
    }
    info_ = OpenDir(fs_, info);
    trashRelative_.assign(relative);
    return {};
}

std::error_code TrashRestorer::OpenParent(std::string_view relative, bool make, DirHandle& dir) {
    std::error_code error = fs_.OpenBeneath(root_.Get(), std::string(relative).c_str(), dir);
    if (!make || !Gone(error)) return error;
    // One component at a time from the root, each made only where it is missing and
    // opened beneath the one above it.
    DirHandle base = root_.Get();
    // The first base is root_'s own handle and must stay open for later entries; only handles
    // opened in the loop are closed here.
    bool ownsBase = false;
    const auto closeBase = [&] {
        if (ownsBase) fs_.Close(base);
    };
    for (std::size_t at = 0; at < relative.size();) {
        std::size_t end = relative.find('/', at);
        if (end == std::string_view::npos) end = relative.size();
        const std::string part(relative.substr(at, end - at));
        at = end + 1;
        DirHandle next;
        error = fs_.OpenBeneath(base, part.c_str(), next);
        if (Gone(error)) {
            error = fs_.MakeFolder(base, part.c_str());
            // A folder that appeared between the failed opening and the making is as good as one
            // made here, so it is opened all the same.
            if (!error || error == std::errc::file_exists)
                error = fs_.OpenBeneath(base, part.c_str(), next);
        }
        // The folder above is released before the error is looked at, so both outcomes close it.
        // Folders already made stay when a later one fails.
        closeBase();
        if (error) return error;
        base = next;
        ownsBase = true;
    }
    // An empty `relative` walks no component. Handing out root_'s handle would have the caller
    // close it, so the folder is reported missing instead.
    if (!ownsBase) return std::make_error_code(std::errc::no_such_file_or_directory);
    dir = base;
    return {};
}

RestoreResult TrashRestorer::Restore(const TrashedEntry& entry, std::error_code& cause) {
    cause.clear();
    std::string_view folder, name, trashFolder, trashName;
    if (!SplitBeneath(rootPath_, entry.path, folder, name)) {
        cause = Refusal::OutsideDrive;
        return RestoreResult::Refused;
    }
    if (!SplitBeneath(rootPath_, entry.trashPath, trashFolder, trashName)) {
        cause = Refusal::OutsideDrive;
        return RestoreResult::TrashRefused;
    }
    // The slash in front demands a trash folder above: "files/" directly beneath the root does not
    // pass.
    if (!trashFolder.ends_with("/files/")) {
        cause = Refusal::NotOwnTrash;
        return RestoreResult::TrashRefused;
    }
    // A report is outside input: a forged one must not put anything into a trash (in
    // place of an info file, say), where a file manager and the next run trust what
    // they find.
    if (InATrash(std::string(folder).append(name).append("/"), ownTrash_)) {
        cause = Refusal::IntoTrash;
        return RestoreResult::Refused;
    }
    // Takes off the seven characters of "/files/": ".Trash-1000/files/" leaves ".Trash-1000", the
    // form ownTrash_ holds.
    const std::string_view trashTop = trashFolder.substr(0, trashFolder.size() - 7);
    if (const std::error_code error = OpenTrash(trashTop)) {
        cause = error;
        return Gone(error) ? RestoreResult::TrashGone : RestoreResult::TrashRefused;
    }
    const std::string trashNameText(trashName);
    const std::string nameText(name);
    EntryStat now;
    if (const std::error_code error = fs_.Stat(files_.Get(), trashNameText.c_str(), now)) {
        cause = error;
        if (!Gone(error)) return RestoreResult::Failed;
        // Put back by other means already, perhaps by a file manager.
        DirHandle parent;
        if (!fs_.OpenBeneath(root_.Get(), std::string(folder).c_str(), parent)) {
            const OpenDir closer(fs_, parent);
            EntryStat there;
            // Device and inode are enough here, since an entry put back may have been written to
            // since. `cause` keeps the failed lookup's error even for AlreadyBack.
            if (!fs_.Stat(parent, nameText.c_str(), there) && there.device == entry.device &&
                there.inode == entry.inode)
                return RestoreResult::AlreadyBack;
        }
        return RestoreResult::GoneFromTrash;
    }
    // A folder is compared as size 0 whatever the file system reports, so its record must hold 0
    // as well.
    const bool isDirectory = now.type == EntryType::Directory;
    if (now.device != entry.device || now.inode != entry.inode || now.modified != entry.modified ||
        (isDirectory ? 0 : now.size) != entry.size) {
        cause = Refusal::Changed;
        return RestoreResult::Changed;
    }
    DirHandle parent;
    // Comes after the comparison because it may make folders: an entry that has changed leaves no
    // new ones behind.
    if (const std::error_code error = OpenParent(folder, makeFolders_, parent)) {
        cause = error;
        return Gone(error) ? RestoreResult::FolderGone : RestoreResult::Refused;
    }
    const OpenDir closer(fs_, parent);
    if (const std::error_code error =
            fs_.MoveEntry(files_.Get(), trashNameText.c_str(), now, parent, nameText.c_str())) {
        cause = error;
        return error == std::errc::file_exists ? RestoreResult::NameTaken : RestoreResult::Failed;
    }
    const std::string infoName = trashNameText + std::string(kInfoSuffix);
    EntryStat info;
    // The info file goes only after the entry is back, so a failed move keeps its record. Only a
    // regular file is removed, and a failure here does not undo Restored.
    if (!fs_.Stat(info_.Get(), infoName.c_str(), info) && info.type == EntryType::File)
        fs_.RemoveFile(info_.Get(), infoName.c_str(), info, IfReadOnly::Remove);
    return RestoreResult::Restored;
}

}  // namespace sweepkin
