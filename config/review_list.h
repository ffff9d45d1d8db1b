// The review window's list, for every toolkit the window is drawn with (the Qt
// window, the Win32 one): what a listing run found (a Listing, engine/listing.h) as
// rows with a check each, all checked at first, and the count and bytes of what is
// checked kept as checks change. Each entry of the main pass is a row; the cached
// files of one cache location are one row together, since a cache entry goes whole or
// not at all (its size is all of them, its time the newest). A row's count is how many
// listed entries it stands for.
//
// ReviewOrder is a view's order of those rows: sorted straight from the listing's
// numbers (the path breaking ties) and filtered by a part of the shown path, ignoring
// case, so that a million rows open, sort and filter in well under a second. No string
// per row is kept: a view asks only for the rows it shows, and their shown paths are
// made as it asks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing.h"

namespace sweepkin {

class ReviewList {
  public:
    enum Column { PathColumn, SizeColumn, ModifiedColumn, KindColumn, ColumnCount };

    explicit ReviewList(Listing listing);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The path as the list shows it: escaped (engine/text.h).
    std::string ShownPath(int row) const;
    // The path's bytes, as they sort; a cached row's is its location's.
    std::string_view RawPath(int row) const;
    // Whether the shown path is the raw path as it is.
    bool ShownAsIs(int row) const;
    // A cache location's row; its kind is None.
    bool Cached(int row) const { return Row(row).group != 0; }
    FileKind Kind(int row) const;
    std::int64_t Bytes(int row) const;
    std::int64_t Modified(int row) const;
    // The kinds in the order the kind column sorts them: the main pass's, then cached.
    int KindOrder(int row) const;
    std::int64_t Count(int row) const;
    // The kind column's words for the row, in the user's language.
    std::string KindInWords(int row) const;
    bool Checked(int row) const { return checked_[static_cast<std::size_t>(row)] != 0; }
    // Checks or unchecks a row; true when that changed it.
    bool SetChecked(int row, bool checked);

    // Listed entries: all of them, and those the checked rows stand for.
    std::int64_t EntryCount() const { return static_cast<std::int64_t>(listing_.Size()); }
    std::int64_t CheckedCount() const { return checkedCount_; }
    std::int64_t CheckedBytes() const { return checkedBytes_; }
    // The entries the checked rows stand for, in the listing's order within a row.
    std::vector<PlannedEntry> CheckedEntries() const;

  private:
    struct ListRow {
        std::uint32_t entry;  // the main pass's entry in the listing
        std::uint32_t group;  // or 1 + its cache location's group
    };
    struct Group {
        std::vector<std::uint32_t> members;  // in the listing's order
        std::int64_t bytes = 0;
        std::int64_t modified = 0;
    };

    // A row is one number, so that a million cost little: the entry's, or a group's
    // with kGroupRow added.
    static constexpr std::uint32_t kGroupRow = std::uint32_t{1} << 31;
    ListRow Row(int row) const {
        const std::uint32_t value = rows_[static_cast<std::size_t>(row)];
        return (value & kGroupRow) != 0 ? ListRow{0, (value & ~kGroupRow) + 1} : ListRow{value, 0};
    }
    const Listing::Entry& EntryOf(const ListRow& row) const { return listing_.At(row.entry); }

    Listing listing_;
    std::vector<std::uint32_t> rows_;
    std::vector<char> checked_;
    std::vector<Group> groups_;  // one a cache location, as the listing's locations
    std::int64_t checkedCount_ = 0;
    std::int64_t checkedBytes_ = 0;
};

class ReviewOrder {
  public:
    // Whether `shownPath` holds `part`, ignoring case, both UTF-8: the toolkit's own
    // rule, asked only where the path or the part is more than plain ASCII.
    using Finder = std::function<bool(std::string_view shownPath, std::string_view part)>;

    // Every row, in the list's order. The list outlives the order.
    explicit ReviewOrder(const ReviewList& list);

    // Sorts every row by the column's key, then by the raw path's bytes; the filter
    // stays.
    void Sort(ReviewList::Column column, bool descending);
    // Shows only the rows whose shown path holds `part` (UTF-8), ignoring case; all
    // when empty. False when the part is the one already set (nothing changed).
    bool SetFilter(std::string_view part, Finder finder);
    const std::string& Filter() const { return part_; }

    // The list's numbers of the rows shown, in the order shown.
    const std::vector<int>& ShownRows() const { return shown_; }
    int ShownCount() const { return static_cast<int>(shown_.size()); }
    int RowAt(int position) const { return shown_[static_cast<std::size_t>(position)]; }
    // The row's place among those shown; -1 where the filter hides it.
    int PositionOf(int row) const { return positionOf_[static_cast<std::size_t>(row)]; }
    // How many checked entries the filter hides.
    std::int64_t HiddenChecked() const;

  private:
    bool Shows(int row) const;
    // Keeps the rows the filter lets through, in the sorted order.
    void Refilter();

    const ReviewList& list_;
    std::string part_;
    std::string asciiPart_;  // lower-cased, where the part is ASCII alone
    bool partIsAscii_ = true;
    Finder finder_;
    std::vector<int> sorted_;          // every row, in the sort order
    std::vector<int> shown_;           // those the filter lets through, in that order
    std::vector<int> positionOf_;      // each row's place in shown_, -1 where hidden
    std::vector<std::uint32_t> rank_;  // each row's place by path, made when first asked
};

}  // namespace sweepkin
