#include "winpages/win_run_display.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "engine/summary.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "engine/win32_text.h"
#include "winpages/win_platform.h"

namespace sweepkin {
namespace {

int BarValue(HWND bar, UINT message) {
    return static_cast<int>(::SendMessageW(bar, message, message == PBM_GETRANGE ? FALSE : 0, 0));
}

}  // namespace

bool OpenInNotepad(const std::string& path) {
    const std::wstring argument = L"\"" + WideFromUtf8(path) + L"\"";
    return reinterpret_cast<INT_PTR>(::ShellExecuteW(
               nullptr, L"open", L"notepad.exe", argument.c_str(), nullptr, SW_SHOWNORMAL)) > 32;
}

void SetSummaryText(HWND edit, std::string_view utf8) {
    ::ShowScrollBar(edit, SB_VERT, FALSE);
    SetWindowTextUtf8(edit, utf8);
    // The scroll bar narrows the text; it stays once the text needs it.
    const HDC dc = ::GetDC(edit);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(edit, dc);
    RECT room;
    ::GetClientRect(edit, &room);
    const auto lines = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    ::ShowScrollBar(edit, SB_VERT, lines * lineHeight > room.bottom - room.top);
    ::SendMessageW(edit, EM_LINESCROLL, 0, -lines);
}

WinRunDisplay::WinRunDisplay(HWND bar, HWND summary, MessageBoxes& boxes)
    : bar_(bar),
      summary_(summary),
      boxes_(boxes),
      progress_(std::max(BarValue(bar, PBM_GETPOS), 0), BarValue(bar, PBM_GETRANGE)) {}

WinRunDisplay::~WinRunDisplay() {
    SetBusyCursor(false);
}

void WinRunDisplay::ShowProgress() {
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, progress_.Maximum());
    ::SendMessageW(bar_, PBM_SETPOS,
                   static_cast<WPARAM>(std::min(progress_.Position(), progress_.Maximum())), 0);
}

void WinRunDisplay::Started() {
    SetBusyCursor(true);
}

void WinRunDisplay::Progress(int percent, std::string_view /*folder*/) {
    progress_.MoveTo(percent);
    ShowProgress();
    PumpWaitingMessages();
}

void WinRunDisplay::DefaultLocationsDone() {
    progress_.Step();
    ShowProgress();
}

void WinRunDisplay::Finished(const RunReport& report) {
    if (report.outcome == RunOutcome::Cancelled) {
        boxes_.Notify(TranslatedText("Summary", kCancelledText), kCancelTitle);
    } else {
        progress_.Fill();
        ShowProgress();
    }
    SetBusyCursor(false);
    SetSummaryText(summary_, FormatSummary(report) + FormatRunNotes(report));
}

void WinRunDisplay::OpenLog(const std::string& path) {
    // The page says so where Notepad did not open the log: the user asked to see it.
    if (OpenInNotepad(path)) return;
    SetSummaryText(summary_,
                   WindowTextOf(summary_) + "\n\n" +
                       FormatText(Translated("Process",
                                             "The report log could not be opened in a viewer; "
                                             "it is at %1"),
                                  {Escaped(path)}));
}

}  // namespace sweepkin
