// sweepkin-run --privileged-run: a run as root for the wizard, started through pkexec
// (docs/privileged-runs.md). The polkit action lets the user run sweepkin-run as root
// with whatever arguments follow it, so everything here narrows that down to the
// choices the wizard could make anyway: a fixed set of options, each checked as the
// normal ones are (ParseRunnerArguments), no settings file, a keep file that must be
// the invoking user's own, and no other mode at all while PKEXEC_UID is set. The run
// writes its JSON stream (version 3, with progress lines) on standard output and
// takes the end of its standard input, or a line "cancel", as Cancel: a user cannot
// signal a process of root's, but the wizard can close the pipe.
//
// Parsing and the checks of the keep file's text are pure, for the tests; the rest
// reads the system (POSIX only: Windows has no pkexec).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runner_options.h"
#include "runner/arguments.h"

namespace sweepkin {

// The longest keep file taken: a keep list is a few dozen lines.
inline constexpr std::size_t kLargestKeepFile = 1 << 20;

// The command line of the mode, after --privileged-run.
struct PrivilegedArguments {
    RunnerArguments arguments;  // drive, kinds, level, report, the default switch
    std::optional<std::string> keepFile;
    std::string error;  // the refusal; empty when all is well
};
PrivilegedArguments ParsePrivilegedArguments(std::span<const std::string_view> args);

// Why sweepkin-run refuses to start: started by pkexec (PKEXEC_UID set: `pkexecUid`
// not null) for anything but a privileged run, or asked for one without pkexec; empty
// when neither.
std::string PkexecRefusal(std::span<const std::string_view> args, const char* pkexecUid);

// The invoking user as PKEXEC_UID names it: a decimal uid the password database
// knows; nullopt, with `error` saying why, otherwise.
std::optional<std::uint32_t> InvokingUser(const char* pkexecUid, std::string& error);

// The keep patterns of a keep file's text: one a line, UTF-8, each a pattern --keep
// takes; the last line may lack its line feed. Returns the refusal, empty when every
// line is a pattern.
std::string ParseKeepPatterns(std::string_view text, std::vector<std::string>& patterns);

// Reads the keep file as root may read a file a user names: never through a link,
// never opening a device or a FIFO, only a regular file of `owner`'s that no one else
// may write, of at most kLargestKeepFile bytes. Returns the refusal, empty when read.
std::string ReadKeepFile(const std::string& path, std::uint32_t owner, std::string& text);

// Watches an input (standard input) for Cancel without waiting on it: the input's end
// or a line "cancel". A terminal is never watched: its end is Ctrl-D, not a wish to
// stop, and Ctrl-C reaches the run as ever.
class CancelOnInput {
  public:
    explicit CancelOnInput(int fd);

    // Takes what waits on the input; true once it asked to cancel.
    bool Check();

  private:
    int fd_;
    bool watching_;
    bool cancelled_ = false;
    std::string line_;
    bool lineTooLong_ = false;
};

// The whole mode, from the words after the program's name; returns the exit status.
int PrivilegedRun(std::span<const std::string_view> args);

}  // namespace sweepkin
