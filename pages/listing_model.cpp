/*
 * Holds the listed entries with a check mark for each, presents them as a table, and puts a
 * filtered, sorted view on top. Each change of a mark goes through Check, which keeps a running
 * count and byte total, so neither is summed anew; its callers setData and SetChecked then send
 * the signals. The view decides by the model's data and row numbers: ShownRows turns its rows back
 * into model rows, the numbering SetChecked expects.
 */
#include "pages/listing_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include "engine/human_size.h"
#include "engine/text.h"
#include "engine/translate.h"
#include "flow/qt_platform.h"

namespace sweepkin {

// None has no word and gives an empty string.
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

// Every entry starts checked, so the totals start with all of them. checked_ takes its size from
// entries_, not from the parameter already moved from, so entries_ must be declared before
// checked_ in the class.
ListingModel::ListingModel(std::vector<ListedEntry> entries, QObject* parent)
    : QAbstractTableModel(parent), entries_(std::move(entries)), checked_(entries_.size(), 1) {
    paths_.reserve(entries_.size());
    for (const ListedEntry& entry : entries_) {
        // Escaped once here, since painting, filtering and sorting ask for the text again and
        // again; the planned entry keeps its own path unescaped.
        paths_.push_back(ToQString(Escaped(entry.planned.path)));
        checkedBytes_ = SaturatingAdd(checkedBytes_, entry.planned.size);
    }
    checkedCount_ = static_cast<std::int64_t>(entries_.size());
}

// A valid parent is a cell, and cells of a table have no children; a count other than zero would
// make it a tree.
int ListingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int ListingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const PlannedEntry& entry = entries_[row].planned;
    if (role == Qt::CheckStateRole && index.column() == PathColumn)
        return checked_[row] != 0 ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the cell's text, so a path cut off by a narrow column can still be read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case PathColumn:
            return paths_[row];
        case SizeColumn:
            return ToQString(HumanSize(entry.size));
        case ModifiedColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(entry.modified),
                                      QLocale::ShortFormat);
        case KindColumn:
            return KindInWords(entries_[row].kind);
        default:
            return {};
    }
}

// Returns whether the mark changed. A row already in the wanted state leaves the totals alone, so
// nothing counts twice: with entries of 10 and 30 bytes, unchecking the second leaves a count of 1
// and 10 bytes, and unchecking it again does nothing.
bool ListingModel::Check(std::size_t row, bool checked) {
    if ((checked_[row] != 0) == checked) return false;
    checked_[row] = checked ? 1 : 0;
    const std::int64_t size = entries_[row].planned.size;
    checkedCount_ += checked ? 1 : -1;
    checkedBytes_ = checked ? SaturatingAdd(checkedBytes_, size) : checkedBytes_ - size;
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
    // A mark that already stood as asked is still a success, only without signals.
    return true;
}

void ListingModel::SetChecked(const std::vector<int>& rows, bool checked) {
    // These starting values mean that no row has changed. For rows 2, 5 and 3 with 5 already as
    // wanted, first ends at 2 and last at 3.
    int first = rowCount(), last = -1;
    for (int row : rows) {
        if (!Check(static_cast<std::size_t>(row), checked)) continue;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) return;
    // One signal spans the whole batch; unchanged rows in between are merely drawn again.
    emit dataChanged(index(first, PathColumn), index(last, PathColumn), {Qt::CheckStateRole});
    emit CheckedChanged();
}

// The entries come in the model's order, whatever the view sorts or hides.
std::vector<PlannedEntry> ListingModel::CheckedEntries() const {
    std::vector<PlannedEntry> entries;
    entries.reserve(static_cast<std::size_t>(checkedCount_));
    for (std::size_t row = 0; row < entries_.size(); ++row)
        if (checked_[row] != 0) entries.push_back(entries_[row].planned);
    return entries;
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
    // Rows come in the order shown, but numbered as in the model.
    for (int row = 0; row < count; ++row) rows.push_back(mapToSource(index(row, 0)).row());
    return rows;
}

// With 5 entries checked and 3 of them shown, the answer is 2.
std::int64_t ListingView::HiddenChecked() const {
    std::int64_t shown = 0;
    for (int row : ShownRows()) shown += listing_.Checked(row) ? 1 : 0;
    return listing_.CheckedCount() - shown;
}

bool ListingView::filterAcceptsRow(int row, const QModelIndex& /*parent*/) const {
    return part_.isEmpty() || listing_.ShownPath(row).contains(part_, Qt::CaseInsensitive);
}

bool ListingView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const ListedEntry& a = listing_.Entry(left.row());
    const ListedEntry& b = listing_.Entry(right.row());
    switch (left.column()) {
        case ListingModel::SizeColumn:
            // Compares the numbers, not the shown text, in which 10 would sort before 9.
            if (a.planned.size != b.planned.size) return a.planned.size < b.planned.size;
            break;
        case ListingModel::ModifiedColumn:
            if (a.planned.modified != b.planned.modified)
                return a.planned.modified < b.planned.modified;
            break;
        case ListingModel::KindColumn:
            // Kinds sort in the order of the enumeration, not by their translated words.
            if (a.kind != b.kind) return a.kind < b.kind;
            break;
        default:
            break;
    }
    // Equal by the column, or the path column itself: by path, so the order is whole.
    return listing_.ShownPath(left.row()) < listing_.ShownPath(right.row());
}

}  // namespace sweepkin
