/*
 * Reads query results into a compact row store and writes single rows back to one table. In open,
 * analyse decides whether the statement reads one whole table. If it does, the table becomes
 * writable, and when the engine names its rows, each row's _rowid_ comes as a hidden first column.
 * A lookup set copies every row into cells_ and values_ at once, while a list set keeps its
 * stepped Statement in stream_ until a count or a write calls materialize. Writes collect in
 * pending_ and go out as INSERT, UPDATE or DELETE keyed by _rowid_.
 */
#include "data/record_set.h"

#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"
#include "data/value_text.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace velorina {
namespace {

struct Target {
    QString table;       // the table the set may write to, or empty
    QString sql;         // the statement to run
    bool named = false;  // the statement also fetches each row's identity, first
};

// Works out whether sql reads one whole table, and if so rewrites it to also fetch the
// row identity the set needs for writing: the table's auto-number key (on the file, the
// engine's row number, which that key is). The rows of a table whose rows the engine
// cannot name can only be added to.
Target analyse(Connection& connection, const QString& sql) {
    // The patterns are compiled once. bareTable accepts a lone table name with optional brackets
    // and semicolon. selectAll accepts only SELECT * FROM one table with at most a trailing WHERE
    // or ORDER BY; joins or column lists leave the set read-only.
    static const QRegularExpression bareTable(
        QStringLiteral(R"(^\s*\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*;?\s*$)"));
    static const QRegularExpression selectAll(
        QStringLiteral(R"(^\s*select\s*\*\s*from\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?)"
                       R"((\s+(where|order\s+by)\b.*)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString table;
    QString rest;
    if (const auto match = bareTable.match(sql); match.hasMatch()) {
        table = match.captured(1);
    } else if (const auto all = selectAll.match(sql); all.hasMatch()) {
        table = all.captured(1);
        rest = all.captured(2);
    } else {
        // Any other statement runs unchanged with an empty table, so every write attempt throws
        // kNotUpdatable.
        return {QString(), sql};
    }
    // Example: "select * from Membros where Ativo = ?" gives table Membros and rest " where Ativo
    // = ?". When the engine names the rows, it runs as SELECT _rowid_, * FROM with the quoted name
    // and the same rest, so column 0 holds the identity and named is true.
    if (!connection.namesRows(table)) {
        return {table, QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) + rest};
    }
    return {table, QStringLiteral("SELECT _rowid_, * FROM ") + quoteIdentifier(table) + rest, true};
}

DbError changedElsewhereError() {
    return DbError(DbError::kChangedElsewhere, changedElsewhereMessage(),
                   DbError::kEngineChangedElsewhere);
}

DbError closedError() {
    return DbError(DbError::kObjectClosed,
                   QStringLiteral("A operação não é permitida quando o objeto está fechado."));
}

}  // namespace

namespace {

// Whole numbers below 1e15 in size print as integers; other reals use 15 significant digits with a
// comma as decimal mark. Example: 12.0 gives "12", 2.5 gives "2,5".
QString realText(double number) {
    if (std::floor(number) == number && std::abs(number) < 1e15) {
        return QString::number(static_cast<qlonglong>(number));
    }
    return QString::number(number, 'g', 15).replace(u'.', u',');
}

}  // namespace

QString valueText(const QVariant& value) {
    if (value.isNull()) {
        return QString();
    }
    if (value.typeId() == QMetaType::Double) {
        return realText(value.toDouble());
    }
    return value.toString();
}

// For the numeric kinds, bytes hold a native qint64 or double, copied out with memcpy since a
// value in a byte buffer need not be aligned. Texts and blobs are read as UTF-8, and NULL or any
// other kind gives empty text.
QString valueText(int kind, const void* bytes, size_t length) {
    switch (kind) {
        case kIntegerValue: {
            qint64 integer = 0;
            std::memcpy(&integer, bytes, sizeof integer);
            return QString::number(integer);
        }
        case kRealValue: {
            double real = 0;
            std::memcpy(&real, bytes, sizeof real);
            return realText(real);
        }
        case kTextValue:
        case kBlobValue:
            return QString::fromUtf8(static_cast<const char*>(bytes),
                                     static_cast<qsizetype>(length));
        default:
            return QString();
    }
}

RecordSet::RecordSet() = default;
RecordSet::~RecordSet() = default;

void RecordSet::open(Connection* connection, const QString& sql, CursorUse use,
                     const QVariantList& params) {
    // Any earlier result is dropped first, so a failed open leaves the set closed rather than half
    // replaced.
    close();
    if (connection == nullptr) {
        throw closedError();
    }
    const Target target = analyse(*connection, sql);
    Statement statement = connection->prepare(target.sql);
    statement.bind(params);
    // With the identity fetched, column 0 is the _rowid_ and is kept out of columns_, so field
    // positions start at statement column 1.
    const int firstColumn = target.named ? 1 : 0;
    const int count = statement.columnCount();
    std::vector<QString> columns;
    for (int i = firstColumn; i < count; ++i) {
        columns.push_back(statement.columnName(i));
    }
    if (use == CursorUse::List) {
        const bool hasRow = statement.step();
        stream_ = std::make_unique<Statement>(std::move(statement));
        streamFirstColumn_ = firstColumn;
        streamHasRow_ = hasRow;
    } else {
        while (statement.step()) {
            Row row;
            // rowId stays 0 when the engine does not name rows; such rows cannot be updated or
            // deleted.
            row.rowId = firstColumn ? statement.columnInt64(0) : 0;
            row.firstCell = cells_.size();
            storeCells(statement, firstColumn, count);
            rows_.push_back(row);
        }
        // Hold what was read, not what the growing buffers reserved.
        rows_.shrink_to_fit();
        cells_.shrink_to_fit();
        values_.shrink_to_fit();
    }
    connection_ = connection;
    use_ = use;
    table_ = target.table;
    namesRows_ = target.named;
    columns_ = std::move(columns);
    positionByName_.clear();
    // Filled from the last column back because insert replaces. With two columns that lower-case
    // alike, such as Nome at 0 and NOME at 3, the name maps to 0, the first.
    for (int i = static_cast<int>(columns_.size()) - 1; i >= 0; --i) {
        positionByName_.insert(columns_[i].toLower(), i);
    }
    positionBySpelling_.clear();
    recentNames_ = {};
    for (const QString& column : columns_) {
        positionBySpelling_.insert(column, positionByName_.value(column.toLower()));
    }
    current_ = 0;
}

void RecordSet::close() {
    stream_.reset();
    streamHasRow_ = false;
    streamedPast_ = 0;
    connection_ = nullptr;
    table_.clear();
    namesRows_ = false;
    columns_.clear();
    positionByName_.clear();
    positionBySpelling_.clear();
    recentNames_ = {};
    // The shared set lives as long as the store: give the rows' memory back, not only
    // empty them, so one long list does not stay held after its unit of work.
    rows_ = {};
    cells_ = {};
    values_ = {};
    current_ = 0;
    adding_ = false;
    pending_.clear();
}

size_t RecordSet::bytesHeld() const {
    return rows_.capacity() * sizeof(Row) + cells_.capacity() * sizeof(Cell) + values_.capacity();
}

void RecordSet::requireConnection() const {
    if (connection_ == nullptr) {
        throw closedError();
    }
}

bool RecordSet::eof() const {
    requireConnection();
    if (stream_) {
        return !streamHasRow_;
    }
    return current_ >= rows_.size();
}

void RecordSet::moveNext() {
    requireConnection();
    if (stream_) {
        requireStreamRow();
        // streamedPast_ keeps the count of rows already left behind, which materialize no longer
        // holds but recordCount still has to count.
        ++streamedPast_;
        streamHasRow_ = stream_->step();
        return;
    }
    // Moving off a row writes its pending fields, or the row addNew began, as update does; a
    // failure there stops the move.
    if (!pending_.empty() || adding_) {
        update();
    }
    if (current_ >= rows_.size()) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("BOF ou EOF é True, ou o registro atual foi excluído."));
    }
    ++current_;
    // Rows deleted through this set stay in rows_ so firstCell indexes stay valid; moving on skips
    // them.
    skipDeleted();
}

