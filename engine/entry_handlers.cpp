#include "engine/entry_handlers.h"

#include <algorithm>
#include <climits>
#include <thread>

namespace sweepkin {
namespace {

// Input waits no longer than this for a pump, whatever the percentage does.
constexpr auto kPumpInterval = std::chrono::milliseconds(100);
constexpr std::uint32_t kEntriesPerClockCheck = 64;

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool NeverTouched(const FoundEntry& entry) {
    return entry.Stat.type == EntryType::Special || entry.Stat.mountPoint;
}

// Unprotect as far as the level allows. On this platform the only protection the
// levels can lift is the read-only bit: levels 1 and 3 clear it, level 2 clears
// only the system bit, which no entry here carries.
void Unprotect(RunContext& context, const FoundEntry& entry, int level) {
    if ((level == 1 || level == 3) && entry.Stat.readOnly)
        context.fs.MakeWritable(entry.Directory, entry.Name.data(), entry.Stat);
}

// A listing run lists; the others try to remove and log only what went.
void Dispose(RunContext& context, std::string_view directory, const FoundEntry& entry,
             bool defaultPass) {
    CleanRunState& state = context.state;
    const int level = context.options.Aggressiveness();
    if (level <= 0) {
        state.ReportLog.Write(LogStatus::Error, directory, entry.Name, entry.Size);
        state.ErrorsFound += 1;
        return;
    }
    if (state.ReportLog.Is(entry.Stat)) return;
    Unprotect(context, entry, level);

    FileSystem& fs = context.fs;
    const char* name = entry.Name.data();
    const bool isDirectory = (entry.Attributes & kAttrDirectory) != 0;
    bool removed = !isDirectory && fs.RemoveFile(entry.Directory, name, entry.Stat);
    if (defaultPass) {
        if (isDirectory) fs.RemoveDirectory(entry.Directory, name);
    } else if (!removed && isDirectory) {
        removed = fs.RemoveDirectory(entry.Directory, name);
    }
    if (!removed) return;
    state.ReportLog.Write(LogStatus::Deleted, directory, entry.Name, entry.Size);
    state.CleanedFiles += 1;
    state.BytesFreed += entry.Size;
}

}  // namespace

NameTail TailOf(std::string_view directory, std::string_view name) {
    NameTail tail;
    std::size_t at = 4;
    for (std::size_t i = name.size(); i > 0 && at > 0;) tail.chars[--at] = UpperAscii(name[--i]);
    for (std::size_t i = directory.size(); i > 0 && at > 0;)
        tail.chars[--at] = UpperAscii(directory[--i]);
    return tail;
}

bool IsSelected(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail) {
    if (NeverTouched(entry)) return false;
    if (options.Temporary() && (tail.Is(".TMP") || tail.Is(".$$$") || entry.Name.front() == '~'))
        return true;
    if (options.Unneeded()) {
        if (entry.Stat.type == EntryType::File && entry.Size == 0) return true;
        for (std::string_view suffix : {".$$$", ".BAK", ".OLD", ".FTS", ".GID", ".HST", ".LOG"})
            if (tail.Is(suffix)) return true;
        if (tail.Last() == '~') return true;
    }
    if (options.Installation() && (tail.Is(".CAB") || tail.Last() == '_')) return true;
    return false;
}

CleanFoundEntry::CleanFoundEntry(RunContext& context)
    : context_(context), lastPump_(std::chrono::steady_clock::now()) {}

void CleanFoundEntry::Pump(std::string_view directory) {
    context_.display.NoteWorkingOn(directory);
    context_.display.PumpMessages();
    lastPump_ = std::chrono::steady_clock::now();
    sinceClockCheck_ = 0;
}

int CleanFoundEntry::operator()(std::string_view directory, const FoundEntry& entry) {
    CleanRunState& state = context_.state;
    RunDisplay& display = context_.display;

    state.KBytesProcessed += entry.Size >> 10;
    const std::int64_t percentage =
        std::min<std::int64_t>(state.KBytesProcessed * 100 / state.UsedKBytes, INT_MAX);
    state.ProcessedFiles += 1;

    if (percentage != display.ProgressPosition()) {
        display.SetProgressPosition(static_cast<int>(percentage));
        const int maximum = display.ProgressMaximum();
        if (display.ProgressPosition() > maximum)
            display.SetProgressMaximum(maximum > INT_MAX / 2 ? INT_MAX : maximum * 2);
        Pump(directory);
    } else if (context_.options.ServerMode()) {
        Pump(directory);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (++sinceClockCheck_ >= kEntriesPerClockCheck) {
        sinceClockCheck_ = 0;
        if (std::chrono::steady_clock::now() - lastPump_ >= kPumpInterval) Pump(directory);
    }

    if (IsSelected(context_.options, entry, TailOf(directory, entry.Name)))
        Dispose(context_, directory, entry, false);
    return state.CancelRequested ? 1 : 0;
}

int CleanDefaultEntry::operator()(std::string_view directory, const FoundEntry& entry) {
    if (!NeverTouched(entry)) Dispose(context_, directory, entry, true);
    return 0;
}

}  // namespace sweepkin
