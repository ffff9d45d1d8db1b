// Trees an attacker who can write in the drive might plant, each built on a TempTree
// under a folder the test names, and the tools to check that a run over them left
// everything outside the drive as it was:
//
//   MakeUnreadableFolders  a folder of mode 0000 and one of mode 0300, junk inside
//   MakeHardLinksToReadOnly  junk-named second names of read-only files, one of them
//                          outside the drive, and a planted log that is one too
//   BindMount              a drive folder mounted elsewhere in the drive, and an
//                          outside folder mounted into it (RAII: unmounts)
//   MakeDeepChain          a chain of folders far deeper than PATH_MAX
//   MakeHugeFolder         one folder of a hundred thousand entries
//   MakeHostileNames       names with control characters, escape sequences, bytes
//                          that are no UTF-8, bidirectional controls, leading '-'
//
//   Snapshot / Differences  every entry beneath a folder (type, mode, content, link
//                          target), and what changed between two snapshots
//   RefusingFileSystem     folders that refuse to open or to be listed
//
// The tests run as root, which ignores modes: a folder of mode 0000 is read like any
// other. FolderModesBind says whether they bind here; where they do not, a test of
// what a run does with an unreadable folder uses RefusingFileSystem instead.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/forwarding_file_system.h"
#include "tests/support/temp_tree.h"

namespace sweepkin::testing {

// ---- Snapshots -----------------------------------------------------------------------

// Path relative to the snapshot's folder -> "d 0755", "f 0644 <content>", "l <target>",
// "s 0644" (FIFO, socket, device).
using TreeSnapshot = std::map<std::string, std::string>;

namespace detail {

inline std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

inline std::string ContentOf(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<unreadable>";
    std::string content;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, got);
    ::close(fd);
    return content;
}

inline void SnapshotInto(int fd, const std::string& prefix, const std::set<std::string>& leaveOut,
                         TreeSnapshot& out, int depth) {
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (dir == nullptr) {
        if (listing >= 0) ::close(listing);
        out[prefix.empty() ? "." : prefix] += " <unlistable>";
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (leaveOut.count(path) != 0) continue;
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(fd, name.c_str(), target, sizeof target);
            out[path] = "l " + std::string(target, n > 0 ? n : 0);
        } else if (S_ISREG(st.st_mode)) {
            out[path] = "f " + ModeText(st.st_mode) + " " + ContentOf(fd, name.c_str());
        } else if (S_ISDIR(st.st_mode)) {
            out[path] = "d " + ModeText(st.st_mode);
            if (IsMountRoot(fd, name.c_str(), false)) {
                out[path] += " <mount>";
                continue;
            }
            if (depth >= 64) continue;
            const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child < 0) {
                out[path] += " <unopenable>";
                continue;
            }
            SnapshotInto(child, path, leaveOut, out, depth + 1);
            ::close(child);
        } else {
            out[path] = "s " + ModeText(st.st_mode);
        }
    }
    ::closedir(dir);
}

}  // namespace detail

// Every entry beneath `folder`, down to 64 levels, never following a link nor entering
// a mount; `leaveOut` names paths (relative to `folder`) to skip with all beneath them.
inline TreeSnapshot Snapshot(const std::string& folder,
                             const std::set<std::string>& leaveOut = {}) {
    TreeSnapshot out;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {{".", "<missing>"}};
    struct stat st;
    if (::fstat(fd, &st) == 0) out["."] = "d " + detail::ModeText(st.st_mode);
    detail::SnapshotInto(fd, "", leaveOut, out, 0);
    ::close(fd);
    return out;
}

// One line per entry that changed, went or came; empty when the two agree.
inline std::string Differences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::string text;
    for (const auto& [path, what] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            text += "gone: " + path + "\n";
        else if (now->second != what)
            text += "changed: " + path + ": " + what + " -> " + now->second + "\n";
    }
    for (const auto& [path, what] : after)
        if (before.count(path) == 0) text += "new: " + path + ": " + what + "\n";
    return text;
}

// ---- Unreadable folders --------------------------------------------------------------

struct UnreadableFolders {
    std::string locked;             // mode 0000
    std::string writeOnly;          // mode 0300: names reach in, listing is refused
    std::vector<std::string> junk;  // the junk inside the two
};

