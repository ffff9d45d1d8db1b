/*
 * Turns the callbacks of a run into terminal output: progress goes to standard error as one line
 * redrawn in place, while the summary is stored for the caller to fetch. Progress moves the bar
 * first, then limits how often it hands over to Draw, which sets lineShown_. ClearLine acts only
 * while that flag is set, so the cancel notice, a viewer failure and the destructor can call it
 * without erasing other output.
 */
#include "runner/terminal_display.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "runner/platform.h"

namespace sweepkin {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

TerminalDisplay::TerminalDisplay(bool showProgress) : showProgress_(showProgress) {}

TerminalDisplay::~TerminalDisplay() {
    ClearLine();
}

void TerminalDisplay::CatchInterrupts(CancelToken& cancel) {
    ::sweepkin::CatchInterrupts(cancel);
}

void TerminalDisplay::Progress(int percent, std::string_view folder) {
    progress_.MoveTo(percent);
    if (!showProgress_) return;
    const auto now = std::chrono::steady_clock::now();
    // A call within 100 ms of the last draw still moves the bar, but leaves the old line on
    // screen.
    if (now - lastDraw_ < kRedrawInterval) return;
    lastDraw_ = now;
    workingOn_.clear();
    AppendEscaped(workingOn_, folder);
    Draw();
}

void TerminalDisplay::Draw() {
    const int percent = progress_.Percent();
    constexpr int kBarWidth = 20;
    // Rounds down: 57 percent gives 57 * 20 / 100 = 11 marks and 9 blanks. Outside 0 to 100, one
    // of the two counts would turn negative and become a huge size_t.
    const int filled = percent * kBarWidth / 100;
    line_.assign("\r[");
    line_.append(static_cast<std::size_t>(filled), '#');
    line_.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
    char figure[16];
    std::snprintf(figure, sizeof figure, "] %3d%% ", percent);
    line_.append(figure);

    // The folder's tail fills what is left of the line, cut on a character boundary.
    const std::size_t width = static_cast<std::size_t>(TerminalColumns() - 1);
    // The leading \r takes no column. The fixed part is 28 wide, so 80 columns leave 79 - 28 = 51
    // for the folder.
    const std::size_t used = line_.size() - 1;
    const std::size_t room = width > used ? width - used : 0;
    const std::size_t folder = line_.size();
    line_.append(workingOn_);
    KeepTail(line_, folder, room);
    // Erases what a longer earlier line left behind.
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
    if (!StartViewer(path)) {
        const std::string shown = Escaped(path);
        const std::string message = FormatText(Translated("Runner", "could not start %1 on %2"),
                                               {std::string(ViewerName()), shown});
        std::fprintf(stderr, "sweepkin-run: %s\n", message.c_str());
    }
}

}  // namespace sweepkin
