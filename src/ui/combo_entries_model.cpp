/*
 * Serves a combo box from a shared ComboEntries, answering only display and edit text, row by row.
 */
#include "ui/combo_entries_model.h"

namespace velorina {

void ComboEntriesModel::setEntries(std::shared_ptr<const ComboEntries> entries) {
    // The reset around the swap makes views drop their old rows. A null pointer gives zero rows
    // and empty data.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int ComboEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !entries_ ? 0 : static_cast<int>(entries_->size());
}

QVariant ComboEntriesModel::data(const QModelIndex& index, int role) const {
    if (!entries_ || !index.isValid() || index.row() >= entries_->size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return entries_->text(index.row());
}

}  // namespace velorina
