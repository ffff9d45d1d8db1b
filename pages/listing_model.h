// The review window's list as Qt models: ListingModel, a table model with a check box
// per row over the rows of a ReviewList (config/review_list.h: the grouping of cached
// files, the checks and their totals), and ListingView, a proxy that shows them in a
// ReviewOrder (sorted, filtered by a part of the path ignoring case). No widget and no
// string per row: a view asks only for the rows it shows, and their shown paths are
// made as it asks.
#pragma once

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/review_list.h"
#include "engine/listing.h"

namespace sweepkin {

class ListingModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        PathColumn = ReviewList::PathColumn,
        SizeColumn = ReviewList::SizeColumn,
        ModifiedColumn = ReviewList::ModifiedColumn,
        KindColumn = ReviewList::KindColumn,
        ColumnCount = ReviewList::ColumnCount
    };

    explicit ListingModel(Listing listing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ReviewList& List() const { return list_; }
    // The path as the list shows it: escaped (engine/text.h).
    QString ShownPath(int row) const;
    std::string_view RawPath(int row) const { return list_.RawPath(row); }
    bool ShownAsIs(int row) const { return list_.ShownAsIs(row); }
    std::int64_t Bytes(int row) const { return list_.Bytes(row); }
    std::int64_t Modified(int row) const { return list_.Modified(row); }
    int KindOrder(int row) const { return list_.KindOrder(row); }
    bool Checked(int row) const { return list_.Checked(row); }
    std::int64_t Count(int row) const { return list_.Count(row); }
    // Checks or unchecks the rows (the model's own numbers), in one change.
    void SetChecked(const std::vector<int>& rows, bool checked);

    std::int64_t EntryCount() const { return list_.EntryCount(); }
    std::int64_t CheckedCount() const { return list_.CheckedCount(); }
    std::int64_t CheckedBytes() const { return list_.CheckedBytes(); }
    std::vector<PlannedEntry> CheckedEntries() const { return list_.CheckedEntries(); }

  signals:
    void CheckedChanged();

  private:
    ReviewList list_;
};

class ListingView final : public QAbstractProxyModel {
    Q_OBJECT

  public:
    explicit ListingView(ListingModel& listing, QObject* parent = nullptr);

    // Shows only the entries whose shown path holds `part`, ignoring case; all when
    // empty.
    void SetFilter(const QString& part);
    // The model's numbers of the rows shown.
    std::vector<int> ShownRows() const { return order_.ShownRows(); }
    // How many checked entries the filter hides.
    std::int64_t HiddenChecked() const { return order_.HiddenChecked(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    ListingModel& listing_;
    ReviewOrder order_;
};

}  // namespace sweepkin
