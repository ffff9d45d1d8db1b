// The report log: a plain-text file, "Sweepkin.log", with a six-line header and one
// fixed-column line per entry a run removed ("Deleted"), moved to the trash
// ("Trashed") or, at level 0, listed ("Error"). Names are the real ones, control characters and
// bytes that are no UTF-8 escaped so that one entry is always one line, and shortened to the last
// characters of the path when longer than the name column.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/file_system.h"

namespace sweepkin {

inline constexpr std::string_view kReportLogName = "Sweepkin.log";
inline constexpr int kNameColumnWidth = 70;

enum class LogStatus { Deleted, Error, Trashed };

// Appends `fullName` as the log shows it: escaped, cut to its last characters when it
// exceeds the column, and padded with spaces to exactly kNameColumnWidth characters.
void AppendDisplayName(std::string& out, std::string_view directory, std::string_view name);

// The six header lines, each ended by "\n".
std::string ReportLogHeader();

// One entry line, ended by "\n".
void AppendEntryLine(std::string& out, LogStatus status, std::string_view directory,
                     std::string_view name, std::int64_t size);

class ReportLogWriter {
  public:
    ReportLogWriter() = default;
    ~ReportLogWriter() { Close(); }
    ReportLogWriter(const ReportLogWriter&) = delete;
    ReportLogWriter& operator=(const ReportLogWriter&) = delete;

    // Takes an open file and writes the header into it.
    void Open(std::FILE* file, const EntryStat& identity);
    bool IsOpen() const { return file_ != nullptr; }
    void Close();
    // Hands what is written so far to the system, so that a killed run loses little.
    void Flush();

    // Write failures (a full disk) only leave the log shorter.
    void Write(LogStatus status, std::string_view directory, std::string_view name,
               std::int64_t size);

    // What the log has taken so far, in bytes.
    std::int64_t BytesWritten() const { return bytesWritten_; }

    // True for the log file itself, which a run never removes.
    bool Is(const EntryStat& stat) const { return IsOpen() && SameFile(stat, identity_); }

  private:
    std::FILE* file_ = nullptr;
    EntryStat identity_;
    std::string line_;
    std::int64_t bytesWritten_ = 0;
};

}  // namespace sweepkin
