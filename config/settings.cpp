#include "config/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include "config/ini_format.h"
#include "engine/file_system.h"
#include "engine/translate.h"

namespace sweepkin {
namespace {

std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Close and report its error: on some file systems a failed write shows only here.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// The whole of a regular file; nullopt when it cannot be opened or read, or is no
// regular file (O_NONBLOCK so that a FIFO in its place cannot stall the program).
std::optional<std::string> ReadRegularFile(const std::string& path, int extraFlags = 0) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The file a write replaces: the path itself, or the file a symbolic link there
// points to, so that a settings file kept elsewhere and linked in (as dotfile
// managers do) stays linked. A link is followed only while every link on the way
// and the file at its end belong to the running user: an administrator running
// with a user's HOME must not be steered by a link that user planted onto a file of
// the administrator's. nullopt when it cannot be written: something other than a
// regular file, a dangling or foreign link, or a file without write permission,
// which Windows refuses as read-only even to an administrator.
struct Target {
    std::string path;
    std::optional<struct stat> existing;
};

std::optional<Target> FindTarget(const std::string& path) {
    Target target{path, std::nullopt};
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return std::nullopt;
        return target;
    }
    if (S_ISLNK(status.st_mode)) {
        const uid_t self = ::geteuid();
        // As many links as the kernel itself follows in one lookup.
        for (int hops = 0; S_ISLNK(status.st_mode); ++hops) {
            if (hops == 40 || status.st_uid != self) return std::nullopt;
            // st_size is the link's length, but some file systems report 0.
            std::vector<char> link(
                std::max<std::size_t>(static_cast<std::size_t>(status.st_size), PATH_MAX) + 1);
            const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
            if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
                return std::nullopt;
            }
            std::string next(link.data(), static_cast<std::size_t>(length));
            if (next.front() != '/') next = std::string(FolderOf(target.path)) + "/" + next;
            target.path = std::move(next);
            if (::lstat(target.path.c_str(), &status) != 0) return std::nullopt;
        }
        if (status.st_uid != self) return std::nullopt;
    }
    if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0 ||
        ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    target.existing = status;
    return target;
}

// One of our own temporary files for the file named `name`: "." + name + "." and the
// six letters or digits mkostemp puts in place of XXXXXX.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
    constexpr std::size_t kSuffix = 6;
    if (entry.size() != name.size() + 2 + kSuffix || entry.front() != '.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.') {
        return false;
    }
    for (const char c : entry.substr(name.size() + 2)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Removes the temporary files that a write cut short by a crash left beside the file,
// once a process for each file: what a crash leaves is there at the next start.
// Only plain files of the running user that match our own name are taken, never
// through a link (a link so named is itself left alone), and only ones older than
// a minute, so that another instance's write in flight keeps its file.
void RemoveStaleTemporaries(const std::string& path) {
    static std::mutex sweptLock;
    static std::set<std::string> swept;
    {
        const std::lock_guard<std::mutex> hold(sweptLock);
        if (!swept.insert(path).second) return;
    }
    const std::string folder(FolderOf(path));
    const std::string_view name = NameOf(path);
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return;
    const int listed = ::fcntl(dir.Get(), F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return;
    DIR* listing = ::fdopendir(listed);
    if (listing == nullptr) {
        ::close(listed);
        return;
    }
    std::vector<std::string> stale;
    const uid_t self = ::geteuid();
    const time_t cutoff = ::time(nullptr) - 60;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, name)) continue;
        struct stat status {};
        if (::fstatat(dir.Get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == self && status.st_mtime < cutoff) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    // unlinkat removes a name, never what a link there points to, so an entry swapped
    // for a link since it was looked at costs nothing but that link.
    for (const std::string& entry : stale) ::unlinkat(dir.Get(), entry.c_str(), 0);
}

// Writes text to a temporary file beside the target and renames it over the target,
// so that the file is always either the old one or the new one, whole.
bool ReplaceFile(const Target& target, std::string_view text) {
    const std::string_view folder = FolderOf(target.path);
    if (!target.existing && MakeFolders(std::string(folder))) return false;

    std::string temporary =
        std::string(folder) + "/." + std::string(NameOf(target.path)) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) return false;

    bool written = WriteAll(file.Get(), text);
    if (written && target.existing) {
        // Keep the owner when an administrator writes a user's file; a plain user
        // cannot give a file away, and then it stays theirs.
        [[maybe_unused]] const int kept =
            ::fchown(file.Get(), target.existing->st_uid, target.existing->st_gid);
        written = ::fchmod(file.Get(), target.existing->st_mode & 07777) == 0;
    }
    written = written && ::fsync(file.Get()) == 0;
    written = file.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }

    // The rename itself reaches the disk with the folder; the new file is in place
    // either way, so a failure here is no failed write.
    Descriptor dir(::open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return true;
}

}  // namespace

std::string SettingsPath() {
    std::string folder = UserFolder("XDG_CONFIG_HOME", "/.config");
    if (folder.empty()) return {};
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.back() != '/') folder += '/';
    return folder + std::string(kSettingsFileName);
}

std::string Settings::ReadText(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    const std::optional<std::string> text = ReadRegularFile(path_);
    return ini::ReadProfileString(text.value_or(std::string()), section, key, defaultValue);
}

void Settings::WriteText(std::string_view section, std::string_view key, std::string_view value) {
    const SettingsWriteError failed(NameOf(path_));
    if (path_.empty()) throw failed;
    const std::optional<Target> target = FindTarget(path_);
    if (!target) throw failed;
    // A crash during an earlier write may have left a temporary file beside the file.
    // Looking costs one listing of the folder, small next to the write itself.
    RemoveStaleTemporaries(target->path);

    std::string old;
    if (target->existing) {
        std::optional<std::string> text = ReadRegularFile(target->path, O_NOFOLLOW);
        if (!text) throw failed;
        old = std::move(*text);
    }
    const std::optional<std::string> text = ini::WriteProfileString(old, section, key, value);
    if (!text) throw failed;
    if (target->existing && *text == old) return;
    if (!ReplaceFile(*target, *text)) throw failed;
}

}  // namespace sweepkin
