/*
 * Formats the plain-text report log and writes it to a stdio stream. Each entry is built in one
 * reused buffer as status word, padded path and size, then handed over in a single fwrite. Open
 * comes first: before it, and after Close, writing and flushing do nothing.
 */
#include "engine/report_log.h"

#include <array>
#include <charconv>

#include "engine/text.h"

#include "sweepkin/version.h"

namespace sweepkin {
namespace {

constexpr std::string_view kRule =
    "----------------------------------------------------------------------------------------\n";
// 88 dashes and the line feed: 8 for the status, 70 for the name, 10 for " Size (Kb)". A change to
// kNameColumnWidth needs a new rule.
static_assert(kRule.size() == 89);

constexpr std::string_view kTitle =
    "Sweepkin " SWEEPKIN_VERSION_MAJOR_MINOR " report log - " SWEEPKIN_COPYRIGHT "\n\n";

void AppendSize(std::string& out, std::int64_t size) {
    std::array<char, 24> digits;
    // Sizes are never negative here; the shift keeps whole KBytes.
    const auto kbytes = static_cast<std::uint64_t>(size < 0 ? 0 : size >> 10);
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), kbytes).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits.data());
    out.append(digits.data(), length);
    // 5000 bytes give "4" and three spaces; five digits or more go out whole, and the test keeps
    // the unsigned subtraction from wrapping.
    if (length < 4) out.append(4 - length, ' ');
}

}  // namespace

void AppendDisplayName(std::string& out, std::string_view directory, std::string_view name) {
    // The status word may already be in `out`, so the cut must start after it.
    const std::size_t start = out.size();
    AppendEscaped(out, directory);
    AppendEscaped(out, name);
    // The end of the path names the entry: that is what a cut keeps.
    const std::size_t characters = KeepTail(out, start, kNameColumnWidth);
    // Counts characters, not bytes; more than 70 would wrap to a huge pad.
    out.append(kNameColumnWidth - characters, ' ');
}

std::string ReportLogHeader() {
    std::string header(kTitle);
    header.append(kRule);
    header.append("Status  Filename");
    // "Filename" fills 8 of the 70 columns, leaving 62.
    header.append(kNameColumnWidth - 8, ' ');
    header.append(" Size (Kb)\n\n");
    header.append(kRule);
    return header;
}

void AppendEntryLine(std::string& out, LogStatus status, std::string_view directory,
                     std::string_view name, std::int64_t size) {
    out.append(status == LogStatus::Deleted   ? "Deleted "
               : status == LogStatus::Trashed ? "Trashed "
                                              : "Error   ");
    AppendDisplayName(out, directory, name);
    out.push_back(' ');
    AppendSize(out, size);
    out.push_back('\n');
}

void ReportLogWriter::Open(std::FILE* file, const EntryStat& identity) {
    // Ends any earlier log first, since the writer owns its file and closes it.
    Close();
    file_ = file;
    identity_ = identity;
    const std::string header = ReportLogHeader();
    std::fwrite(header.data(), 1, header.size(), file_);
}

void ReportLogWriter::Close() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    // Makes a second Close, such as the destructor's, harmless.
    file_ = nullptr;
}

void ReportLogWriter::Flush() {
    if (file_ != nullptr) std::fflush(file_);
}

void ReportLogWriter::Write(LogStatus status, std::string_view directory, std::string_view name,
                            std::int64_t size) {
    if (file_ == nullptr) return;
    line_.clear();
    AppendEntryLine(line_, status, directory, name, size);
    bytesWritten_ += static_cast<std::int64_t>(std::fwrite(line_.data(), 1, line_.size(), file_));
}

}  // namespace sweepkin