void RecordSet::skipDeleted() {
    while (current_ < rows_.size() && rows_[current_].deleted) {
        ++current_;
    }
}

int RecordSet::recordCount() {
    requireConnection();
    if (stream_) {
        materialize();
    }
    // Example: a list set that moved past 3 rows and then materialized 5 counts 3 + 5 = 8, less
    // any rows deleted since.
    int count = streamedPast_;
    for (const Row& row : rows_) {
        count += row.deleted ? 0 : 1;
    }
    return count;
}

void RecordSet::checkPosition(int position) const {
    if (position < 0 || position >= fieldCount()) {
        throw DbError(DbError::kFieldNotFound,
                      QStringLiteral("O item não pode ser encontrado na coleção."));
    }
}

QString RecordSet::fieldName(int position) const {
    checkPosition(position);
    return columns_[static_cast<size_t>(position)];
}

int RecordSet::positionOf(const QString& name) const {
    // A scan of at most eight names compared by exact spelling. An unused slot has position -1 and
    // is passed over.
    for (const RecentName& recent : recentNames_) {
        if (recent.position >= 0 && recent.name == name) {
            return recent.position;
        }
    }
    if (const auto spelled = positionBySpelling_.constFind(name);
        spelled != positionBySpelling_.cend()) {
        recentNames_[nextRecent_] = {name, spelled.value()};
        nextRecent_ = (nextRecent_ + 1) % recentNames_.size();
        return spelled.value();
    }
    const auto found = positionByName_.constFind(name.toLower());
    if (found == positionByName_.cend()) {
        throw DbError(DbError::kFieldNotFound,
                      QStringLiteral("O item não pode ser encontrado na coleção: ") + name);
    }
    // The spelling is remembered so its next lookup skips toLower; only then does it enter the
    // recent slots.
    positionBySpelling_.insert(name, found.value());
    return found.value();
}