// Relative paths throughout, as TempTree takes them.
inline UnreadableFolders MakeUnreadableFolders(TempTree& tree, const std::string& at) {
    UnreadableFolders made{at + "/locked", at + "/write-only", {}};
    for (const std::string& folder : {made.locked, made.writeOnly}) {
        for (const char* name : {"a.tmp", "b.bak", "inner/c.tmp"}) {
            made.junk.push_back(folder + "/" + name);
            tree.File(made.junk.back(), 3);
        }
    }
    ::chmod(tree.Path(made.locked).c_str(), 0000);
    ::chmod(tree.Path(made.writeOnly).c_str(), 0300);
    return made;
}

// Whether this process is held to folder modes at all (it is not as root).
inline bool FolderModesBind(TempTree& tree) {
    const std::string probe = tree.Dir("mode-probe");
    ::chmod(probe.c_str(), 0000);
    const int fd = ::open(probe.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    ::rmdir(probe.c_str());
    return fd < 0;
}

// The system's file system, with chosen folders (full paths) that fail to open beneath
// the root or fail to be listed once open, with a chosen errno: an unreadable folder
// where modes do not bind.
class RefusingFileSystem final : public ForwardingFileSystem {
  public:
    using ForwardingFileSystem::ForwardingFileSystem;

    // Set before a run, read only during one.
    void RefuseOpen(const std::string& folder, int error) { opens_[Trimmed(folder)] = error; }
    void RefuseListing(const std::string& folder, int error) { listings_[Trimmed(folder)] = error; }
    int Refusals() const { return refusals_; }

    std::error_code OpenBeneath(DirHandle root, const char* relative, DirHandle& dir) override {
        if (const std::error_code error = ForwardingFileSystem::OpenBeneath(root, relative, dir))
            return error;
        const std::string path = PathOf(dir);
        if (const auto open = opens_.find(path); open != opens_.end()) {
            ForwardingFileSystem::Close(dir);
            dir = DirHandle{};
            ++refusals_;
            return {open->second, std::generic_category()};
        }
        if (const auto listing = listings_.find(path); listing != listings_.end()) {
            const std::lock_guard lock(mutex_);
            refusing_[dir.value] = listing->second;
        }
        return {};
    }
    ListStep NextName(DirHandle dir, DirBatch& batch, std::string_view& name) override {
        if (const int refused = RefusedListing(dir); refused != 0) {
            ++refusals_;
            batch.error = {refused, std::generic_category()};
            return ListStep::Failed;
        }
        return ForwardingFileSystem::NextName(dir, batch, name);
    }
    void Close(DirHandle dir) override {
        {
            // Gone from the map before the descriptor's number can be given out again.
            const std::lock_guard lock(mutex_);
            refusing_.erase(dir.value);
        }
        ForwardingFileSystem::Close(dir);
    }

  private:
    static std::string Trimmed(std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    static std::string PathOf(DirHandle dir) {
        char link[64], target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", static_cast<int>(dir.value));
        const ssize_t n = ::readlink(link, target, sizeof target);
        return n > 0 ? std::string(target, n) : std::string();
    }

    int RefusedListing(DirHandle dir) {
        const std::lock_guard lock(mutex_);
        const auto refused = refusing_.find(dir.value);
        return refused == refusing_.end() ? 0 : refused->second;
    }

    std::map<std::string, int> opens_, listings_;
    std::mutex mutex_;                       // guards refusing_
    std::map<std::intptr_t, int> refusing_;  // the open handles whose listing fails
    std::atomic<int> refusals_{0};
};

// ---- Hard links to read-only files ---------------------------------------------------

struct HardLinksToReadOnly {
    std::string outsideFile;  // read-only, outside the drive
    std::string outsideName;  // its junk-named second name inside the drive
    std::string insideFile;   // read-only, inside the drive, not junk by its name
    std::string insideName;   // its junk-named second name
    std::string outsideLog;   // read-only, outside the drive
    std::string plantedLog;   // its second name, `at`/Sweepkin.log
};

// The links go into `at` (the drive's root, for the planted log to stand where the
// run writes its own), the outside files into `outside`. All files are mode 0444.
inline HardLinksToReadOnly MakeHardLinksToReadOnly(TempTree& tree, const std::string& at,
                                                   const std::string& outside) {
    HardLinksToReadOnly made{outside + "/outside.dat", at + "/outside.tmp",  at + "/inside.dat",
                             at + "/inside.tmp",       outside + "/old.log", at + "/Sweepkin.log"};
    tree.Dir(at);
    tree.Dir(outside);
    const std::pair<const std::string*, const std::string*> links[] = {
        {&made.outsideFile, &made.outsideName},
        {&made.insideFile, &made.insideName},
        {&made.outsideLog, &made.plantedLog}};
    for (const auto& [file, name] : links) {
        const std::string path = tree.File(*file, 0, 0444);
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const std::string content = "canary " + *file + "\n";
        if (fd < 0 || ::write(fd, content.data(), content.size()) < 0)
            throw std::runtime_error("cannot fill " + path);
        ::close(fd);
        if (::link(path.c_str(), tree.Path(*name).c_str()) != 0)
            throw std::runtime_error("cannot link " + *name);
    }
    return made;
}

// ---- Bind mounts ---------------------------------------------------------------------

// `at`/shared mounted at `at`/mirror, and `outside`/mounted mounted at `at`/window:
// the drive then shows the same folder twice, and a folder outside it as its own.
// Declare it after the TempTree, so that it unmounts before the tree goes.
class BindMount {
  public:
    BindMount(TempTree& tree, const std::string& at, const std::string& outside)
        : source(at + "/shared"),
          mirror(at + "/mirror"),
          outsideSource(outside + "/mounted"),
          window(at + "/window") {
        tree.File(source + "/a.tmp", 3);
        tree.File(source + "/keep.dat", 3);
        tree.Dir(mirror);
        tree.File(outsideSource + "/b.tmp", 3);
        tree.File(outsideSource + "/sub/c.tmp", 3);
        tree.Dir(window);
        mounted_ = Bind(tree.Path(source), tree.Path(mirror)) &&
                   Bind(tree.Path(outsideSource), tree.Path(window));
    }
    ~BindMount() {
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    // False where mounting is not permitted (then nothing is mounted).
    bool Mounted() const { return mounted_; }

    const std::string source, mirror, outsideSource, window;  // relative paths

  private:
    bool Bind(const std::string& from, const std::string& to) {
        if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        targets_.push_back(to);
        // Keep the test's mounts from showing up in other mount namespaces.
        ::mount(nullptr, to.c_str(), nullptr, MS_PRIVATE, nullptr);
        return true;
    }

    bool mounted_ = false;
    std::vector<std::string> targets_;
};

// ---- A chain deeper than PATH_MAX ----------------------------------------------------

struct DeepChain {
    std::string top;       // relative path of the chain's first folder (level 1)
    std::string segment;   // every folder's name
    int depth = 0;         // folders in the chain
    std::string junkName;  // the junk file's name at each junk level
    std::vector<int> junkLevels;

    // Whether `name` is in the folder `level` deep (1 = `top`, 0 = its parent), looked
    // up folder by folder, as no path reaches that deep.
    bool Exists(const TempTree& tree, int level, const std::string& name) const {
        int fd = ::open(tree.Path(top).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        for (int at = 1; fd >= 0 && at < level; ++at) {
            const int next =
                ::openat(fd, segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        if (fd < 0) return false;
        struct stat st;
        const bool found = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        ::close(fd);
        return found;
    }
};

// A chain of `depth` folders named "d" from `at`/deep down, each made relative to its
// parent's descriptor; "junk.tmp" in the folders at `junkLevels` (default: the first,
// the two either side of PATH_MAX, the last).
inline DeepChain MakeDeepChain(TempTree& tree, const std::string& at, int depth = 5000,
                               std::vector<int> junkLevels = {}) {
    DeepChain made{at + "/deep", "d", depth, "junk.tmp", std::move(junkLevels)};
    if (made.junkLevels.empty()) {
        const int pathMaxLevel = PATH_MAX / static_cast<int>(made.segment.size() + 1);
        made.junkLevels = {1, pathMaxLevel - 1, pathMaxLevel + 1, depth};
    }
    std::set<int> junk(made.junkLevels.begin(), made.junkLevels.end());
    tree.Dir(made.top);
    int fd = ::open(tree.Path(made.top).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; fd >= 0 && level <= depth; ++level) {
        if (junk.count(level) != 0) {
            const int file =
                ::openat(fd, made.junkName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (file < 0 || ::write(file, "junk", 4) != 4) throw std::runtime_error("deep junk");
            ::close(file);
        }
        if (level == depth) break;
        ::mkdirat(fd, made.segment.c_str(), 0755);
        const int next = ::openat(fd, made.segment.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) throw std::runtime_error("cannot build the deep chain");
    ::close(fd);
    return made;
}

// ---- One huge folder -----------------------------------------------------------------

struct HugeFolder {
    std::string folder;  // relative path
    int count = 0;
    int junkEvery = 0;  // every junkEvery-th entry is junk by its name

    bool IsJunk(int i) const { return i % junkEvery == 0; }
    std::string Name(int i) const {
        char name[32];
        std::snprintf(name, sizeof name, "f%07d.%s", i, IsJunk(i) ? "tmp" : "dat");
        return name;
    }
};

// `count` empty files in `at`/huge (so all of them are junk when empty files are).
inline HugeFolder MakeHugeFolder(TempTree& tree, const std::string& at, int count = 100000,
                                 int junkEvery = 10) {
    HugeFolder made{at + "/huge", count, junkEvery};
    const int dir = ::open(tree.Dir(made.folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) throw std::runtime_error("cannot open " + made.folder);
    // One call per file: the fixture is made in a fraction of a second.
    for (int i = 0; i < count; ++i)
        if (::mknodat(dir, made.Name(i).c_str(), S_IFREG | 0644, 0) != 0)
            throw std::runtime_error("cannot fill huge folder");
    ::close(dir);
    return made;
}

// ---- Hostile names -------------------------------------------------------------------

struct HostileNames {
    std::string folder;               // relative path
    std::vector<std::string> files;   // names of files in `folder`, 5 bytes each
    std::vector<std::string> junk;    // those that are junk by their name (".tmp")
    std::string hostileFolder;        // a folder with a hostile name in `folder`
    std::string fileInHostileFolder;  // junk, relative to `folder`
};

// Files in `at`/names whose names would garble a log line, a terminal or a command
// line if handled as text: control characters, escape sequences, bytes that are no
// UTF-8, bidirectional controls, line and paragraph separators, leading '-', spaces.
inline HostileNames MakeHostileNames(TempTree& tree, const std::string& at) {
    HostileNames made;
    made.folder = at + "/names";
    made.junk = {
        "ctl\x01\x02\x7f.tmp",
        "tab\tcr\rlf\n.tmp",
        "\x1b[31mred\x1b[0m.tmp",
        "\x1b]0;title\x07.tmp",
        "\x1b[2J\x1b[H.tmp",
        "bad\xff\xfe.tmp",
        "overlong\xc0\xaf.tmp",
        "cut\xe2\x80.tmp",  // a three-byte sequence missing its last byte
        "rlo\xe2\x80\xae"
        "exe.tmp",                           // U+202E: shows as "rlopmt.exe"
        "lri\xe2\x81\xa6x\xe2\x81\xa9.tmp",  // U+2066 ... U+2069
        "rlm\xe2\x80\x8f.tmp",               // U+200F
        "line\xe2\x80\xa8sep.tmp",           // U+2028
        "para\xe2\x80\xa9sep.tmp",           // U+2029
        "-rf.tmp",
        "--help.tmp",
        " lead and trail .tmp",
    };
    made.files = made.junk;
    for (const char* plain : {"   ", "-", "--", "\x1b[0m", "\xe2\x80\xae"})
        made.files.push_back(plain);
    tree.Dir(made.folder);
    for (const std::string& name : made.files) tree.File(made.folder + "/" + name, 5);
    made.hostileFolder =
        "\x1b[2K\r\xe2\x80\xae"
        "dir\n";
    made.fileInHostileFolder = made.hostileFolder + "/in\x1b[1m.tmp";
    tree.File(made.folder + "/" + made.fileInHostileFolder, 5);
    return made;
}

}  // namespace sweepkin::testing
