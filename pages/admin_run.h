// "Clean as administrator": one run of sweepkin-run as root, started through pkexec
// (docs/privileged-runs.md). AdministratorRun owns the process: it writes the keep
// file, starts the command PrivilegedRunCommand builds, feeds the runner's standard
// output to a RunStreamReader and turns the stream's progress into calls of the
// page's progress function; Cancel closes the runner's standard input. Run() pumps
// a local event loop until the process has ended, as a normal run pumps the page's,
// and hands back what EndOfPrivilegedRun made of it. OffersAdministratorRun decides
// whether the process page shows the button at all; ProcessPage wires the rest.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/run_options.h"
#include "engine/run_stream.h"

namespace sweepkin {

// Whether a wizard running as `euid` offers a run as the administrator on a drive
// whose root the user may (`rootWritable`) or may not write, with pkexec installed or
// not. A wizard of root's removes directly and offers none; a root the user cannot
// write holds files only the administrator may remove; without pkexec the button
// could only fail.
bool OffersAdministratorRun(unsigned euid, bool rootWritable, bool pkexecInstalled);

// Where the process page finds the runner and pkexec, and how it decides to offer
// the run for a drive. Tests give a fake pkexec and their own decision.
struct AdministratorRunSetup {
    QString runner;
    QString pkexec;
    std::function<bool(const std::string& drive)> offered;
};

// The sweepkin-run beside the wizard's own executable (the package installs both in
// the same folder, a build tree has both in its root), pkexec from the PATH, and the
// offer made by this process's euid, access(W_OK) on the drive's root and whether
// the PATH holds pkexec.
AdministratorRunSetup SystemAdministratorRun();

class AdministratorRun final : public QObject, private RunStreamObserver {
    Q_OBJECT

  public:
    using ProgressFunction = std::function<void(int percent)>;

    AdministratorRun(QString runner, QString pkexec, QObject* parent = nullptr);

    // The whole run, its choices checked by PrivilegedRunCommand::Problem first. Pumps
    // the event loop until the process has ended.
    PrivilegedRunEnd Run(const CleanOptions& options, const ProgressFunction& progress);
    // Closes the runner's standard input: it cancels after the entry at hand. Only
    // while Run() goes.
    void Cancel();

    // The runner's summary and its notes; empty when the stream has no end line.
    QString Summary() const;
    // What the runner wrote on standard error (a refusal says why there).
    const QString& Errors() const { return errors_; }

  private:
    void Started(const JsonRunLine& run) override;
    void Progress(int percent, std::string_view folder) override;
    void Finished(const JsonEndLine& end) override;

    QString runner_;
    QString pkexec_;
    std::optional<RunStreamReader> reader_;
    ProgressFunction progress_;
    QProcess* process_ = nullptr;
    QString errors_;
};

}  // namespace sweepkin
