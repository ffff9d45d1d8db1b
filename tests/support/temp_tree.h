// A fixture folder of the test's own under the system's temporary folder, with
// HOME, the XDG folders, TEMP and TMP pointed into it so that nothing a test runs
// can reach the machine's own trash, temporary folders or settings. Removed, with
// everything in it, when the test ends.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sweepkin::testing {

// Whether `name` in the folder `parent` is the root of a mount; `whenUnknown` where it
// cannot be examined.
inline bool IsMountRoot(int parent, const char* name, bool whenUnknown) {
    struct statx sx;
    if (::statx(parent, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) != 0)
        return whenUnknown;
    return (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

class TempTree {
  public:
    explicit TempTree(const std::string& base = BaseFolder()) {
        std::string pattern = base + "/sweepkin-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        for (const char* folder : {"home", "config", "data", "state", "cache", "temp"})
            Dir(folder);
        SetEnv("HOME", Path("home"));
        SetEnv("XDG_CONFIG_HOME", Path("config"));
        SetEnv("XDG_DATA_HOME", Path("data"));
        SetEnv("XDG_STATE_HOME", Path("state"));
        SetEnv("XDG_CACHE_HOME", Path("cache"));
        SetEnv("TEMP", Path("temp"));
        UnsetEnv("TMP");
    }

    ~TempTree() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.first)
                ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        RemoveAll(root_);
    }

    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    std::string Dir(const std::string& relative) {
        std::string path = root_;
        std::size_t start = 0;
        while (start <= relative.size()) {
            std::size_t slash = relative.find('/', start);
            if (slash == std::string::npos) slash = relative.size();
            path += "/" + relative.substr(start, slash - start);
            ::mkdir(path.c_str(), 0755);
            start = slash + 1;
        }
        return path;
    }

    // A file of `size` bytes; past the first bytes it is sparse, so large sizes cost
    // no disk.
    std::string File(const std::string& relative, long long size = 1, mode_t mode = 0644) {
        MakeParent(relative);
        const std::string path = Path(relative);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot create " + path);
        if (size > 0 && (::write(fd, "x", 1) != 1 || ::ftruncate(fd, size) != 0)) {
            ::close(fd);
            throw std::runtime_error("cannot size " + path);
        }
        ::close(fd);
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::string Link(const std::string& relative, const std::string& target) {
        MakeParent(relative);
        const std::string path = Path(relative);
        if (::symlink(target.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot link " + path);
        return path;
    }

    std::string Fifo(const std::string& relative) {
        const std::string path = Path(relative);
        if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot mkfifo " + path);
        return path;
    }

    bool Exists(const std::string& relative) const {
        struct stat st;
        return ::lstat(Path(relative).c_str(), &st) == 0;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    void SetEnv(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void UnsetEnv(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }

  private:
    // $TMPDIR, else the memory file system where there is one: fixtures of thousands
    // of folders are made and removed far faster there than on a journalled disk.
    static std::string BaseFolder() {
        if (const char* base = std::getenv("TMPDIR"); base != nullptr && *base != '\0') return base;
        return ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    }

    void MakeParent(const std::string& relative) {
        if (const std::size_t slash = relative.rfind('/'); slash != std::string::npos)
            Dir(relative.substr(0, slash));
    }

    void Save(const std::string& name) {
        for (const auto& entry : saved_)
            if (entry.first == name) return;
        const char* value = std::getenv(name.c_str());
        saved_.push_back({name, {value != nullptr, value ? value : ""}});
    }

    // Removes `path` and everything beneath it, at any depth: one directory descriptor
    // open at a time, every entry removed relative to it, so neither PATH_MAX nor the
    // descriptor limit bounds the depth. Never follows a link, never enters another
    // mount (bind mounts of the same file system included), and climbs back through
    // ".." only to the directory it came from.
    static void RemoveAll(const std::string& path) {
        struct Frame {
            std::string name;  // this directory's name in its parent
            dev_t device;
            ino_t inode;
            std::vector<std::string> subfolders;  // still to empty and remove
        };
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return;
        }
        const dev_t device = st.st_dev;
        std::vector<Frame> frames;
        frames.push_back({"", st.st_dev, st.st_ino, EmptyFolder(fd, device)});
        while (true) {
            Frame& top = frames.back();
            if (!top.subfolders.empty()) {
                const std::string name = std::move(top.subfolders.back());
                top.subfolders.pop_back();
                const int child = OpenFolder(fd, name.c_str(), device);
                if (child < 0 || ::fstat(child, &st) != 0) {
                    if (child >= 0) ::close(child);
                    continue;
                }
                ::close(fd);
                fd = child;
                frames.push_back({name, st.st_dev, st.st_ino, EmptyFolder(fd, device)});
                continue;
            }
            if (frames.size() == 1) break;
            const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const Frame& above = frames[frames.size() - 2];
            ::close(fd);
            fd = parent;
            if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_dev != above.device ||
                st.st_ino != above.inode) {
                if (fd >= 0) ::close(fd);
                return;  // moved away under us: leave the rest rather than guess
            }
            ::unlinkat(fd, top.name.c_str(), AT_REMOVEDIR);
            frames.pop_back();
        }
        ::close(fd);
        ::rmdir(path.c_str());
    }

    // Makes the open folder writable, removes all but its subfolders and returns
    // those (mount points left out).
    static std::vector<std::string> EmptyFolder(int fd, dev_t device) {
        struct stat st;
        if (::fstat(fd, &st) == 0) ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
        std::vector<std::string> subfolders;
        const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
        if (dir == nullptr) {
            if (listing >= 0) ::close(listing);
            return subfolders;
        }
        std::vector<std::string> others;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The listing's type spares a stat per file in folders of many thousands.
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) {
                others.push_back(name);
                continue;
            }
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISDIR(st.st_mode))
                others.push_back(name);
            else if (st.st_dev == device && !IsMountRoot(fd, name.c_str(), true))
                subfolders.push_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : others) ::unlinkat(fd, name.c_str(), 0);
        return subfolders;
    }

    static int OpenFolder(int parent, const char* name, dev_t device) {
        if (IsMountRoot(parent, name, true)) return -1;
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(parent, name, kFlags);
        if (fd < 0 && errno == EACCES) {
            // Without root a folder of mode 0000 opens only once made readable.
            struct stat st;
            if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
                ::fchmodat(parent, name, (st.st_mode & 07777) | S_IRWXU, 0) == 0)
                fd = ::openat(parent, name, kFlags);
        }
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_dev != device)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    std::string root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

}  // namespace sweepkin::testing
