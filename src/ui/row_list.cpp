/*
 * Keeps rows of text in a ListRows and shows them through a QTreeView as a flat list. The model
 * brackets each change with Qt's begin/end calls, so views redraw only the rows or columns
 * affected, except setRows, which resets everything. RowList owns its model as a child object. It
 * turns every selection change, whether by the user or by chooseRow, into one rowSelectionChanged
 * signal.
 */
#include "ui/row_list.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace velorina {

// A negative column count becomes 0.
RowListModel::RowListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::max(columns, 0)) {}

// A reset makes every view drop its selection and redraw all rows.
void RowListModel::setRows(const ListRows& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void RowListModel::insertRowAt(int row, const QStringList& cells) {
    // The position is clamped rather than rejected. In a 3-row list, -5 inserts at the top and 99
    // appends at index 3.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()));
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(static_cast<size_t>(row), cells);
    endInsertRows();
}

void RowListModel::removeRowAt(int row) {
    // An out-of-range row is ignored, with no signal.
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(static_cast<size_t>(row));
    endRemoveRows();
}

void RowListModel::replaceRowAt(int row, const QStringList& cells) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    rows_.replace(static_cast<size_t>(row), cells);
    // The signal is skipped for zero columns, since index(row, -1) would be invalid.
    if (columns_ > 0) {
        emit dataChanged(index(row, 0), index(row, columns_ - 1));
    }
}

// With 3 columns and 5 labels, columns 3–4 are inserted. With 5 columns and 3 labels, columns 3–4
// are removed only when columns follow captions. Otherwise they stay, and their headers fall back
// to the base class, which shows the section number.
void RowListModel::setHeaderLabels(const QStringList& labels) {
    const int wanted = static_cast<int>(labels.size());
    if (wanted > columns_) {
        beginInsertColumns(QModelIndex(), columns_, wanted - 1);
        columns_ = wanted;
        headers_ = labels;
        endInsertColumns();
    } else if (wanted < columns_ && columnsFollowCaptions_) {
        beginRemoveColumns(QModelIndex(), wanted, columns_ - 1);
        columns_ = wanted;
        headers_ = labels;
        endRemoveColumns();
    } else {
        headers_ = labels;
    }
    // Every caption may have changed, so all columns are announced.
    if (columns_ > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: no index has child rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    // Only display and edit roles return text; every other role gets an empty value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return rows_.cell(static_cast<size_t>(index.row()), index.column());
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
        return headers_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // No ItemIsEditable flag, so cells cannot be edited in place.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

RowList::RowList(int columns, QWidget* parent)
    : QTreeView(parent), model_(new RowListModel(columns, this)) {
    setModel(model_);
}

int RowList::selectedRow() const {
    const QModelIndex current = currentIndex();
    // Returns -1 when the current row is not selected, for example after a ctrl-click deselects
    // it.
    return current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex())
               ? current.row()
               : -1;
}

void RowList::chooseRow(int row) {
    // -1 or any out-of-range row clears the selection and the current index. The clear is skipped
    // when nothing is chosen, so no needless signal is sent.
    if (row < 0 || row >= model_->rowCount()) {
        if (currentIndex().isValid() || selectionModel()->hasSelection()) {
            selectionModel()->clear();
        }
        return;
    }
    const QModelIndex wanted = model_->index(row, 0);
    // Reselecting the row that is already current and selected changes nothing and emits no
    // signal. The list still scrolls to it.
    if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, QModelIndex())) {
        selectionModel()->setCurrentIndex(
            wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    scrollTo(wanted);
}

void RowList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // The base runs first so the view is updated before listeners react.
    QTreeView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}

}  // namespace velorina
