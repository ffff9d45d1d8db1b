#include "pages/admin_run.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <vector>

#include "flow/qt_platform.h"

namespace sweepkin {

namespace {
// How long a program that quits waits for a runner it cancelled; pkexec may still be
// asking for the password then, and the runner cancels at once when it starts.
constexpr int kQuitWaitMs = 10000;
}  // namespace

bool OffersAdministratorRun(unsigned euid, bool rootWritable, bool pkexecInstalled) {
    return euid != 0 && !rootWritable && pkexecInstalled;
}

AdministratorRunSetup SystemAdministratorRun() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/sweepkin-run"),
            QStringLiteral("pkexec"), [](const std::string& drive) {
#ifdef _WIN32
                // No pkexec there: the wizard is started as the administrator instead.
                static_cast<void>(drive);
                return false;
#else
                return !drive.empty() &&
                       OffersAdministratorRun(
                           ::geteuid(), ::access(drive.c_str(), W_OK) == 0,
                           !QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty());
#endif
            }};
}

AdministratorRun::AdministratorRun(QString runner, QString pkexec, QObject* parent)
    : QObject(parent), runner_(std::move(runner)), pkexec_(std::move(pkexec)) {}

PrivilegedRunEnd AdministratorRun::Run(const CleanOptions& options,
                                       const ProgressFunction& progress) {
    const auto failure = [](const QString& message) {
        return PrivilegedRunEnd{PrivilegedRunResult::Broken, message.toStdString()};
    };
    progress_ = progress;
    errors_.clear();
    reader_.emplace(static_cast<RunStreamObserver&>(*this));

    // The keep file: the user's own, mode 0600, removed with this object's scope.
    QTemporaryFile keepFile;
    const std::vector<std::string> patterns = options.KeepPatterns();
    if (!patterns.empty()) {
        const std::string text = KeepFileText(patterns);
        if (!keepFile.open() ||
            keepFile.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()) ||
            !keepFile.flush())
            return failure(QCoreApplication::translate(
                               "AdministratorRun",
                               "Sweepkin cannot write its keep list for the administrator's "
                               "run: %1")
                               .arg(keepFile.errorString()));
        keepFile.close();
    }
    const std::vector<std::string> command =
        PrivilegedRunCommand(runner_.toStdString(), pkexec_.toStdString())
            .Arguments(options,
                       patterns.empty() ? std::string() : keepFile.fileName().toStdString());
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) arguments << ToQString(command[i]);

    QProcess process;
    process_ = &process;
    QEventLoop loop;
    bool failedToStart = false;
    connect(&process, &QProcess::readyReadStandardOutput, &process, [this, &process] {
        const QByteArray chunk = process.readAllStandardOutput();
        // A stream that cannot be followed is no run to go on with; the rest is still
        // read, so that the runner is never held up by a full pipe.
        if (reader_->Error().empty() &&
            !reader_->Feed(std::string_view(chunk.data(), chunk.size())))
            process.closeWriteChannel();
    });
    connect(&process, &QProcess::readyReadStandardError, &process,
            [this, &process] { errors_ += QString::fromUtf8(process.readAllStandardError()); });
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        failedToStart = true;
        loop.quit();
    });
    // Standard input stays an open pipe: its end is Cancel.
    process.start(ToQString(command.front()), arguments, QIODevice::ReadWrite);
    loop.exec();
    process_ = nullptr;
    // The loop also ends when the program quits (a close request during the run): the
    // runner is cancelled and waited for, its output still read, so that it is not
    // left holding the drive.
    if (process.state() != QProcess::NotRunning) {
        process.closeWriteChannel();
        process.waitForFinished(kQuitWaitMs);
    }
    if (failedToStart)
        return failure(
            QCoreApplication::translate("AdministratorRun", "Sweepkin cannot start %1: %2")
                .arg(ToQString(command.front()), process.errorString()));

    if (reader_->Error().empty()) {
        const QByteArray rest = process.readAllStandardOutput();
        reader_->Feed(std::string_view(rest.data(), rest.size()));
    }
    errors_ += QString::fromUtf8(process.readAllStandardError());
    reader_->Close();
    return EndOfPrivilegedRun(*reader_, process.exitStatus() == QProcess::NormalExit
                                            ? std::optional<int>(process.exitCode())
                                            : std::nullopt);
}

void AdministratorRun::Cancel() {
    if (process_ != nullptr) process_->closeWriteChannel();
}

QString AdministratorRun::Summary() const {
    if (!reader_ || !reader_->Run() || !reader_->End()) return {};
    return ToQString(StreamSummary(*reader_->Run(), *reader_->End()));
}

void AdministratorRun::Started(const JsonRunLine& /*run*/) {
    if (progress_) progress_(0);
}

void AdministratorRun::Progress(int percent, std::string_view /*folder*/) {
    if (progress_) progress_(percent);
}

void AdministratorRun::Finished(const JsonEndLine& /*end*/) {
    if (progress_) progress_(100);
}

}  // namespace sweepkin