const RecordSet::Row& RecordSet::currentRow() const {
    requireConnection();
    if (current_ >= rows_.size() || rows_[current_].deleted) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("BOF ou EOF é True, ou o registro atual foi excluído."));
    }
    return rows_[current_];
}

const RecordSet::Cell& RecordSet::currentCell(int position) const {
    return cells_[currentRow().firstCell + static_cast<size_t>(position)];
}

QVariant RecordSet::value(int position) const {
    checkPosition(position);
    if (stream_) {
        requireStreamRow();
        return stream_->value(position + streamFirstColumn_);
    }
    // A value set since the last update reads back before it is written; while adding, a field not
    // set reads as NULL.
    if (!pending_.empty()) {
        const auto pending = pending_.find(position);
        if (pending != pending_.end()) {
            return pending->second;
        }
    }
    if (adding_) {
        return {};
    }
    return cellValue(currentCell(position));
}

QVariant RecordSet::value(const QString& name) const {
    return value(positionOf(name));
}

QString RecordSet::text(int position) const {
    checkPosition(position);
    if (stream_) {
        requireStreamRow();
        return streamText(position);
    }
    // A row being written goes through value, so pending values, and NULLs for unset added fields,
    // show as text.
    if (!pending_.empty() || adding_) {
        return valueText(value(position));
    }
    return cellText(currentCell(position));
}

void RecordSet::readRow(ValueSink& sink) const {
    if (stream_) {
        requireStreamRow();
        stream_->readValues(streamFirstColumn_, streamFirstColumn_ + fieldCount(), sink);
        return;
    }
    // Stored row: the bytes are handed over where they lie in values_, with no copy.
    if (pending_.empty() && !adding_) {
        const Row& row = currentRow();
        for (int position = 0; position < fieldCount(); ++position) {
            const Cell& cell = cells_[row.firstCell + static_cast<size_t>(position)];
            sink.take(cell.type(), values_.data() + cell.offset,
                      static_cast<size_t>(cell.length()));
        }
        return;
    }
    // A row being written: its values as the fields read them.
    rowTexts_.clear();
    rowTexts_.reserve(columns_.size());
    for (int position = 0; position < fieldCount(); ++position) {
        const QVariant value = this->value(position);
        if (value.isNull()) {
            sink.take(kNullValue, nullptr, 0);
            continue;
        }
        rowTexts_.push_back(valueText(value).toUtf8());
        sink.take(kTextValue, rowTexts_.back().constData(),
                  static_cast<size_t>(rowTexts_.back().size()));
    }
}

QString RecordSet::text(const QString& name) const {
    return text(positionOf(name));
}

void RecordSet::requireStreamRow() const {
    if (!streamHasRow_) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("BOF ou EOF é True, ou o registro atual foi excluído."));
    }
}

// The same text cellText gives for the value, read from the row the statement stands on.
QString RecordSet::streamText(int position) const {
    const int column = position + streamFirstColumn_;
    // Mirrors cellText case by case so a list set and a lookup set show the same text; BLOB values
    // fall into the text branch.
    switch (stream_->columnType(column)) {
        case kIntegerValue:
            return QString::number(stream_->columnInt64(column));
        case kRealValue:
            return realText(stream_->columnDouble(column));
        case kNullValue:
            return QString();
        default: {
            const QByteArrayView text = stream_->columnText(column);
            return QString::fromUtf8(text.data(), text.size());
        }
    }
}

