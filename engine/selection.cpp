#include "engine/selection.h"

#include <algorithm>

#include "engine/text.h"

namespace sweepkin {
namespace {

bool Chosen(const CleanOptions& options, FileKind kind) {
    switch (kind) {
        case FileKind::Temporary:
            return options.Temporary();
        case FileKind::Unneeded:
            return options.Unneeded();
        case FileKind::Installation:
            return options.Installation();
        case FileKind::None:
            break;
    }
    return false;
}

bool Matches(const SelectionRule& rule, const FoundEntry& entry, const NameTail& tail,
             EmptyFileRule emptyFiles) {
    switch (rule.match) {
        case SelectionRule::Match::Suffix:
            return tail.Is(rule.text);
        case SelectionRule::Match::LastChar:
            return tail.Last() == rule.text.front();
        case SelectionRule::Match::FirstChar:
            return entry.name.front() == rule.text.front();
        case SelectionRule::Match::EmptyFile:
            return emptyFiles == EmptyFileRule::Applies && entry.stat.type == EntryType::File &&
                   entry.size == 0 && !IsMarker(entry.name);
    }
    return false;
}

}  // namespace

bool IsMarker(std::string_view name) {
    if (name.front() == '.') return true;
    const auto endsWith = [name](std::string_view tail) {
        return name.size() >= tail.size() &&
               std::equal(tail.begin(), tail.end(), name.end() - tail.size(),
                          [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
    };
    const auto is = [&](std::string_view marker) {
        return name.size() == marker.size() && endsWith(marker);
    };
    return is("__init__.py") || is("py.typed") || is("lock") || endsWith(".lock");
}

NameTail TailOf(std::string_view directory, std::string_view name) {
    NameTail tail;
    std::size_t at = 4;
    for (std::size_t i = name.size(); i > 0 && at > 0;) tail.chars[--at] = AsciiUpper(name[--i]);
    for (std::size_t i = directory.size(); i > 0 && at > 0;)
        tail.chars[--at] = AsciiUpper(directory[--i]);
    return tail;
}

FileKind SelectingKind(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail,
                       EmptyFileRule emptyFiles) {
    // Never a socket, FIFO or device, nor another file system's mount point.
    if (entry.stat.type == EntryType::Special || entry.stat.mountPoint) return FileKind::None;
    for (const SelectionRule& rule : kSelectionRules)
        if (Chosen(options, rule.kind) && Matches(rule, entry, tail, emptyFiles)) return rule.kind;
    return FileKind::None;
}

bool IsSelected(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail) {
    return SelectingKind(options, entry, tail) != FileKind::None;
}

}  // namespace sweepkin
