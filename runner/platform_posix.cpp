/*
 * Gives the runner its system calls on Linux: arguments, terminal, signals, viewer, priority and
 * files. The functions are independent but for the signals: CatchInterrupts stores the token that
 * OnInterrupt later cancels, and StartViewer undoes for its child what IgnoreBrokenPipes set.
 * OpenMountTable checks a table fully before it changes the drive sources. ReplaceFileWith writes
 * a temporary file and moves it over the name only when every step before has succeeded.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "engine/text.h"
#include "engine/translate.h"
#include "engine/unique_fd.h"
#include "runner/arguments.h"
#include "runner/platform.h"

extern char** environ;

namespace sweepkin {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "Cancel is requested from a signal handler");
// Set before the handler is installed and read inside it; it does not own the token, which must
// outlive the handlers.
CancelToken* interruptCancels = nullptr;

void OnInterrupt(int) {
    if (interruptCancels != nullptr) interruptCancels->Request();
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

// Asks standard error, the stream StandardErrorIsTerminal tests; a width of 0 counts as unknown.
int TerminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void CatchInterrupts(CancelToken& cancel) {
    interruptCancels = &cancel;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // The signal that arrived gets its default action back, so a second Ctrl-C ends the process.
    // Without SA_RESTART a blocking call may return EINTR, which the read and write loops below
    // retry.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void IgnoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

bool StandardOutputIsOpen() {
    return ::fcntl(STDOUT_FILENO, F_GETFD) >= 0;
}

// True means only that the process was started: it is not waited for, so a viewer that fails later
// goes unnoticed. Standard error stays shared with the run.
bool StartViewer(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    std::string file = path;
    char* argv[] = {program, file.data(), nullptr};
    // The viewer gets SIGPIPE back as programs expect it (IgnoreBrokenPipes).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    const bool started = posix_spawnp(&pid, program, &actions, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

const char* ViewerName() {
    return "xdg-open";
}

void LowerPriority() {
    ::setpriority(PRIO_PROCESS, 0, 19);
    // The class sits above the 13 bits of the level: 3 << 13 = 24576, the idle class with level 0.
    constexpr int kIoprioWhoProcess = 1, kIoprioClassIdle = 3, kIoprioClassShift = 13;
    ::syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift);
}

// Follows links, so a link to a folder counts; a path that cannot be examined gives false.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens the table without waiting on a FIFO, and takes only a readable regular file.
// It is then read through the descriptor, so the file checked is the file read.
std::string OpenMountTable(const std::string& path, DriveSources& sources) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Copied before the message is built, since the calls there may change errno.
        const std::string error = std::strerror(errno);
        return "sweepkin-run: " +
               FormatText(Translated("Runner", "cannot read the mount table %1: %2"),
                          {QuotedPath(path), error});
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "sweepkin-run: " +
               FormatText(Translated("Runner", "the mount table %1 is not a regular file"),
                          {QuotedPath(path)});
    }
    // Garbage in its place would be read whole and give no drives, without a word.
    std::string table;
    if (st.st_size <= static_cast<off_t>(kLargestMountTable)) {
        // One byte over the limit, so that a file longer than its stated size shows itself: files
        // under /proc state 0 yet have content.
        table.resize(kLargestMountTable + 1);
        std::size_t filled = 0;
        while (filled < table.size()) {
            const ssize_t n = ::read(fd, table.data() + filled, table.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        table.resize(filled);
    }
    // The first test catches a stated size over the limit, where nothing was read; the second,
    // content that ran past it.
    if (st.st_size > static_cast<off_t>(kLargestMountTable) || table.size() > kLargestMountTable) {
        ::close(fd);
        return "sweepkin-run: " +
               FormatText(Translated("Runner", "the mount table %1 is larger than %2 MB"),
                          {QuotedPath(path), std::to_string(kLargestMountTable >> 20)});
    }
    if (const std::size_t line = FirstMalformedMountLine(table); line != 0) {
        ::close(fd);
        return "sweepkin-run: " +
               FormatText(Translated("Runner",
                                     "line %1 of the mount table %2 is no mount table "
                                     "line"),
                          {std::to_string(line), QuotedPath(path)});
    }
    // Left open for the rest of the run.
    sources.mountInfo = "/proc/self/fd/" + std::to_string(fd);
    return {};
}

std::error_code ReplaceFileWith(const std::string& folder, const std::string& name,
                                std::string_view content) {
    // Reads errno when called, so it must directly follow the call that failed.
    const auto failed = [] { return std::error_code(errno, std::system_category()); };
    // Creating, renaming and removing all go through this descriptor, so they stay in one folder
    // even if its path changes meanwhile.
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen()) return failed();
    std::random_device random;
    std::string temporary;
    UniqueFd file;
    // Only a name already taken is worth another number; any other error ends the tries. For
    // "a.prom" a try looks like ".a.prom.12345".
    for (int attempt = 0; attempt < 16 && !file.IsOpen(); ++attempt) {
        temporary = "." + name + "." + std::to_string(random());
        file.Reset(::openat(dir.Get(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.IsOpen() && errno != EEXIST) break;
    }
    if (!file.IsOpen()) return failed();
    // The mode whatever the process's mask.
    std::error_code error;
    if (::fchmod(file.Get(), 0644) != 0) error = failed();
    // A write may take only part of the content; the next one goes on from `done`.
    for (std::size_t done = 0; !error && done < content.size();) {
        const ssize_t n = ::write(file.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = failed();
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (!error && ::fsync(file.Get()) != 0) error = failed();
    if (!error && file.Close() != 0) error = failed();
    if (!error && ::renameat(dir.Get(), temporary.c_str(), dir.Get(), name.c_str()) != 0)
        error = failed();
    // `error` already holds the first failure, so the cleanup cannot overwrite it.
    if (error) {
        file.Reset();
        ::unlinkat(dir.Get(), temporary.c_str(), 0);
        return error;
    }
    // The rename itself on the disk too; a failure here leaves a whole file all the same.
    ::fsync(dir.Get());
    return {};
}

}  // namespace sweepkin
