// make-tree: builds the benchmark's file tree.
//
// The tree is the same on every machine: one fixed seed, our own generator and
// integer arithmetic only (no libm, no std:: distributions, whose output differs
// between standard libraries). Regular files get their size with ftruncate, so
// they are sparse and the whole tree costs little more than its inodes.
//
// Shape: a directory skeleton first (each new directory hangs below an earlier
// one, biased towards the first ones so that the top is bushy and few paths run
// deep), then the files spread over the directories with heavy-tailed weights
// (most folders hold a handful, a few hold thousands). About 2% of the entries
// are picked by the default kinds (temporary and unneeded), or the share that
// --selected names; a few more carry the installation kind's marks, which the
// defaults leave alone.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sweepkin::bench {
namespace {

constexpr int kMaxDepth = 12;  // of an entry below the tree's root
constexpr std::uint64_t kSeed = 0x5357'4545'504b'494eULL;

// xoshiro256** seeded through splitmix64.
class Random {
  public:
    explicit Random(std::uint64_t seed) {
        for (auto& word : s_) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, n) for n < 2^32, by multiply and shift (no modulo bias worth
    // the name at these sizes, and the same on every platform).
    std::uint32_t below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32);
    }
    std::uint32_t between(std::uint32_t lo, std::uint32_t hi) { return lo + below(hi - lo + 1); }
    bool chance(std::uint32_t per_100k) { return below(100'000) < per_100k; }

  private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> s_{};
};

struct Dir {
    std::uint32_t parent;
    int depth;
    std::string name;
    std::string path;
    std::vector<std::uint32_t> children;
    std::uint32_t files = 0;
};

constexpr std::array<std::string_view, 48> kPlainExtensions = {
    "txt",  "c",     "h",   "cpp", "hpp",     "o",       "so",  "a",   "py",   "pyc", "js",  "json",
    "html", "css",   "png", "jpg", "svg",     "gz",      "xz",  "zip", "conf", "cfg", "ini", "md",
    "rst",  "xml",   "mo",  "po",  "desktop", "service", "pdf", "sh",  "pl",   "rb",  "go",  "rs",
    "java", "class", "jar", "ttf", "mp3",     "ogg",     "wav", "db",  "csv",  "bin", "dat", "1"};

constexpr std::array<std::string_view, 12> kUtf8Words = {
    "résumé",           "naïve", "Größe", "日本語", "Привет", "ελληνικά", "façade", "über",
    "\xf0\x9f\x98\x80", "café",  "Åsa",   "데이터"};

// Marks that the default kinds select, in parts per 100,000 entries, and the
// installation kind's marks, which they must not select. The zero-byte files
// (also selected) come on top; see kZeroBytePer100k.
struct Mark {
    std::string_view suffix;
    std::uint32_t per_100k;
};
constexpr std::array<Mark, 11> kMarks = {{
    {".tmp", 380},
    {".$$$", 50},
    {".bak", 200},
    {".old", 150},
    {".log", 350},
    {".fts", 7},
    {".gid", 7},
    {".hst", 6},
    {"~", 200},
    {".cab", 100},  // installation kind only
    {"_", 100},     // installation kind only
}};
constexpr std::uint32_t kZeroBytePer100k = 850;
constexpr std::uint32_t kSymlinkPer100k = 300;
// The files the default kinds select, marks and zero-byte files together.
constexpr std::uint32_t kSelectedPer100k = 2200;

// Of every 100 entries, the files (the rest are the directory skeleton's).
constexpr std::uint32_t kFilesPer100Entries = 92;

// The rate among the files of a selecting mark (or of zero-byte files) when `percent`
// of the entries are to be selected; 0 keeps the rates above.
std::uint32_t selecting_rate(std::uint32_t per_100k, std::uint32_t percent) {
    return percent == 0
               ? per_100k
               : per_100k * percent * 1000 * 100 / (kSelectedPer100k * kFilesPer100Entries);
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The default kinds' name tests, on the entry's own name: a tail of the full
// name only reaches past the name when the name is shorter than four bytes, and
// then its first byte is the separator, which matches no tail.
bool selected_by_name(std::string_view name) {
    if (!name.empty() && name.back() == '~') return true;
    if (name.size() < 4) return false;
    std::string tail;
    for (char c : name.substr(name.size() - 4)) tail += upper(c);
    for (std::string_view t : {".TMP", ".$$$", ".BAK", ".OLD", ".FTS", ".GID", ".HST", ".LOG"})
        if (tail == t) return true;
    return false;
}

bool installation_mark(std::string_view name) {
    if (!name.empty() && name.back() == '_') return true;
    if (name.size() < 4) return false;
    std::string tail;
    for (char c : name.substr(name.size() - 4)) tail += upper(c);
    return tail == ".CAB";
}

class Names {
  public:
    explicit Names(Random& random) : random_(random) {}

    // A name without a mark of any kind.
    std::string plain(bool with_extension) {
        for (;;) {
            std::string name = base();
            if (with_extension && random_.chance(75'000)) {
                name += '.';
                name += kPlainExtensions[random_.below(kPlainExtensions.size())];
            }
            if (name != "." && name != ".." && !selected_by_name(name) && !installation_mark(name))
                return name;
        }
    }

    // A name that ends in the mark, in mixed case now and then.
    std::string marked(std::string_view suffix) {
        std::string name = random_.chance(3'000) ? std::string() : base();
        std::string mark(suffix);
        const std::uint32_t shape = random_.below(10);
        if (shape < 2) {
            for (char& c : mark) c = upper(c);
        } else if (shape < 3 && mark.size() > 1) {
            mark[1] = upper(mark[1]);
        }
        if (name.empty() && mark.size() < 2) name = "x";
        return name + mark;
    }

  private:
    std::string base() {
        if (random_.chance(1'200)) {
            std::string word(kUtf8Words[random_.below(kUtf8Words.size())]);
            if (random_.chance(50'000)) word += "-" + std::to_string(random_.below(1000));
            return word;
        }
        const std::uint32_t bucket = random_.below(100);
        const std::uint32_t length = bucket < 5    ? random_.between(1, 3)
                                     : bucket < 65 ? random_.between(4, 12)
                                     : bucket < 90 ? random_.between(13, 30)
                                                   : random_.between(31, 55);
        static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
        static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static constexpr std::string_view kDigit = "0123456789";
        static constexpr std::string_view kInner = "-_. +,=@";
        std::string name;
        name.reserve(length + 8);
        for (std::uint32_t i = 0; i < length; ++i) {
            const bool first = i == 0, last = i + 1 == length;
            const std::uint32_t r = random_.below(100);
            if (first && r < 4) {
                name += '.';  // a hidden entry
            } else if (r < 74 || ((first || last) && r < 80)) {
                name += kLower[random_.below(kLower.size())];
            } else if (r < 86) {
                name += kUpper[random_.below(kUpper.size())];
            } else if (r < 97 || first || last) {
                name += kDigit[random_.below(kDigit.size())];
            } else {
                name += kInner[random_.below(kInner.size())];
            }
        }
        return name;
    }

    Random& random_;
};

// File sizes: log-uniform from 1 byte to 4 MiB, weighted towards small files.
std::uint64_t file_size(Random& random) {
    const std::uint32_t bucket = random.below(100);
    const std::uint32_t bits = bucket < 60   ? random.between(0, 12)
                               : bucket < 92 ? random.between(12, 17)
                                             : random.between(17, 21);
    return (std::uint64_t{1} << bits) + random.below(1u << bits);
}

void die(const char* what, const std::string& path) {
    std::fprintf(stderr, "make-tree: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::exit(1);
}

bool is_empty_dir(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) die("cannot list", path);
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++count;
    }
    closedir(dir);
    return count == 0;
}

struct Totals {
    std::uint64_t entries = 0, dirs = 0, files = 0, symlinks = 0;
    std::uint64_t selected = 0, zero_byte = 0, installation = 0, hidden = 0, bytes = 0;
    std::array<std::uint64_t, kMaxDepth + 1> at_depth{};
    int max_depth = 0;

    void count(std::string_view name, int depth, bool regular, std::uint64_t size) {
        ++entries;
        ++at_depth[depth];
        if (depth > max_depth) max_depth = depth;
        if (selected_by_name(name) || (regular && size == 0)) ++selected;
        if (installation_mark(name)) ++installation;
        if (regular && size == 0) ++zero_byte;
        if (name.front() == '.') ++hidden;
        bytes += size;
    }
};

int run(const std::string& root, std::uint64_t entries, std::uint32_t selected_percent) {
    struct stat st {};
    if (stat(root.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode) || !is_empty_dir(root)) {
            std::fprintf(stderr, "make-tree: %s exists and is not an empty directory\n",
                         root.c_str());
            return 1;
        }
    } else if (mkdir(root.c_str(), 0755) != 0) {
        die("cannot create", root);
    }

    Random random(kSeed);
    Names names(random);

    // Directory skeleton.
    const std::uint64_t dir_count = entries * (100 - kFilesPer100Entries) / 100;
    std::vector<Dir> dirs;
    dirs.reserve(dir_count + 1);
    dirs.push_back({0, 0, "", root, {}});
    std::vector<std::unordered_set<std::string>> taken(1);
    taken.reserve(dir_count + 1);
    for (std::uint64_t k = 1; k <= dir_count; ++k) {
        // The product of two uniform draws leans towards the earlier, shallower
        // directories.
        std::uint64_t parent = (k * (random.next() >> 32)) >> 32;
        parent = (parent * (random.next() >> 32)) >> 32;
        if (random.chance(35'000)) parent = k - 1 - random.below(std::min<std::uint64_t>(k, 64));
        while (dirs[parent].depth >= kMaxDepth - 1) parent = dirs[parent].parent;
        std::string name;
        do {
            name = random.chance(300) ? names.marked(random.chance(50'000) ? ".old" : ".bak")
                                      : names.plain(random.chance(10'000));
        } while (!taken[parent].insert(name).second);
        const auto index = static_cast<std::uint32_t>(dirs.size());
        dirs[parent].children.push_back(index);
        dirs.push_back({static_cast<std::uint32_t>(parent),
                        dirs[parent].depth + 1,
                        name,
                        dirs[parent].path + "/" + name,
                        {}});
        taken.emplace_back();
    }

    // Files spread over the directories with heavy-tailed weights.
    std::vector<std::uint64_t> cumulative(dirs.size());
    std::uint64_t total_weight = 0;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const std::uint32_t r = random.below(100);
        const std::uint64_t weight = r < 30   ? 0
                                     : r < 85 ? random.between(1, 8)
                                     : r < 98 ? random.between(8, 64)
                                              : (std::uint64_t{64} << random.below(5));
        total_weight += weight;
        cumulative[d] = total_weight;
    }
    const std::uint64_t file_count = entries - dir_count;
    for (std::uint64_t f = 0; f < file_count; ++f) {
        const std::uint64_t pick = ((random.next() >> 11) % total_weight);
        std::size_t lo = 0, hi = cumulative.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (cumulative[mid] > pick)
                hi = mid;
            else
                lo = mid + 1;
        }
        ++dirs[lo].files;
    }

    // Create, directory by directory; a parent comes before its children.
    Totals totals;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        Dir& dir = dirs[d];
        const int fd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) die("cannot open", dir.path);
        for (std::uint32_t child : dir.children) {
            if (mkdirat(fd, dirs[child].name.c_str(), 0755) != 0)
                die("cannot create", dirs[child].path);
            totals.count(dirs[child].name, dirs[child].depth, false, 0);
            ++totals.dirs;
        }
        const int depth = dir.depth + 1;
        for (std::uint32_t f = 0; f < dir.files; ++f) {
            std::string name;
            std::uint64_t size = 0;
            bool symlink = false;
            for (;;) {
                symlink = false;
                std::uint32_t r = random.below(100'000);
                size = file_size(random);
                name.clear();
                const std::uint32_t zero_byte = selecting_rate(kZeroBytePer100k, selected_percent);
                if (r < zero_byte) {
                    size = 0;
                    name = names.plain(true);
                } else if (r -= zero_byte; r < kSymlinkPer100k) {
                    symlink = true;
                    name = names.plain(true);
                } else {
                    r -= kSymlinkPer100k;
                    for (const Mark& mark : kMarks) {
                        const std::uint32_t rate =
                            installation_mark(mark.suffix)
                                ? mark.per_100k
                                : selecting_rate(mark.per_100k, selected_percent);
                        if (r < rate) {
                            name = names.marked(mark.suffix);
                            break;
                        }
                        r -= rate;
                    }
                    if (name.empty()) name = names.plain(true);
                }
                if (taken[d].insert(name).second) break;
            }
            if (symlink) {
                // Dangling or not, a link is never followed: it is listed like
                // any entry and counts as one.
                const std::string target =
                    random.chance(50'000) ? "../" + names.plain(true) : names.plain(true);
                if (symlinkat(target.c_str(), fd, name.c_str()) != 0) die("cannot link", name);
                totals.count(name, depth, false, 0);
                ++totals.symlinks;
                continue;
            }
            const int file =
                openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file < 0) die("cannot create", dir.path + "/" + name);
            if (size != 0 && ftruncate(file, static_cast<off_t>(size)) != 0)
                die("cannot size", dir.path + "/" + name);
            close(file);
            totals.count(name, depth, true, size);
            ++totals.files;
        }
        close(fd);
        taken[d].clear();
        std::unordered_set<std::string>().swap(taken[d]);
    }

    std::printf("entries %llu\ndirectories %llu\nfiles %llu\nsymlinks %llu\n",
                static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.dirs),
                static_cast<unsigned long long>(totals.files),
                static_cast<unsigned long long>(totals.symlinks));
    std::printf("selected %llu (%.2f%%) by temporary,unneeded, of them %llu zero-byte files\n",
                static_cast<unsigned long long>(totals.selected),
                100.0 * static_cast<double>(totals.selected) / static_cast<double>(totals.entries),
                static_cast<unsigned long long>(totals.zero_byte));
    std::printf("installation marks %llu\nhidden %llu\napparent bytes %llu\nmax depth %d\n",
                static_cast<unsigned long long>(totals.installation),
                static_cast<unsigned long long>(totals.hidden),
                static_cast<unsigned long long>(totals.bytes), totals.max_depth);
    std::printf("entries by depth");
    for (int depth = 1; depth <= totals.max_depth; ++depth)
        std::printf(" %llu", static_cast<unsigned long long>(totals.at_depth[depth]));
    std::printf("\n");
    return 0;
}

}  // namespace
}  // namespace sweepkin::bench

int main(int argc, char** argv) {
    std::string root;
    std::uint64_t entries = 500'000;
    std::uint32_t selected_percent = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--entries" && i + 1 < argc) {
            char* end = nullptr;
            entries = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || entries < 100 || entries > 50'000'000) {
                std::fprintf(stderr, "make-tree: --entries wants a number from 100 to 50000000\n");
                return 2;
            }
        } else if (arg == "--selected" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long percent = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || percent < 1 || percent > 60) {
                std::fprintf(stderr, "make-tree: --selected wants a percentage from 1 to 60\n");
                return 2;
            }
            selected_percent = static_cast<std::uint32_t>(percent);
        } else if (root.empty() && !arg.empty() && arg[0] != '-') {
            root = arg;
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: make-tree DIR [--entries N] [--selected PERCENT]\n");
        return 2;
    }
    return sweepkin::bench::run(root, entries, selected_percent);
}
