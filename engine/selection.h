// What a run selects: the three kinds of file the user chooses among, each a few
// name rules on the name's last characters (or its first), and the unneeded kind's
// rule for empty files, which leaves out the empty files that mean something by
// being there (markers). kSelectionRules is the whole of it, in the order a run asks
// (the README's "What a run removes" shows the same table, and a test holds the two
// together). Nothing here touches a disk: the walk's entry is enough.
#pragma once

#include <array>
#include <string_view>

#include "engine/run_options.h"
#include "engine/walk.h"

namespace sweepkin {

// The kinds of file a run selects by name and size, as the user chooses them.
enum class FileKind { None, Temporary, Unneeded, Installation };

// The last four characters of a full name, upper-cased (a to z only), and the rules
// that select an entry by them.
struct NameTail {
    char chars[4] = {};
    bool Is(std::string_view suffix) const {
        return suffix.size() == 4 && std::string_view(chars, 4) == suffix;
    }
    char Last() const { return chars[3]; }
};
NameTail TailOf(std::string_view directory, std::string_view name);

struct SelectionRule {
    enum class Match {
        Suffix,     // the name's last four characters, as `text` (upper case)
        LastChar,   // the name's last character
        FirstChar,  // the name's first character
        EmptyFile,  // an empty plain file but a marker
    };
    FileKind kind;
    Match match;
    std::string_view text;
};

// In the order a run asks them; the first rule of a chosen kind that matches decides.
inline constexpr std::array kSelectionRules = {
    SelectionRule{FileKind::Temporary, SelectionRule::Match::Suffix, ".TMP"},
    SelectionRule{FileKind::Temporary, SelectionRule::Match::Suffix, ".$$$"},
    SelectionRule{FileKind::Temporary, SelectionRule::Match::FirstChar, "~"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::EmptyFile, ""},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".$$$"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".BAK"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".OLD"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".FTS"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".GID"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".HST"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::Suffix, ".LOG"},
    SelectionRule{FileKind::Unneeded, SelectionRule::Match::LastChar, "~"},
    SelectionRule{FileKind::Installation, SelectionRule::Match::Suffix, ".CAB"},
    SelectionRule{FileKind::Installation, SelectionRule::Match::LastChar, "_"},
};

// An empty file that means something by being there: a dot file (.hushlogin,
// .gitkeep, .parentlock), a Python package's __init__.py or py.typed, a lock.
bool IsMarker(std::string_view name);

// Whether an empty file is unneeded for being empty: the run's rule, set aside to
// ask whether another rule selects the entry.
enum class EmptyFileRule { Applies, SetAside };

// The first of the chosen kinds, in the order of kSelectionRules, that selects the
// entry; None where none does, and for a socket, FIFO, device or mount point always.
// A listing keeps it, so that a review can show why each entry is there.
FileKind SelectingKind(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail,
                       EmptyFileRule emptyFiles = EmptyFileRule::Applies);
bool IsSelected(const CleanOptions& options, const FoundEntry& entry, const NameTail& tail);

}  // namespace sweepkin
