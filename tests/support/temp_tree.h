// A fixture folder of the test's own under the system's temporary folder, with
// HOME, the XDG folders, TEMP and TMP pointed into it so that nothing a test runs
// can reach the machine's own trash, temporary folders or settings. Removed, with
// everything in it, when the test ends.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sweepkin::testing {

class TempTree {
  public:
    explicit TempTree(const std::string& base = BaseFolder()) {
        std::string pattern = base + "/sweepkin-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        for (const char* folder : {"home", "config", "data", "state", "temp"}) Dir(folder);
        SetEnv("HOME", Path("home"));
        SetEnv("XDG_CONFIG_HOME", Path("config"));
        SetEnv("XDG_DATA_HOME", Path("data"));
        SetEnv("XDG_STATE_HOME", Path("state"));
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

    static void RemoveAll(const std::string& path) {
        // Read-only folders would keep their entries: make everything writable first.
        ::nftw(
            path.c_str(),
            [](const char* p, const struct stat* st, int type, struct FTW*) {
                if (type == FTW_D || type == FTW_F) ::chmod(p, (st->st_mode & 07777) | S_IRWXU);
                return 0;
            },
            32, FTW_PHYS | FTW_MOUNT);
        ::nftw(
            path.c_str(),
            [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p), 0; }, 32,
            FTW_PHYS | FTW_DEPTH | FTW_MOUNT);
    }

    std::string root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

}  // namespace sweepkin::testing