// Reads the row a list set stands on and every row after it, so that the set can count
// and write as a lookup set does.
void RecordSet::materialize() {
    // stream_ is moved out first, so from here on eof and the readers use rows_, even if reading
    // throws.
    const std::unique_ptr<Statement> statement = std::move(stream_);
    const int count = statement->columnCount();
    for (bool hasRow = streamHasRow_; hasRow; hasRow = statement->step()) {
        Row row;
        row.rowId = streamFirstColumn_ ? statement->columnInt64(0) : 0;
        row.firstCell = cells_.size();
        storeCells(*statement, streamFirstColumn_, count);
        rows_.push_back(row);
    }
    streamHasRow_ = false;
    // current_ 0 is the row the list set stood on, since rows passed earlier were not kept.
    current_ = 0;
}

void RecordSet::prepareWrite() {
    requireWritable();
    if (stream_) {
        materialize();
    }
}

void RecordSet::requireWritable() const {
    requireConnection();
    if (table_.isEmpty()) {
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("O conjunto de registros não permite atualização."));
    }
}

void RecordSet::addNew() {
    prepareWrite();
    // Starting a new row first writes whatever is pending, so two addNew calls in a row insert the
    // first row.
    if (!pending_.empty() || adding_) {
        update();
    }
    adding_ = true;
}

void RecordSet::setField(int position, const QVariant& value) {
    prepareWrite();
    checkPosition(position);
    if (!adding_) {
        // Called only for its check: changing an existing row needs a current one.
        currentRow();
    }
    pending_[position] = value;
}

void RecordSet::setField(const QString& name, const QVariant& value) {
    setField(positionOf(name), value);
}

void RecordSet::readRow(qint64 rowId, Row& into) {
    Statement statement =
        connection_->prepare(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
                             QStringLiteral(" WHERE _rowid_ = ?"));
    statement.bind({rowId});
    into.rowId = rowId;
    into.firstCell = cells_.size();
    if (statement.step()) {
        // Reads no more columns than the set has, so a column added to the table since open does
        // not shift the next row's cells.
        storeCells(statement, 0, std::min(statement.columnCount(), fieldCount()));
    }
    // resize pads with zeroed cells whose type 0 is no engine type, which cellValue reads as NULL.
    // A row no longer found then reads as all NULL.
    cells_.resize(into.firstCell + columns_.size());  // cells of no value read as NULL
}

void RecordSet::storeCells(const Statement& statement, int firstColumn, int count) {
    // The values go straight into the set's buffer, one call per value.
    class Into final : public ValueSink {
      public:
        explicit Into(RecordSet& set) : set_(set) {}
        void take(int kind, const void* bytes, size_t length) override {
            set_.storeCell(kind, bytes, length);
        }

      private:
        RecordSet& set_;
    } into(*this);
    // The second argument is the end column, not a count: open passes the statement's column count
    // with firstColumn 1 to skip the identity.
    statement.readValues(firstColumn, count, into);
}

void RecordSet::storeCell(int type, const void* bytes, size_t length) {
    // kTypeBits leaves 29 bits for the length, so one value may hold up to 2^29 - 1 bytes, and
    // every offset must fit 32 bits across the whole buffer.
    constexpr size_t kLongestValue = (size_t{1} << (32 - Cell::kTypeBits)) - 1;
    const size_t offset = values_.size();
    if (length > kLongestValue || offset + length > std::numeric_limits<quint32>::max()) {
        throw DbError(SQLITE_TOOBIG,
                      QStringLiteral("Os registros lidos excedem o tamanho que a consulta "
                                     "pode guardar."));
    }
    Cell cell;
    cell.offset = static_cast<quint32>(offset);
    // Example: a 5-byte text of type 3 (SQLITE_TEXT) packs as 5 << 3 | 3 = 43.
    cell.lengthAndType =
        static_cast<quint32>(length << Cell::kTypeBits) | static_cast<quint32>(type);
    const auto* first = static_cast<const char*>(bytes);
    values_.insert(values_.end(), first, first + length);
    cells_.push_back(cell);
}

