#include "runner/terminal_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"

extern char** environ;

namespace sweepkin {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "Cancel is requested from a signal handler");
CancelToken* interruptCancels = nullptr;

void OnInterrupt(int) {
    if (interruptCancels != nullptr) interruptCancels->Request();
}

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

int TerminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

TerminalDisplay::TerminalDisplay(bool showProgress) : showProgress_(showProgress) {}

TerminalDisplay::~TerminalDisplay() {
    ClearLine();
}

void TerminalDisplay::CatchInterrupts(CancelToken& cancel) {
    interruptCancels = &cancel;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void TerminalDisplay::Progress(int percent, std::string_view folder) {
    progress_.MoveTo(percent);
    if (!showProgress_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    workingOn_.clear();
    AppendEscaped(workingOn_, folder);
    Draw();
}

void TerminalDisplay::Draw() {
    const int percent = progress_.Percent();
    constexpr int kBarWidth = 20;
    const int filled = percent * kBarWidth / 100;
    line_.assign("\r[");
    line_.append(static_cast<std::size_t>(filled), '#');
    line_.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    char figure[16];
    std::snprintf(figure, sizeof figure, "] %3d%% ", percent);
    line_.append(figure);

    // The folder's tail fills what is left of the line, cut on a character boundary.
    const std::size_t width = static_cast<std::size_t>(TerminalWidth() - 1);
    const std::size_t used = line_.size() - 1;
    const std::size_t room = width > used ? width - used : 0;
    const std::size_t folder = line_.size();
    line_.append(workingOn_);
    KeepTail(line_, folder, room);
    line_.append("\x1b[K");
    std::fwrite(line_.data(), 1, line_.size(), stderr);
    std::fflush(stderr);
    lineShown_ = true;
}

void TerminalDisplay::ClearLine() {
    if (!lineShown_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    lineShown_ = false;
}

void TerminalDisplay::Finished(const RunReport& report) {
    if (report.outcome == RunOutcome::Cancelled) {
        ClearLine();
        const std::string_view cancelled = TranslatedText("Summary", kCancelledText);
        std::fwrite(cancelled.data(), 1, cancelled.size(), stderr);
        std::fflush(stderr);
    } else {
        progress_.Fill();
    }
    summary_ = FormatSummary(report) + FormatRunNotes(report);
}

void TerminalDisplay::OpenLog(const std::string& path) {
    ClearLine();
    // Started, not waited for: the viewer outlives the run.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    std::string file = path;
    char* argv[] = {program, file.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::string shown;
        AppendEscaped(shown, path);
        const std::string message =
            FormatText(Translated("Runner", "could not start xdg-open on %1"), {shown});
        std::fprintf(stderr, "sweepkin-run: %s\n", message.c_str());
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace sweepkin
