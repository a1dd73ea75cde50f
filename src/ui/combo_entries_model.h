#pragma once

#include "app/combo_entries.h"

#include <QAbstractListModel>

#include <memory>

namespace velorina {

// A combo box's model over entries made when shown: the box asks only for the entries it
// draws.
class ComboEntriesModel final : public QAbstractListModel {
    Q_OBJECT

  public:
    using QAbstractListModel::QAbstractListModel;

    const ComboEntries* entries() const { return entries_.get(); }
    void setEntries(std::shared_ptr<const ComboEntries> entries);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const ComboEntries> entries_;
};

}  // namespace velorina
