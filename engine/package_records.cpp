#include "engine/package_records.h"

#include <cstdint>

#include "engine/file_system.h"

namespace sweepkin {
namespace {

std::error_code Malformed() {
    return std::make_error_code(std::errc::illegal_byte_sequence);
}

// One CSV field of `line` from `at`, unquoted; false when a quote is left open.
bool NextCsvField(std::string_view line, std::size_t& at, std::string& field) {
    field.clear();
    if (at < line.size() && line[at] == '"') {
        for (++at;; ++at) {
            if (at >= line.size()) return false;
            if (line[at] != '"') {
                field.push_back(line[at]);
            } else if (at + 1 < line.size() && line[at + 1] == '"') {
                field.push_back('"');
                ++at;
            } else {
                ++at;
                break;
            }
        }
        return at == line.size() || line[at] == ',';
    }
    const std::size_t end = line.find(',', at);
    field.assign(line.substr(at, end == std::string_view::npos ? line.size() - at : end - at));
    at = end == std::string_view::npos ? line.size() : end;
    return field.find('"') == std::string::npos;
}

// Calls `take` for each line of `content` without its end (LF or CRLF), empty ones
// left out; false when the text holds a NUL, which no record does.
template <typename Take>
bool ForEachRecordLine(std::string_view content, Take take) {
    if (content.find('\0') != std::string_view::npos) return false;
    for (std::size_t at = 0; at < content.size();) {
        std::size_t end = content.find('\n', at);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && !take(line)) return false;
        at = end + 1;
    }
    return true;
}

// Just enough of JSON to walk npm's lockfile: every value is checked for its form,
// and the names of the "packages" object's members are collected.
class LockfileReader {
  public:
    explicit LockfileReader(std::string_view text) : text_(text) {}

    bool Read(std::vector<std::string>& keys) {
        keys_ = &keys;
        Space();
        if (!Peek('{')) return false;
        if (!Value(0, false)) return false;
        Space();
        return at_ == text_.size() && sawPackages_;
    }

  private:
    static constexpr int kMaxDepth = 64;

    bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }

    // `collect`: this value is the top-level "packages" object.
    bool Value(int depth, bool collect) {
        if (depth > kMaxDepth || at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') return Object(depth, collect);
        if (c == '[') return Array(depth);
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        return Scalar();
    }

    bool Object(int depth, bool collect) {
        ++at_;
        Space();
        if (Peek('}')) return ++at_, true;
        for (std::string key;;) {
            Space();
            if (!Peek('"') || !String(key)) return false;
            Space();
            if (!Peek(':')) return false;
            ++at_;
            Space();
            const bool packages = depth == 0 && key == "packages";
            if (packages) {
                if (!Peek('{')) return false;
                sawPackages_ = true;
            }
            if (collect) keys_->push_back(key);
            if (!Value(depth + 1, packages)) return false;
            Space();
            if (Peek('}')) return ++at_, true;
            if (!Peek(',')) return false;
            ++at_;
        }
    }

    bool Array(int depth) {
        ++at_;
        Space();
        if (Peek(']')) return ++at_, true;
        for (;;) {
            Space();
            if (!Value(depth + 1, false)) return false;
            Space();
            if (Peek(']')) return ++at_, true;
            if (!Peek(',')) return false;
            ++at_;
        }
    }

    bool String(std::string& out) {
        out.clear();
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') return ++at_, true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (++at_ >= text_.size()) return false;
            switch (text_[at_]) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u':
                    if (!Escaped(out)) return false;
                    break;
                default:
                    return false;
            }
        }
        return false;
    }

    // \uXXXX as UTF-8; a surrogate half, which no path of npm's holds, is refused.
    bool Escaped(std::string& out) {
        if (at_ + 4 >= text_.size()) return false;
        std::uint32_t code = 0;
        for (int i = 1; i <= 4; ++i) {
            const char h = text_[at_ + i];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        at_ += 4;
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    // A number, true, false or null: its characters, checked loosely, since only
    // the lockfile's shape matters here.
    bool Scalar() {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
               text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\r' && text_[at_] != '\t')
            ++at_;
        const std::string_view word = text_.substr(from, at_ - from);
        if (word == "true" || word == "false" || word == "null") return true;
        if (word.empty()) return false;
        for (const char c : word)
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' ||
                  c == 'E'))
                return false;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool sawPackages_ = false;
    std::vector<std::string>* keys_ = nullptr;
};

}  // namespace

std::error_code ReadPythonRecord(std::string_view content, std::vector<std::string>& paths) {
    std::string field;
    const bool read = ForEachRecordLine(content, [&](std::string_view line) {
        std::size_t at = 0;
        if (!NextCsvField(line, at, field) || field.empty()) return false;
        paths.push_back(field);
        return true;
    });
    return read ? std::error_code{} : Malformed();
}

std::error_code ReadRecordLines(std::string_view content, std::vector<std::string>& lines) {
    const bool read = ForEachRecordLine(content, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return read ? std::error_code{} : Malformed();
}

bool JoinNormalised(std::string_view base, std::string_view relative, std::string& joined) {
    if (relative.empty() || relative.front() == '/') return false;
    joined.assign(base);
    if (!joined.empty() && joined.back() == kPathSeparator) joined.pop_back();
    for (std::size_t at = 0; at <= relative.size();) {
        std::size_t end = relative.find('/', at);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(at, end - at);
        if (part == "..") {
            const std::size_t slash = joined.rfind(kPathSeparator);
            if (joined.empty() || slash == std::string::npos) return false;
            joined.resize(slash);
        } else if (!part.empty() && part != ".") {
            joined.push_back(kPathSeparator);
            joined.append(part);
        }
        at = end + 1;
    }
    return true;
}

std::error_code ReadNpmWorkspaces(std::string_view content, std::vector<std::string>& folders) {
    std::vector<std::string> keys;
    if (!LockfileReader(content).Read(keys)) return Malformed();
    for (std::string& key : keys) {
        // "" is the project itself; "node_modules/..." what npm installed; a
        // workspace's own node_modules lies in the workspace.
        if (key.empty() || key.starts_with("node_modules/") || key == "node_modules") continue;
        folders.push_back(std::move(key));
    }
    return {};
}

}  // namespace sweepkin
