#include "pages/listing_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <string>

#include "engine/human_size.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/qt_platform.h"

namespace sweepkin {

QString KindInWords(FileKind kind) {
    // The recap's words for the kinds, already in the user's language.
    switch (kind) {
        case FileKind::Temporary:
            return ToQString(Translated("Recap", "temporary"));
        case FileKind::Unneeded:
            return ToQString(Translated("Recap", "unneeded"));
        case FileKind::Installation:
            return ToQString(Translated("Recap", "installation"));
        case FileKind::None:
            break;
    }
    return {};
}

ListingModel::ListingModel(std::vector<ListedEntry> entries, QObject* parent)
    : QAbstractTableModel(parent) {
    // The main pass's entries one row each, in the listing's order; then each cache
    // location's files, in the order of their first line and the listing's within.
    std::vector<std::vector<ListedEntry>> locations;
    std::vector<std::string> locationPaths;
    entries_.reserve(entries.size());
    for (ListedEntry& entry : entries) {
        const std::string& location = entry.planned.cacheLocation;
        if (location.empty()) {
            entries_.push_back(std::move(entry));
            continue;
        }
        auto found = std::find(locationPaths.begin(), locationPaths.end(), location);
        if (found == locationPaths.end()) {
            locationPaths.push_back(location);
            locations.emplace_back();
            found = locationPaths.end() - 1;
        }
        locations[static_cast<std::size_t>(found - locationPaths.begin())].push_back(
            std::move(entry));
    }
    rows_.reserve(entries_.size() + locations.size());
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        const PlannedEntry& planned = entries_[at].planned;
        rows_.push_back({ToQString(Escaped(planned.path)), at, 1, planned.size, planned.modified,
                         entries_[at].kind, false, true});
    }
    for (std::size_t group = 0; group < locations.size(); ++group) {
        ListRow row{ToQString(Escaped(locationPaths[group])),
                    entries_.size(),
                    locations[group].size(),
                    0,
                    0,
                    FileKind::None,
                    true,
                    true};
        for (ListedEntry& entry : locations[group]) {
            row.bytes = SaturatingAdd(row.bytes, entry.planned.size);
            row.modified = std::max(row.modified, entry.planned.modified);
            entries_.push_back(std::move(entry));
        }
        rows_.push_back(std::move(row));
    }
    for (const ListRow& row : rows_) checkedBytes_ = SaturatingAdd(checkedBytes_, row.bytes);
    checkedCount_ = static_cast<std::int64_t>(entries_.size());
}

int ListingModel::KindOrder(int row) const {
    const ListRow& shown = Row(row);
    return shown.cached ? static_cast<int>(FileKind::Installation) + 1
                        : static_cast<int>(shown.kind);
}

int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ListRow& row = Row(index.row());
    if (role == Qt::CheckStateRole && index.column() == PathColumn)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && row.cached && index.column() == PathColumn) {
        if (row.count == 1)
            return QCoreApplication::translate("ListingModel",
                                               "%1: 1 cached file; each cache entry goes whole")
                .arg(row.path);
        return QCoreApplication::translate("ListingModel",
                                           "%1: %2 cached files; each cache entry goes whole")
            .arg(row.path)
            .arg(row.count);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case PathColumn:
            return row.path;
        case SizeColumn:
            return ToQString(HumanSize(row.bytes));
        case ModifiedColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(row.modified),
                                      QLocale::ShortFormat);
        case KindColumn:
            return row.cached ? QCoreApplication::translate("ListingModel", "cached")
                              : KindInWords(row.kind);
        default:
            return {};
    }
}

bool ListingModel::Check(std::size_t row, bool checked) {
    ListRow& changed = rows_[row];
    if (changed.checked == checked) return false;
    changed.checked = checked;
    const auto count = static_cast<std::int64_t>(changed.count);
    checkedCount_ += checked ? count : -count;
    checkedBytes_ =
        checked ? SaturatingAdd(checkedBytes_, changed.bytes) : checkedBytes_ - changed.bytes;
    return true;
}

bool ListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != PathColumn || role != Qt::CheckStateRole)
        return false;
    if (Check(static_cast<std::size_t>(index.row()),
              value.value<Qt::CheckState>() == Qt::Checked)) {
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit CheckedChanged();
    }
    return true;
}

void ListingModel::SetChecked(const std::vector<int>& rows, bool checked) {
    int first = rowCount(), last = -1;
    for (int row : rows) {
        if (!Check(static_cast<std::size_t>(row), checked)) continue;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) return;
    emit dataChanged(index(first, PathColumn), index(last, PathColumn), {Qt::CheckStateRole});
    emit CheckedChanged();
}

std::vector<PlannedEntry> ListingModel::CheckedEntries() const {
    std::vector<PlannedEntry> entries;
    entries.reserve(static_cast<std::size_t>(checkedCount_));
    for (const ListRow& row : rows_)
        if (row.checked)
            for (std::size_t at = row.first; at < row.first + row.count; ++at)
                entries.push_back(entries_[at].planned);
    return entries;
}

Qt::ItemFlags ListingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
    : QSortFilterProxyModel(parent), listing_(listing) {
    setSourceModel(&listing);
}

void ListingView::SetFilter(const QString& part) {
    if (part == part_) return;
    part_ = part;
    invalidateFilter();
}

std::vector<int> ListingView::ShownRows() const {
    std::vector<int> rows;
    const int count = rowCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) rows.push_back(mapToSource(index(row, 0)).row());
    return rows;
}

std::int64_t ListingView::HiddenChecked() const {
    std::int64_t shown = 0;
    for (int row : ShownRows()) shown += listing_.Checked(row) ? listing_.Count(row) : 0;
    return listing_.CheckedCount() - shown;
}

bool ListingView::filterAcceptsRow(int row, const QModelIndex& /*parent*/) const {
    return part_.isEmpty() || listing_.ShownPath(row).contains(part_, Qt::CaseInsensitive);
}

bool ListingView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int a = left.row();
    const int b = right.row();
    switch (left.column()) {
        case ListingModel::SizeColumn:
            if (listing_.Bytes(a) != listing_.Bytes(b))
                return listing_.Bytes(a) < listing_.Bytes(b);
            break;
        case ListingModel::ModifiedColumn:
            if (listing_.Modified(a) != listing_.Modified(b))
                return listing_.Modified(a) < listing_.Modified(b);
            break;
        case ListingModel::KindColumn:
            if (listing_.KindOrder(a) != listing_.KindOrder(b))
                return listing_.KindOrder(a) < listing_.KindOrder(b);
            break;
        default:
            break;
    }
    // Equal by the column, or the path column itself: by path, so the order is whole.
    return listing_.ShownPath(a) < listing_.ShownPath(b);
}

}  // namespace sweepkin
