#pragma once

#include "app/list_rows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

#include <vector>

namespace velorina {

// The rows of a list as columns of text. Rows are held as the form holds them: copying
// them shares their texts, so filling a list of 100,000 rows copies no cell, and a cell
// becomes a string only when the view draws it.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    RowListModel(int columns, QObject* parent);

    void setRows(const ListRows& rows);
    // One row put in, taken out or replaced; the view keeps the rest as drawn.
    void insertRowAt(int row, const QStringList& cells);
    void removeRowAt(int row);
    void replaceRowAt(int row, const QStringList& cells);
    // Columns grow to hold every caption; a column without one is captioned by its number.
    // A list whose columns follow its captions has exactly one column per caption.
    void setHeaderLabels(const QStringList& labels);
    void setColumnsFollowCaptions(bool follow) { columnsFollowCaptions_ = follow; }
    const QStringList& headerLabels() const { return headers_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    int columns_;
    bool columnsFollowCaptions_ = false;
    QStringList headers_;
    ListRows rows_;
};

// A flat list of rows with column headers, one row chosen at a time.
class RowList : public QTreeView {
    Q_OBJECT
  public:
    RowList(int columns, QWidget* parent);

    RowListModel& rows() { return *model_; }
    void setHeaderLabels(const QStringList& labels) { model_->setHeaderLabels(labels); }

    // The current row when it is selected, or -1.
    int selectedRow() const;
    // Makes the row current and selected and scrolls to it; -1 leaves no row chosen.
    void chooseRow(int row);

  signals:
    // The selected rows changed, by the user or by the program.
    void rowSelectionChanged();

  protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    RowListModel* model_;
};

}  // namespace velorina
