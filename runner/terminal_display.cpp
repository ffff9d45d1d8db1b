#include "runner/terminal_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "engine/report_log.h"

extern char** environ;

namespace sweepkin {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

int TerminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

TerminalDisplay::TerminalDisplay(CleanRunState& state, bool showProgress)
    : state_(state), showProgress_(showProgress) {}

TerminalDisplay::~TerminalDisplay() {
    ClearLine();
}

void TerminalDisplay::CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void TerminalDisplay::PumpMessages() {
    if (interrupted) state_.CancelRequested = true;
    const auto now = std::chrono::steady_clock::now();
    if (showProgress_ && now - lastDraw_ >= kRedrawInterval) {
        lastDraw_ = now;
        Draw();
    }
}

void TerminalDisplay::NoteWorkingOn(std::string_view directory) {
    if (!showProgress_) return;
    workingOn_.clear();
    AppendEscaped(workingOn_, directory);
}

int TerminalDisplay::Percent() const {
    if (maximum_ <= 0) return 0;
    // In 64 bits: the run's positions reach INT_MAX on a drive of petabytes.
    const std::int64_t percent = std::int64_t{position_} * 100 / maximum_;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

void TerminalDisplay::Draw() {
    const int percent = Percent();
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

void TerminalDisplay::ShowCancelled(std::string_view text, std::string_view) {
    ClearLine();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void TerminalDisplay::OpenInViewer(const std::string& path) {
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
        std::string message = "sweepkin-run: could not start xdg-open on ";
        AppendEscaped(message, path);
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace sweepkin
