#include "pages/listing_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "engine/human_size.h"
#include "flow/qt_platform.h"

namespace sweepkin {

ListingModel::ListingModel(Listing listing, QObject* parent)
    : QAbstractTableModel(parent), list_(std::move(listing)) {}

int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.RowCount();
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ListingModel::ShownPath(int row) const {
    return ToQString(list_.ShownPath(row));
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const bool cached = list_.Cached(row);
    if (role == Qt::CheckStateRole && index.column() == PathColumn)
        return Checked(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && cached && index.column() == PathColumn) {
        if (Count(row) == 1)
            return QCoreApplication::translate("ListingModel",
                                               "%1: 1 cached file; each cache entry goes whole")
                .arg(ShownPath(row));
        return QCoreApplication::translate("ListingModel",
                                           "%1: %2 cached files; each cache entry goes whole")
            .arg(ShownPath(row))
            .arg(Count(row));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case PathColumn:
            return ShownPath(row);
        case SizeColumn:
            return ToQString(HumanSize(Bytes(row)));
        case ModifiedColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(Modified(row)),
                                      QLocale::ShortFormat);
        case KindColumn:
            return ToQString(list_.KindInWords(row));
        default:
            return {};
    }
}

bool ListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != PathColumn || role != Qt::CheckStateRole)
        return false;
    if (list_.SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked)) {
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit CheckedChanged();
    }
    return true;
}

void ListingModel::SetChecked(const std::vector<int>& rows, bool checked) {
    int first = rowCount(), last = -1;
    for (int row : rows) {
        if (!list_.SetChecked(row, checked)) continue;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) return;
    emit dataChanged(index(first, PathColumn), index(last, PathColumn), {Qt::CheckStateRole});
    emit CheckedChanged();
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same column for which data gives a check state and setData accepts one.
    if (index.column() == PathColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case PathColumn:
            return QCoreApplication::translate("ListingModel", "Path");
        case SizeColumn:
            return QCoreApplication::translate("ListingModel", "Size");
        case ModifiedColumn:
            return QCoreApplication::translate("ListingModel", "Modified");
        case KindColumn:
            return QCoreApplication::translate("ListingModel", "Kind");
        default:
            return {};
    }
}

ListingView::ListingView(ListingModel& listing, QObject* parent)
    : QAbstractProxyModel(parent), listing_(listing), order_(listing.List()) {
    setSourceModel(&listing);
    // A check changes no row's place: the rows shown are told to draw again.
    connect(&listing, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (order_.ShownCount() > 0)
                    emit dataChanged(index(0, ListingModel::PathColumn),
                                     index(rowCount() - 1, ListingModel::PathColumn), roles);
            });
}

QModelIndex ListingView::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 ||
        column >= ListingModel::ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex ListingView::parent(const QModelIndex& /*child*/) const {
    return {};
}

int ListingView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : order_.ShownCount();
}

int ListingView::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListingModel::ColumnCount;
}

QModelIndex ListingView::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount()) return {};
    return listing_.index(order_.RowAt(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ListingView::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    const int at = order_.PositionOf(sourceIndex.row());
    return at < 0 ? QModelIndex() : createIndex(at, sourceIndex.column());
}

void ListingView::SetFilter(const QString& part) {
    std::string utf8 = part.toStdString();
    if (utf8 == order_.Filter()) return;
    // Beyond ASCII, a path holds the part as Qt compares text ignoring case.
    ReviewOrder::Finder finder = [part](std::string_view shownPath, std::string_view) {
        return ToQString(shownPath).contains(part, Qt::CaseInsensitive);
    };
    // Rows come and go: the view starts afresh.
    beginResetModel();
    order_.SetFilter(utf8, std::move(finder));
    endResetModel();
}

void ListingView::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ListingModel::ColumnCount) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(before.size());
    for (const QModelIndex& index : before) sources.push_back(mapToSource(index));

    order_.Sort(static_cast<ReviewList::Column>(column), order == Qt::DescendingOrder);

    QModelIndexList after;
    after.reserve(sources.size());
    for (const QModelIndex& source : sources) after.push_back(mapFromSource(source));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace sweepkin