QVariant RecordSet::cellValue(const Cell& cell) const {
    const char* bytes = values_.data() + cell.offset;
    switch (cell.type()) {
        case SQLITE_INTEGER: {
            qint64 integer = 0;
            std::memcpy(&integer, bytes, sizeof integer);
            return QVariant(static_cast<qlonglong>(integer));
        }
        case SQLITE_FLOAT: {
            double real = 0;
            std::memcpy(&real, bytes, sizeof real);
            return QVariant(real);
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return QVariant(QString::fromUtf8(bytes, cell.length()));
        default:
            return {};
    }
}

// The same text valueText(cellValue(cell)) gives, without the QVariant between.
QString RecordSet::cellText(const Cell& cell) const {
    return valueText(cell.type(), values_.data() + cell.offset, static_cast<size_t>(cell.length()));
}

void RecordSet::update() {
    prepareWrite();
    if (adding_) {
        QStringList names;
        QStringList marks;
        QVariantList params;
        // std::map walks positions in ascending order, so column names and bound values line up.
        for (const auto& [position, value] : pending_) {
            names << quoteIdentifier(columns_[static_cast<size_t>(position)]);
            marks << QStringLiteral("?");
            params << value;
        }
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table_), names.join(u','), marks.join(u','));
        connection_->execute(sql, params);
        Row row;
        if (namesRows_) {
            // Re-reading by the new row identity picks up what the engine filled in, such as the
            // auto-number key and column defaults.
            readRow(connection_->lastInsertRowId(), row);
        } else {
            // Without a row identity the stored row cannot be found again, so the set keeps the
            // values as they were set.
            keepAddedValues(row);
        }
        adding_ = false;
        pending_.clear();
        // The added row goes at the end of rows_ whatever the query's ORDER BY, and becomes the
        // current row.
        rows_.push_back(std::move(row));
        current_ = rows_.size() - 1;
        return;
    }
    if (pending_.empty()) {
        return;
    }
    // An existing row can be changed only by its _rowid_; a set that did not read identities can
    // only add.
    requireNamedRows();
    const Row& row = currentRow();
    QStringList assignments;
    QVariantList params;
    for (const auto& [position, value] : pending_) {
        assignments << quoteIdentifier(columns_[static_cast<size_t>(position)]) +
                           QStringLiteral(" = ?");
        params << value;
    }
    params << row.rowId;
    connection_->execute(QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                             .arg(quoteIdentifier(table_), assignments.join(u',')),
                         params);
    if (connection_->changedRows() == 0) {
        // Another station removed the row since this set read it: nothing was written.
        throw changedElsewhereError();
    }
    // pending_ is cleared only after the row was written, so on a changed-elsewhere throw the
    // values stay pending.
    pending_.clear();
    // The row is read back into its own slot so the set shows what the table now holds.
    readRow(row.rowId, rows_[current_]);
}

// The row an INSERT added to a table whose rows cannot be named: its values as they were set.
void RecordSet::keepAddedValues(Row& into) {
    into.rowId = 0;
    into.firstCell = cells_.size();
    for (int position = 0; position < fieldCount(); ++position) {
        const auto found = pending_.find(position);
        const QVariant value = found == pending_.end() ? QVariant() : found->second;
        if (value.isNull()) {
            storeCell(kNullValue, nullptr, 0);
        } else if (value.typeId() == QMetaType::Double) {
            const double real = value.toDouble();
            storeCell(kRealValue, &real, sizeof real);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            const qint64 integer = value.toLongLong();
            storeCell(kIntegerValue, &integer, sizeof integer);
        } else {
            const QByteArray text = value.toString().toUtf8();
            storeCell(kTextValue, text.constData(), static_cast<size_t>(text.size()));
        }
    }
}

void RecordSet::requireNamedRows() const {
    if (!namesRows_) {
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("O conjunto de registros não permite atualização."));
    }
}

void RecordSet::deleteCurrent() {
    prepareWrite();
    // Deleting a row still being added just drops it; nothing reaches the table.
    if (adding_) {
        adding_ = false;
        pending_.clear();
        return;
    }
    requireNamedRows();
    const Row& row = currentRow();
    connection_->execute(
        QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(table_)),
        {row.rowId});
    if (connection_->changedRows() == 0) {
        // Another station removed the row since this set read it: nothing was deleted here,
        // and the caller must not report that it was.
        throw changedElsewhereError();
    }
    pending_.clear();
    // The row is marked, not erased, so current_ stays on it, and reading it throws until moveNext
    // skips it.
    rows_[current_].deleted = true;
}

}  // namespace velorina
