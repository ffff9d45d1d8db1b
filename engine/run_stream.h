// The wizard's side of a run made as the administrator. The wizard never runs as
// root: it starts sweepkin-run through pkexec with the command PrivilegedRunCommand
// builds from its choices (docs/privileged-runs.md), reads the JSON stream the runner
// writes on standard output with RunStreamReader, which turns each line into a call
// like those a run's observer gets, and, once the process has ended, asks
// EndOfPrivilegedRun what became of the run. Cancel is closing the runner's standard
// input (or writing "cancel\n" to it): the wizard cannot signal a process of root's.
// No Qt here, so that the wizard only wires its process to these pieces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/json_lines.h"
#include "engine/run_options.h"

namespace sweepkin {

// ---- The command ----

// What pkexec exits with when the user dismissed its password dialog, and when the
// user is not authorised or pkexec itself failed. The runner never exits with either.
inline constexpr int kPkexecDismissed = 126;
inline constexpr int kPkexecNotAuthorized = 127;

class PrivilegedRunCommand {
  public:
    // The runner where the build installs it, started by "pkexec" from the PATH.
    PrivilegedRunCommand();
    // Another runner or pkexec, for the tests.
    PrivilegedRunCommand(std::string runner, std::string pkexec);

    // Why a run with these choices cannot be made as the administrator; empty when it
    // can. A privileged run removes (no trash: it would be root's), empties no default
    // location (they are the user's own, and root's environment names root's), starts
    // no viewer (its log is root's), and needs a kind of file.
    static std::string Problem(const CleanOptions& options);

    // The whole command, pkexec first. `keepFile`: a file of the user's own, writable
    // by no one else, that holds KeepFileText(options.KeepPatterns()); empty when
    // there are no patterns.
    std::vector<std::string> Arguments(const CleanOptions& options,
                                       const std::string& keepFile) const;

    const std::string& Runner() const { return runner_; }

  private:
    std::string runner_;
    std::string pkexec_;
};

// The keep file's content: one pattern a line, each ended by a line feed.
std::string KeepFileText(const std::vector<std::string>& patterns);

// ---- The stream ----

// What a privileged run tells as it goes, line by line.
class RunStreamObserver {
  public:
    // The run line: the run has opened its drive and begins.
    virtual void Started(const JsonRunLine& run) = 0;
    // As RunObserver::Progress: the percentage may pass 100.
    virtual void Progress(int percent, std::string_view folder) = 0;
    // Each listed, removed, failed or skipped entry; the wizard may pass them over.
    virtual void Entry(const JsonEntryLine& /*entry*/) {}
    // The end line: the summary's figures and notes.
    virtual void Finished(const JsonEndLine& end) = 0;

  protected:
    ~RunStreamObserver() = default;
};

class RunStreamReader {
  public:
    // `longestLine`: the longest line taken, as the runner's own readers take them.
    explicit RunStreamReader(RunStreamObserver& observer,
                             std::size_t longestLine = kMaxJsonLineLength);

    // The next bytes of the runner's standard output, cut anywhere. False once the
    // stream is broken (Error() says why); nothing after that is read.
    bool Feed(std::string_view bytes);
    // Standard output has closed: a stream that has not ended by its end line is
    // broken.
    void Close();

    // Why the stream is broken; empty while it is not.
    const std::string& Error() const { return error_; }
    const std::optional<JsonRunLine>& Run() const { return run_; }
    const std::optional<JsonEndLine>& End() const { return end_; }

  private:
    bool Fail(std::string error);
    bool TakeLine(std::string_view line);

    RunStreamObserver& observer_;
    std::size_t longestLine_;
    std::string pending_;  // a line not yet ended
    std::size_t lineNumber_ = 0;
    std::optional<JsonRunLine> run_;
    std::optional<JsonEndLine> end_;
    std::string error_;
};

// What became of a privileged run.
enum class PrivilegedRunResult {
    Finished,       // the run finished; the summary follows
    Cancelled,      // the user cancelled it; the summary follows
    Incomplete,     // part of the drive was not looked at, or not all of it was told
    Dismissed,      // the password dialog was dismissed: no run
    NotAuthorized,  // pkexec refused or failed: no run
    Refused,        // the runner refused its arguments: no run
    Broken,         // the stream broke off or made no sense (message says why)
};

struct PrivilegedRunEnd {
    PrivilegedRunResult result = PrivilegedRunResult::Broken;
    std::string message;  // for the user, in words; empty when the summary says all
};

// Once the process has ended and its output is read: `exitCode` is its exit status,
// nullopt when a signal ended it.
PrivilegedRunEnd EndOfPrivilegedRun(const RunStreamReader& reader, std::optional<int> exitCode);

// The summary and its notes as the runner shows them after the run.
std::string StreamSummary(const JsonRunLine& run, const JsonEndLine& end);

}  // namespace sweepkin
