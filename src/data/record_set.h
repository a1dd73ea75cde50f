#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace velorina {

class Connection;
class ValueSink;
class Statement;

// The two ways record sets are opened: lists are filled with a dynamic cursor and
// batch-optimistic locking, lookups and writes with a static cursor and optimistic locking.
enum class CursorUse { List, Lookup };

// A record set in the shape the screens use: open on an SQL text, walk to end of file,
// read fields by name or position, and write rows (add new, set fields, update, delete).
//
// A set opened for a list reads its rows as the caller moves through them, holding one
// row at a time; a lookup set reads its rows when it opens. Asking a list set for its
// record count or writing through it reads the rest of its rows then. A set opened on a
// table name or on
// "SELECT * FROM table [WHERE ...] [ORDER BY ...]" can also write to that table.
// Values that come from the user are passed in params and bound to the '?' marks.
class RecordSet {
  public:
    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // Throws DbError when connection is null (not open) or the statement fails.
    void open(Connection* connection, const QString& sql, CursorUse use,
              const QVariantList& params = {});
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    CursorUse use() const { return use_; }

    bool eof() const;
    void moveNext();
    int recordCount();

    int fieldCount() const { return static_cast<int>(columns_.size()); }
    QString fieldName(int position) const;
    // The position of a field, found once for reading it on every row by position.
    // Throws DbError when there is no such field.
    int fieldPosition(const QString& name) const { return positionOf(name); }

    // Reading: a NULL (or a missing value) reads as empty text.
    QString text(const QString& name) const;
    QString text(int position) const;
    QVariant value(const QString& name) const;
    QVariant value(int position) const;
    // Hands every field of the current row to sink in order, one call a field, without
    // making a QString or QVariant of any (see ValueSink): whole numbers as qint64, reals
    // as double, texts as UTF-8 bytes, NULL as no bytes. A text's bytes stay valid until
    // the set moves or is written to; a number must be read during the call.
    void readRow(ValueSink& sink) const;

    // The memory the set holds for the rows it read, in bytes.
    size_t bytesHeld() const;

    // Writing.
    void addNew();
    void setField(const QString& name, const QVariant& value);
    void setField(int position, const QVariant& value);
    // Writes the fields set on the current row, or adds the row addNew began. Changing or
    // deleting a row that is no longer stored (another station deleted it) throws DbError
    // with the changed-elsewhere message: a row that was not touched is never a success.
    void update();
    void deleteCurrent();

  private:
    // Values are kept compactly: one 8-byte cell per value in a row-major table, and the
    // bytes of every value (UTF-8 texts, integers, reals) in one buffer, turned into QString
    // only when read. A list of thousands of members then costs no allocation per value.
    struct Cell {
        quint32 offset = 0;  // where the value's bytes start in values_
        quint32 lengthAndType = 0;

        static constexpr int kTypeBits = 3;
        int type() const { return static_cast<int>(lengthAndType & ((1u << kTypeBits) - 1)); }
        int length() const { return static_cast<int>(lengthAndType >> kTypeBits); }
    };
    struct Row {
        qint64 rowId = 0;
        size_t firstCell = 0;
        bool deleted = false;
    };

    int positionOf(const QString& name) const;
    const Row& currentRow() const;
    void requireWritable() const;
    void prepareWrite();
    void materialize();
    void requireStreamRow() const;
    QString streamText(int position) const;
    void requireConnection() const;
    void checkPosition(int position) const;
    void readRow(qint64 rowId, Row& into);
    void keepAddedValues(Row& into);
    void requireNamedRows() const;
    void storeCells(const Statement& statement, int firstColumn, int count);
    void storeCell(int type, const void* bytes, size_t length);
    const Cell& currentCell(int position) const;
    QVariant cellValue(const Cell& cell) const;
    QString cellText(const Cell& cell) const;
    void skipDeleted();

    Connection* connection_ = nullptr;
    CursorUse use_ = CursorUse::Lookup;
    QString table_;           // empty when the set cannot write
    bool namesRows_ = false;  // each row's identity was read: its rows can be changed
    std::vector<QString> columns_;
    QHash<QString, int> positionByName_;  // lower-cased names
    // Names as callers spell them, each with the position positionByName_ gives it, so
    // that a name read on every row is lower-cased only once.
    mutable QHash<QString, int> positionBySpelling_;
    // The names looked up last: a loop reads the same few fields on every row, and
    // comparing a short name is cheaper than hashing it.
    struct RecentName {
        QString name;
        int position = -1;
    };
    mutable std::array<RecentName, 8> recentNames_;
    mutable size_t nextRecent_ = 0;
    std::vector<Row> rows_;
    std::vector<Cell> cells_;
    std::vector<char> values_;
    size_t current_ = 0;
    bool adding_ = false;
    std::map<int, QVariant> pending_;           // position -> value set since the last update
    mutable std::vector<QByteArray> rowTexts_;  // texts readRow gave of values not yet stored

    // A list set while it reads as it moves: the statement, the column the fields start at,
    // whether it stands on a row, and how many rows it has moved past.
    std::unique_ptr<Statement> stream_;
    int streamFirstColumn_ = 0;
    bool streamHasRow_ = false;
    int streamedPast_ = 0;
};

// Text of a value as the screens read it: NULL as "", whole numbers without decimals.
QString valueText(const QVariant& value);

}  // namespace velorina
