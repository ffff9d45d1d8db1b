// The review window's list: what a listing run found (ListedEntry, engine/listing.h)
// as a table model with a check box per entry, all checked at first, and the count
// and bytes of what is checked kept as checks change. ListingView sorts it (sizes by
// bytes, times by time, straight from the entries, so that 100,000 rows sort at once)
// and filters it by a part of the path, case-insensitive. No widget per row: a view
// asks only for the rows it shows.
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

    const ListedEntry& Entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    const QString& ShownPath(int row) const { return paths_[static_cast<std::size_t>(row)]; }
    bool Checked(int row) const { return checked_[static_cast<std::size_t>(row)] != 0; }
    // Checks or unchecks the rows (the model's own numbers), in one change.
    void SetChecked(const std::vector<int>& rows, bool checked);

    std::int64_t CheckedCount() const { return checkedCount_; }
    std::int64_t CheckedBytes() const { return checkedBytes_; }
    // The checked entries, in the listing's order.
    std::vector<PlannedEntry> CheckedEntries() const;

  signals:
    void CheckedChanged();

  private:
    bool Check(std::size_t row, bool checked);

    std::vector<ListedEntry> entries_;
    std::vector<QString> paths_;  // as shown: escaped once, compared and filtered often
    std::vector<char> checked_;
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
