#include "config/ini_format.h"

#include <cstdint>

#include "engine/text.h"

namespace sweepkin {
namespace ini {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

std::size_t BodyStart(std::string_view text) {
    return text.starts_with(kUtf8Bom) ? 3 : 0;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    LineKind kind = LineKind::Blank;
    std::string_view name;  // a section's or a key's, blanks dropped
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::size_t next = 0;  // just past the line's LF, or the end of the text
    bool hasLineEnd = false;
};

Line ReadLine(std::string_view text, std::size_t begin) {
    Line line;
    const std::size_t lf = text.find('\n', begin);
    line.hasLineEnd = lf != std::string_view::npos;
    line.next = line.hasLineEnd ? lf + 1 : text.size();

    std::size_t b = begin;
    std::size_t e = line.hasLineEnd ? lf : text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    const std::string_view content = text.substr(b, e - b);
    if (content.empty()) return line;

    if (content.front() == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (content.front() == '[') {
        const std::size_t close = content.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = LineKind::Section;
            line.name = TrimBlanks(content.substr(1, close - 1));
            return line;
        }
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        line.kind = LineKind::Other;
        return line;
    }
    line.kind = LineKind::Key;
    line.name = TrimBlanks(content.substr(0, equals));
    std::size_t value = b + equals + 1;
    while (value < e && IsBlank(text[value])) ++value;
    line.valueBegin = value;
    line.valueEnd = e;
    return line;
}

// Where section/key is, or where it would go.
struct Location {
    bool sectionFound = false;
    std::optional<Line> key;
    std::size_t insertAt = 0;  // just past the section's last key line, or its header
    bool insertAtLineStart = false;
};

Location Find(std::string_view text, std::string_view section, std::string_view key) {
    Location at;
    bool inSection = false;
    for (std::size_t pos = BodyStart(text); pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            if (inSection) break;
            if (!SameName(line.name, section)) continue;
            inSection = at.sectionFound = true;
        } else if (!inSection || line.kind != LineKind::Key) {
            continue;
        } else if (SameName(line.name, key)) {
            at.key = line;
            break;
        }
        at.insertAt = line.next;
        at.insertAtLineStart = line.hasLineEnd;
    }
    return at;
}

// A new line ends like the text's first line.
std::string_view LineEnd(std::string_view text) {
    const std::size_t lf = text.find('\n');
    return lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    for (std::string_view s : {section, key, value}) {
        if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    }
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';';
}

}  // namespace

std::string ReadProfileString(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
    std::string_view value = defaultValue;
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);

    key = TrimBlanks(key);
    if (!key.empty()) {
        const Location at = Find(text, TrimBlanks(section), key);
        if (at.key) value = text.substr(at.key->valueBegin, at.key->valueEnd - at.key->valueBegin);
    }

    // The profile functions hand back a C string.
    value = value.substr(0, value.find('\0'));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxValueLength));
}

bool HasProfileKey(std::string_view text, std::string_view section, std::string_view key) {
    key = TrimBlanks(key);
    return !key.empty() && Find(text, TrimBlanks(section), key).key.has_value();
}

std::optional<std::string> WriteProfileString(std::string_view text, std::string_view section,
                                              std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (!Writable(section, key, value)) return std::nullopt;

    const Location at = Find(text, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (at.key) {
        out.append(text.substr(0, at.key->valueBegin));
        out.append(value);
        out.append(text.substr(at.key->valueEnd));
        return out;
    }

    const std::string_view eol = LineEnd(text);
    std::size_t insertAt = text.size();
    bool atLineStart = text.size() == BodyStart(text) || text.back() == '\n';
    if (at.sectionFound) {
        insertAt = at.insertAt;
        atLineStart = at.insertAtLineStart;
    }
    out.append(text.substr(0, insertAt));
    if (!atLineStart) out.append(eol);
    if (!at.sectionFound) {
        out.append("[").append(section).append("]").append(eol);
    }
    out.append(key).append("=").append(value).append(eol);
    out.append(text.substr(insertAt));
    return out;
}

}  // namespace ini

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    // A leading "0x" becomes "$" first; both prefixes then read the same.
    std::string_view rest = text;
    bool hex = false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        rest.remove_prefix(2);
        hex = true;
    } else {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
            rest.remove_prefix(1);
            hex = true;
        } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
            rest.remove_prefix(2);
            hex = true;
        }
    }
    if (rest.empty()) return std::nullopt;

    if (hex) {
        std::uint64_t bits = 0;
        for (char c : rest) {
            const int digit = HexDigitValue(c);
            if (digit < 0) return std::nullopt;
            bits = bits * 16 + static_cast<std::uint64_t>(digit);
            if (bits > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }

    const bool negative = rest.front() == '-';
    if (rest.front() == '-' || rest.front() == '+') rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    const auto signedValue = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

}  // namespace sweepkin
