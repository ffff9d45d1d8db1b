// The review window's list: what a listing run found (ListedEntry, engine/listing.h)
// as a table model with a check box per row, all checked at first, and the count and
// bytes of what is checked kept as checks change. Each entry of the main pass is a
// row; the cached files of one cache location are one row together, since a cache
// entry goes whole or not at all (its size is all of them, its time the newest). A
// row's count is how many listed entries it stands for. ListingView sorts it (sizes
// by bytes, times by time, straight from the rows, so that 100,000 rows sort at
// once) and filters it by a part of the path, case-insensitive. No widget per row: a
// view asks only for the rows it shows.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/listing.h"

namespace sweepkin {

class ListingModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { PathColumn, SizeColumn, ModifiedColumn, KindColumn, ColumnCount };

    explicit ListingModel(std::vector<ListedEntry> entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QString& ShownPath(int row) const { return Row(row).path; }
    std::int64_t Bytes(int row) const { return Row(row).bytes; }
    std::int64_t Modified(int row) const { return Row(row).modified; }
    // The kinds in the order the kind column sorts them: the main pass's, then cached.
    int KindOrder(int row) const;
    bool Checked(int row) const { return Row(row).checked; }
    std::int64_t Count(int row) const { return static_cast<std::int64_t>(Row(row).count); }
    // Checks or unchecks the rows (the model's own numbers), in one change.
    void SetChecked(const std::vector<int>& rows, bool checked);

    // Listed entries: all of them, and those the checked rows stand for.
    std::int64_t EntryCount() const { return static_cast<std::int64_t>(entries_.size()); }
    std::int64_t CheckedCount() const { return checkedCount_; }
    std::int64_t CheckedBytes() const { return checkedBytes_; }
    // The entries the checked rows stand for, in the listing's order within a row.
    std::vector<PlannedEntry> CheckedEntries() const;

  signals:
    void CheckedChanged();

  private:
    struct ListRow {
        QString path;           // as shown: escaped once, compared and filtered often
        std::size_t first = 0;  // its entries in entries_
        std::size_t count = 1;
        std::int64_t bytes = 0;
        std::int64_t modified = 0;
        FileKind kind = FileKind::None;
        bool cached = false;
        bool checked = true;
    };

    const ListRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    bool Check(std::size_t row, bool checked);

    std::vector<ListedEntry> entries_;  // the main pass's, then each location's cached files
    std::vector<ListRow> rows_;
    std::int64_t checkedCount_ = 0;
    std::int64_t checkedBytes_ = 0;
};

class ListingView final : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    explicit ListingView(ListingModel& listing, QObject* parent = nullptr);

    // Shows only the entries whose path holds `part`, ignoring case; all when empty.
    void SetFilter(const QString& part);
    // The model's numbers of the rows shown.
    std::vector<int> ShownRows() const;
    // How many checked entries the filter hides.
    std::int64_t HiddenChecked() const;

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    ListingModel& listing_;
    QString part_;
};

// The kind's name as the review list shows it.
QString KindInWords(FileKind kind);

}  // namespace sweepkin
