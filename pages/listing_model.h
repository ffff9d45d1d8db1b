// The review window's list: what a listing run found (a Listing, engine/listing.h) as
// a table model with a check box per row, all checked at first, and the count and
// bytes of what is checked kept as checks change. Each entry of the main pass is a
// row; the cached files of one cache location are one row together, since a cache
// entry goes whole or not at all (its size is all of them, its time the newest). A
// row's count is how many listed entries it stands for.
//
// ListingView sorts and filters it for the view: its own order of the rows, sorted
// straight from the listing's numbers and filtered by a part of the path, ignoring
// case, so that a million rows open, sort and filter in well under a second. No
// widget and no string per row: a view asks only for the rows it shows, and their
// shown paths are made as it asks.
#pragma once

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing.h"

namespace sweepkin {

class ListingModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { PathColumn, SizeColumn, ModifiedColumn, KindColumn, ColumnCount };

    explicit ListingModel(Listing listing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The path as the list shows it: escaped (engine/text.h).
    QString ShownPath(int row) const;
    // The path's bytes, as they sort; a cached row's is its location's.
    std::string_view RawPath(int row) const;
    // Whether the shown path is the raw path as it is.
    bool ShownAsIs(int row) const;
    std::int64_t Bytes(int row) const;
    std::int64_t Modified(int row) const;
    // The kinds in the order the kind column sorts them: the main pass's, then cached.
    int KindOrder(int row) const;
    bool Checked(int row) const { return checked_[static_cast<std::size_t>(row)] != 0; }
    std::int64_t Count(int row) const;
    // Checks or unchecks the rows (the model's own numbers), in one change.
    void SetChecked(const std::vector<int>& rows, bool checked);

    // Listed entries: all of them, and those the checked rows stand for.
    std::int64_t EntryCount() const { return static_cast<std::int64_t>(listing_.Size()); }
    std::int64_t CheckedCount() const { return checkedCount_; }
    std::int64_t CheckedBytes() const { return checkedBytes_; }
    // The entries the checked rows stand for, in the listing's order within a row.
    std::vector<PlannedEntry> CheckedEntries() const;

  signals:
    void CheckedChanged();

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
    bool Check(std::size_t row, bool checked);

    Listing listing_;
    std::vector<std::uint32_t> rows_;
    std::vector<char> checked_;
    std::vector<Group> groups_;  // one a cache location, as the listing's locations
    std::int64_t checkedCount_ = 0;
    std::int64_t checkedBytes_ = 0;
};

class ListingView final : public QAbstractProxyModel {
    Q_OBJECT

  public:
    explicit ListingView(ListingModel& listing, QObject* parent = nullptr);

    // Shows only the entries whose shown path holds `part`, ignoring case; all when
    // empty.
    void SetFilter(const QString& part);
    // The model's numbers of the rows shown.
    std::vector<int> ShownRows() const { return shown_; }
    // How many checked entries the filter hides.
    std::int64_t HiddenChecked() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    bool Shows(int row) const;
    // Keeps the rows the filter lets through, in the sorted order.
    void Refilter();

    ListingModel& listing_;
    QString part_;
    std::string asciiPart_;  // lower-cased, where the part is ASCII alone
    bool partIsAscii_ = true;
    std::vector<int> sorted_;          // every row, in the sort order
    std::vector<int> shown_;           // those the filter lets through, in that order
    std::vector<int> positionOf_;      // each row's place in shown_, -1 where hidden
    std::vector<std::uint32_t> rank_;  // each row's place by path, made when first asked
};

// The kind's name as the review list shows it.
QString KindInWords(FileKind kind);

}  // namespace sweepkin
