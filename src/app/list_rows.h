#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace velorina {

// The rows of a list (each a list of cell texts), held compactly: the texts of every row
// in one byte buffer, one byte a character when a row's texts are all Latin-1 (as a
// Portuguese register's are) and two otherwise, with one offset a cell. A cell becomes a
// QString only when it is read, so a list of 100,000 members costs no allocation per cell.
//
// Copies share the buffer, which is only ever appended to: a copy that puts in or
// replaces a row adds its texts at the end, where the other copies never look, and each
// copy keeps its own order of rows. Taking out or replacing a row leaves its old texts in
// place; a copy moves to a buffer of its own rows alone once most of the shared one is
// not its own.
class ListRows {
  public:
    ListRows() = default;
    ListRows(const std::vector<QStringList>& rows);  // NOLINT: a list of rows converts freely

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // One row's texts; at() throws std::out_of_range past the end, as a vector does.
    QStringList at(size_t row) const;
    QStringList operator[](size_t row) const { return rowAt(row); }
    QStringList front() const { return rowAt(0); }
    QStringList back() const { return rowAt(rows_.size() - 1); }
    // How many cells a row has.
    qsizetype cellCount(size_t row) const;
    // One cell's text: an empty text past the row's last cell, as QStringList::value gives.
    QString cell(size_t row, qsizetype column) const;
    // Puts a cell's text into into, reusing its room: a loop that reads many cells through
    // one string makes no allocation for each.
    void cellInto(size_t row, qsizetype column, QString& into) const;
    // Whether a cell holds text, compared without making a QString of the cell.
    bool cellEquals(size_t row, qsizetype column, QStringView text) const;
    // A cell's text read as a whole number (digits, an optional leading minus), without
    // making a QString of it; none when the cell holds anything else.
    std::optional<qint64> cellNumber(size_t row, qsizetype column) const;
    // A hash of a cell's text, the same for equal texts however their rows hold them.
    size_t cellHash(size_t row, qsizetype column) const;
    // Whether two rows hold the same text in a column.
    bool cellsEqual(size_t row, size_t otherRow, qsizetype column) const;

    void clear();
    void reserve(size_t rows) { rows_.reserve(rows); }
    // Gives back the room kept for rows yet to come.
    void squeeze();
    void push_back(const QStringList& cells);
    void insert(size_t at, const QStringList& cells);
    void erase(size_t at);
    void replace(size_t at, const QStringList& cells);
    // Builds a row at the end cell by cell, without a QStringList: startRow, then one
    // appendCell or appendUtf8Cell a cell, then finishRow. A null cell reads back as a
    // null QString.
    void startRow();
    void appendCell(QStringView text, bool isNull = false);
    void appendUtf8Cell(QByteArrayView utf8, bool isNull = false);
    void finishRow();
    // Puts the rows in the given order: order[i] is the index of the row that goes to i.
    void reorder(const std::vector<size_t>& order);

    std::vector<QStringList> toVector() const;
    operator std::vector<QStringList>() const { return toVector(); }  // NOLINT

    bool operator==(const ListRows& other) const;

    // Reads rows in order; each row is made as it is read.
    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = QStringList;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QStringList;

        const_iterator(const ListRows* rows, size_t row) : rows_(rows), row_(row) {}
        QStringList operator*() const { return rows_->rowAt(row_); }
        const_iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return row_ == other.row_; }
        bool operator!=(const const_iterator& other) const { return row_ != other.row_; }

      private:
        const ListRows* rows_;
        size_t row_;
    };
    using iterator = const_iterator;
    using value_type = QStringList;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rows_.size()}; }

  private:
    // Texts and cell ends; the high bit of an end marks a null cell.
    struct Store;
    struct Row {
        quint32 start = 0;     // where the row's first text starts in bytes
        quint32 firstEnd = 0;  // where its cells' ends start in ends
        quint32 cells = 0;     // how many cells it has
        bool wide = false;     // two bytes a character
    };

    QStringList rowAt(size_t row) const;
    Row store(const QStringList& cells);
    void ensureStore();
    void compactIfWasteful();
    void widenBuildingRow();
    Row builtRow();  // the row startRow began, its cells counted
    void appendWide(QStringView text, bool isNull);
    size_t rowBytes(const Row& row) const;
    QString cellText(const Row& row, quint32 column) const;
    // Where a cell's text lies in the buffer, and how many characters it has.
    struct CellSpan {
        const char* bytes = nullptr;
        qsizetype length = 0;
        bool wide = false;
        char16_t at(qsizetype i) const;
    };
    CellSpan cellSpan(size_t row, qsizetype column) const;

    std::shared_ptr<Store> store_;
    std::vector<Row> rows_;
    size_t usedBytes_ = 0;  // of the buffer, by this copy's rows
    Row building_;          // the row startRow began, until finishRow
};

}  // namespace velorina
