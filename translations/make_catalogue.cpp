// Turns Qt Linguist files into the catalogue the Qt-free code translates from
// (engine/catalogue.h): make_catalogue OUTPUT.cpp sweepkin_de.ts [...]. The language
// is the file name's part after the last "_". Finished translations only, sorted for
// a binary search. Standard C++ only, so it builds wherever the runner does.
//
// make_catalogue --check sweepkin_de.ts [...] instead names every text of the files
// that has no finished translation (new, changed or dropped since the file was
// translated) or whose translation lost a %1 placeholder or the & of a shortcut, and
// fails when there is one.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Message {
    std::string context, source, translation;
    std::string state;  // the translation's type: empty when finished
};

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    std::cerr << "make_catalogue: " << file << ": " << why << "\n";
    std::exit(1);
}

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Element text as lupdate writes it: the five entities, character references and
// <byte value="x1B"/> for control characters.
std::string Decode(const std::string& file, std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            const std::size_t semi = text.find(';', i);
            if (semi == std::string_view::npos) Fail(file, "unterminated entity");
            const std::string_view name = text.substr(i + 1, semi - i - 1);
            if (name == "amp")
                out += '&';
            else if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.starts_with("#x"))
                AppendUtf8(out, std::stoul(std::string(name.substr(2)), nullptr, 16));
            else if (name.starts_with("#"))
                AppendUtf8(out, std::stoul(std::string(name.substr(1))));
            else
                Fail(file, "unknown entity &" + std::string(name) + ";");
            i = semi + 1;
        } else if (text.substr(i).starts_with("<byte value=\"")) {
            const std::size_t start = i + 13;
            const std::size_t end = text.find("\"/>", start);
            if (end == std::string_view::npos) Fail(file, "bad <byte>");
            std::string value(text.substr(start, end - start));
            out +=
                static_cast<char>(value.starts_with("x") ? std::stoul(value.substr(1), nullptr, 16)
                                                         : std::stoul(value));
            i = end + 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The text of the first <tag ...>...</tag> in [from, to), with its attributes; false
// when there is none or it is empty (<tag/>).
bool Element(std::string_view doc, std::string_view tag, std::size_t from, std::size_t to,
             std::string_view& attributes, std::string_view& text) {
    const std::string open = "<" + std::string(tag);
    std::size_t at = doc.find(open, from);
    while (at != std::string_view::npos && at < to) {
        const char after = doc[at + open.size()];
        if (after == '>' || after == ' ' || after == '/') break;
        at = doc.find(open, at + 1);
    }
    if (at == std::string_view::npos || at >= to) return false;
    const std::size_t close = doc.find('>', at);
    attributes = doc.substr(at + open.size(), close - at - open.size());
    if (attributes.ends_with('/')) {
        text = {};
        return true;
    }
    const std::size_t end = doc.find("</" + std::string(tag) + ">", close);
    if (end == std::string_view::npos || end > to) return false;
    text = doc.substr(close + 1, end - close - 1);
    return true;
}

std::vector<Message> Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    const std::string_view doc(content);
    std::vector<Message> messages;
    for (std::size_t at = doc.find("<context>"); at != std::string_view::npos;
         at = doc.find("<context>", at + 1)) {
        const std::size_t end = doc.find("</context>", at);
        if (end == std::string_view::npos) Fail(file, "unterminated <context>");
        std::string_view attributes, name;
        if (!Element(doc, "name", at, end, attributes, name)) Fail(file, "context without name");
        const std::string context = Decode(file, name);
        for (std::size_t m = doc.find("<message", at); m != std::string_view::npos && m < end;
             m = doc.find("<message", m + 1)) {
            const std::size_t mend = doc.find("</message>", m);
            std::string_view messageAttributes = doc.substr(m, doc.find('>', m) - m);
            std::string_view source, translation, sourceAttributes, translationAttributes;
            if (messageAttributes.find("numerus=\"yes\"") != std::string_view::npos)
                Fail(file, "plural forms (numerus) are not supported: " + context);
            if (!Element(doc, "source", m, mend, sourceAttributes, source)) continue;
            Message message{context, Decode(file, source), {}, "unfinished"};
            if (Element(doc, "translation", m, mend, translationAttributes, translation)) {
                message.translation = Decode(file, translation);
                if (const std::size_t type = translationAttributes.find("type=\"");
                    type != std::string_view::npos) {
                    const std::size_t from = type + 6;
                    message.state = translationAttributes.substr(
                        from, translationAttributes.find('"', from) - from);
                } else if (!message.translation.empty()) {
                    message.state.clear();
                }
            }
            messages.push_back(std::move(message));
        }
        at = end;
    }
    return messages;
}

