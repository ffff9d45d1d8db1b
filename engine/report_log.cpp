#include "engine/report_log.h"

#include <array>
#include <charconv>

#include "sweepkin/version.h"

namespace sweepkin {
namespace {

constexpr std::string_view kRule =
    "----------------------------------------------------------------------------------------\n";
static_assert(kRule.size() == 89);

constexpr std::string_view kTitle =
    "Sweepkin " SWEEPKIN_VERSION_MAJOR_MINOR " report log - " SWEEPKIN_COPYRIGHT "\n\n";

constexpr char kHex[] = "0123456789ABCDEF";

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void AppendHexEscape(std::string& out, unsigned char c) {
    out.append("\\x");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
}

// The bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and the line and paragraph separators (U+2028, U+2029).
bool ReordersOrBreaksLine(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 2) return byte(0) == 0xD8 && byte(1) == 0x9C;
    if (sequence.size() != 3 || byte(0) != 0xE2) return false;
    if (byte(1) == 0x80)
        return byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xA8 && byte(2) <= 0xAE);
    return byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
}

void AppendCodePointEscape(std::string& out, std::string_view sequence) {
    char32_t code = sequence.size() == 2 ? static_cast<unsigned char>(sequence[0]) & 0x1F
                                         : static_cast<unsigned char>(sequence[0]) & 0x0F;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

bool IsLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

void AppendSize(std::string& out, std::int64_t size) {
    std::array<char, 24> digits;
    // Sizes are never negative here; the shift keeps whole KBytes.
    const auto kbytes = static_cast<std::uint64_t>(size < 0 ? 0 : size >> 10);
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), kbytes).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits.data());
    out.append(digits.data(), length);
    if (length < 4) out.append(4 - length, ' ');
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.front());
        std::size_t length = Utf8Length(s);
        if (length == 0) {
            AppendHexEscape(out, c);
            length = 1;
        } else if (c == '\\') {
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexEscape(out, c);
        } else if (c == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0) {
            // C1 controls: a terminal takes U+009B for the start of a command.
            AppendHexEscape(out, c);
            AppendHexEscape(out, static_cast<unsigned char>(s[1]));
        } else if (ReordersOrBreaksLine(s.substr(0, length))) {
            AppendCodePointEscape(out, s.substr(0, length));
        } else {
            out.append(s.substr(0, length));
        }
        s.remove_prefix(length);
    }
}

std::size_t KeepTail(std::string& text, std::size_t from, std::size_t width) {
    std::size_t characters = 0;
    for (std::size_t i = from; i < text.size(); ++i) characters += IsLeadByte(text[i]);
    if (characters <= width) return characters;
    if (width <= 3) {
        text.resize(from);
        return 0;
    }
    std::size_t cut = text.size();
    for (std::size_t kept = 0; kept < width - 3;) kept += IsLeadByte(text[--cut]);
    text.replace(from, cut - from, "...");
    return width;
}

void AppendDisplayName(std::string& out, std::string_view directory, std::string_view name) {
    const std::size_t start = out.size();
    AppendEscaped(out, directory);
    AppendEscaped(out, name);
    // The end of the path names the entry: that is what a cut keeps.
    const std::size_t characters = KeepTail(out, start, kNameColumnWidth);
    out.append(kNameColumnWidth - characters, ' ');
}

std::string ReportLogHeader() {
    std::string header(kTitle);
    header.append(kRule);
    header.append("Status  Filename");
    header.append(kNameColumnWidth - 8, ' ');
    header.append(" Size (Kb)\n\n");
    header.append(kRule);
    return header;
}

void AppendEntryLine(std::string& out, LogStatus status, std::string_view directory,
                     std::string_view name, std::int64_t size) {
    out.append(status == LogStatus::Deleted ? "Deleted " : "Error   ");
    AppendDisplayName(out, directory, name);
    out.push_back(' ');
    AppendSize(out, size);
    out.push_back('\n');
}

void ReportLogWriter::Open(std::FILE* file, const EntryStat& identity) {
    Close();
    file_ = file;
    identity_ = identity;
    const std::string header = ReportLogHeader();
    std::fwrite(header.data(), 1, header.size(), file_);
}

void ReportLogWriter::Close() {
    if (file_ == nullptr) return;
    std::fclose(file_);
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
    std::fwrite(line_.data(), 1, line_.size(), file_);
}

}  // namespace sweepkin