// A C++ string literal that holds exactly `text`: octal escapes for everything but
// printable ASCII, so that no escape runs into the next character.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F && c != '?') {
            out += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

// The placeholders %1 to %9 in `text`, as a bit set, and whether it marks a shortcut.
unsigned Placeholders(const std::string& text) {
    unsigned found = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found |= 1u << (text[i + 1] - '0');
    return found;
}

bool HasShortcut(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return true;
        ++i;
    }
    return false;
}

std::string Shown(const Message& m) {
    std::string text = m.source;
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\n");
    return "[" + m.context + "] \"" + text + "\"";
}

int Check(int count, char** files) {
    int faults = 0;
    for (int i = 0; i < count; ++i) {
        for (const Message& m : Read(files[i])) {
            std::string fault;
            if (m.state == "unfinished")
                fault = "no translation";
            else if (!m.state.empty())
                fault = "left over (" + m.state + "), no longer in the program";
            else if (Placeholders(m.source) != Placeholders(m.translation))
                fault = "placeholders differ";
            else if (HasShortcut(m.source) != HasShortcut(m.translation))
                fault = "shortcut (&) missing or extra";
            if (fault.empty()) continue;
            std::cout << files[i] << ": " << fault << ": " << Shown(m) << "\n";
            ++faults;
        }
    }
    if (faults > 0)
        std::cout << faults
                  << " text(s) to translate or fix; after new texts, run the "
                     "update-translations target first (see translations/CMakeLists.txt)\n";
    return faults > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_catalogue OUTPUT.cpp [LANGUAGE.ts...]\n"
                     "       make_catalogue --check LANGUAGE.ts...\n";
        return 2;
    }
    if (std::string_view(argv[1]) == "--check") return Check(argc - 2, argv + 2);
    std::ostringstream out;
    out << "// Generated by make_catalogue from the translations' .ts files: do not edit.\n"
           "#include \"engine/catalogue.h\"\n\nnamespace sweepkin::catalogue {\n"
           "namespace {\n\n";
    std::vector<std::string> codes;
    std::vector<std::size_t> counts;
    for (int i = 2; i < argc; ++i) {
        const std::string file = argv[i];
        const std::size_t slash = file.find_last_of('/');
        const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::size_t underscore = name.find_last_of('_');
        const std::size_t dot = name.rfind(".ts");
        if (underscore == std::string::npos || dot == std::string::npos || dot < underscore)
            Fail(file, "not named <name>_<language>.ts");
        const std::string code = name.substr(underscore + 1, dot - underscore - 1);
        std::vector<Message> messages = Read(file);
        // Unfinished and left-over entries show in English.
        std::erase_if(messages, [](const Message& m) { return !m.state.empty(); });
        std::sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
            return std::tie(a.context, a.source) < std::tie(b.context, b.source);
        });
        messages.erase(std::unique(messages.begin(), messages.end(),
                                   [](const Message& a, const Message& b) {
                                       return a.context == b.context && a.source == b.source;
                                   }),
                       messages.end());
        out << "constexpr Entry kMessages" << codes.size() << "[] = {\n";
        for (const Message& m : messages)
            out << "    {" << Literal(m.context) << ", " << Literal(m.source) << ",\n     "
                << Literal(m.translation) << "},\n";
        if (messages.empty()) out << "    {\"\", \"\", \"\"},\n";
        out << "};\n\n";
        codes.push_back(code);
        counts.push_back(messages.size());
    }
    out << "}  // namespace\n\nextern const Language kLanguages[] = {\n";
    for (std::size_t i = 0; i < codes.size(); ++i)
        out << "    {\"" << codes[i] << "\", kMessages" << i << ", " << counts[i] << "},\n";
    if (codes.empty()) out << "    {\"\", nullptr, 0},\n";
    out << "};\nextern const std::size_t kLanguageCount = " << codes.size()
        << ";\n\n}  // namespace sweepkin::catalogue\n";

    const std::string text = out.str();
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    return file ? 0 : 1;
}
