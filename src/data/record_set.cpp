#include "data/record_set.h"

#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <cmath>

namespace velorina {
namespace {

struct Target {
    QString table;  // the table the set may write to, or empty
    QString sql;    // the statement to run
};

// Works out whether sql reads one whole table, and if so rewrites it to also fetch the
// row identity the set needs for writing.
Target analyse(const QString& sql) {
    static const QRegularExpression bareTable(
        QStringLiteral(R"(^\s*\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*;?\s*$)"));
    static const QRegularExpression selectAll(
        QStringLiteral(R"(^\s*select\s*\*\s*from\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?)"
                       R"((\s+(where|order\s+by)\b.*)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto match = bareTable.match(sql); match.hasMatch()) {
        const QString table = match.captured(1);
        return {table, QStringLiteral("SELECT _rowid_, * FROM ") + quoteIdentifier(table)};
    }
    if (const auto match = selectAll.match(sql); match.hasMatch()) {
        const QString table = match.captured(1);
        return {table, QStringLiteral("SELECT _rowid_, * FROM ") + quoteIdentifier(table) +
                           match.captured(2)};
    }
    return {QString(), sql};
}

DbError closedError() {
    return DbError(DbError::kObjectClosed,
                   QStringLiteral("A operação não é permitida quando o objeto está fechado."));
}

}  // namespace

QString valueText(const QVariant& value) {
    if (value.isNull()) {
        return QString();
    }
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::abs(number) < 1e15) {
            return QString::number(static_cast<qlonglong>(number));
        }
        return QString::number(number, 'g', 15).replace(u'.', u',');
    }
    return value.toString();
}

void RecordSet::open(SqliteConnection* connection, const QString& sql, CursorUse use,
                     const QVariantList& params) {
    close();
    if (connection == nullptr) {
        throw closedError();
    }
    const Target target = analyse(sql);
    SqliteStatement statement = connection->prepare(target.sql);
    statement.bind(params);
    const int firstColumn = target.table.isEmpty() ? 0 : 1;
    const int count = statement.columnCount();
    std::vector<QString> columns;
    for (int i = firstColumn; i < count; ++i) {
        columns.push_back(statement.columnName(i));
    }
    while (statement.step()) {
        Row row;
        row.rowId = firstColumn ? statement.columnInt64(0) : 0;
        row.firstCell = cells_.size();
        storeCells(statement, firstColumn, count);
        rows_.push_back(row);
    }
    connection_ = connection;
    use_ = use;
    table_ = target.table;
    columns_ = std::move(columns);
    positionByName_.clear();
    for (int i = static_cast<int>(columns_.size()) - 1; i >= 0; --i) {
        positionByName_.insert(columns_[i].toLower(), i);
    }
    current_ = 0;
}

void RecordSet::close() {
    connection_ = nullptr;
    table_.clear();
    columns_.clear();
    positionByName_.clear();
    rows_.clear();
    cells_.clear();
    texts_.clear();
    current_ = 0;
    adding_ = false;
    pending_.clear();
}

void RecordSet::requireConnection() const {
    if (connection_ == nullptr) {
        throw closedError();
    }
}

bool RecordSet::eof() const {
    requireConnection();
    return current_ >= rows_.size();
}

void RecordSet::moveNext() {
    requireConnection();
    if (!pending_.empty() || adding_) {
        update();
    }
    if (current_ >= rows_.size()) {
        throw DbError(DbError::kNoCurrentRecord,
                      QStringLiteral("BOF ou EOF é True, ou o registro atual foi excluído."));
    }
    ++current_;
    skipDeleted();
}

void RecordSet::skipDeleted() {
    while (current_ < rows_.size() && rows_[current_].deleted) {
        ++current_;
    }
}

int RecordSet::recordCount() const {
    requireConnection();
    int count = 0;
    for (const Row& row : rows_) {
        count += row.deleted ? 0 : 1;
    }
    return count;
}

QString RecordSet::fieldName(int position) const {
    if (position < 0 || position >= fieldCount()) {
        throw DbError(DbError::kFieldNotFound,
                      QStringLiteral("O item não pode ser encontrado na coleção."));
    }
    return columns_[static_cast<size_t>(position)];
}

int RecordSet::positionOf(const QString& name) const {
    const auto found = positionByName_.constFind(name.toLower());
    if (found == positionByName_.cend()) {
        throw DbError(DbError::kFieldNotFound,
                      QStringLiteral("O item não pode ser encontrado na coleção: ") + name);
    }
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

QVariant RecordSet::value(int position) const {
    fieldName(position);  // checks the position
    const auto pending = pending_.find(position);
    if (pending != pending_.end()) {
        return pending->second;
    }
    if (adding_) {
        return {};
    }
    return cellValue(cells_[currentRow().firstCell + static_cast<size_t>(position)]);
}

QVariant RecordSet::value(const QString& name) const {
    return value(positionOf(name));
}
QString RecordSet::text(int position) const {
    return valueText(value(position));
}
QString RecordSet::text(const QString& name) const {
    return valueText(value(name));
}

void RecordSet::requireWritable() const {
    requireConnection();
    if (table_.isEmpty()) {
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("O conjunto de registros não permite atualização."));
    }
}

void RecordSet::addNew() {
    requireWritable();
    if (!pending_.empty() || adding_) {
        update();
    }
    adding_ = true;
}

void RecordSet::setField(int position, const QVariant& value) {
    requireWritable();
    fieldName(position);
    if (!adding_) {
        currentRow();
    }
    pending_[position] = value;
}

void RecordSet::setField(const QString& name, const QVariant& value) {
    setField(positionOf(name), value);
}

void RecordSet::readRow(qint64 rowId, Row& into) {
    SqliteStatement statement =
        connection_->prepare(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table_) +
                             QStringLiteral(" WHERE _rowid_ = ?"));
    statement.bind({rowId});
    into.rowId = rowId;
    into.firstCell = cells_.size();
    if (statement.step()) {
        storeCells(statement, 0, std::min(statement.columnCount(), fieldCount()));
    }
    cells_.resize(into.firstCell + columns_.size());
}

void RecordSet::storeCells(const SqliteStatement& statement, int firstColumn, int count) {
    for (int i = firstColumn; i < count; ++i) {
        Cell cell;
        cell.type = statement.columnType(i);
        switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = statement.columnInt64(i);
                break;
            case SQLITE_FLOAT:
                cell.real = statement.columnDouble(i);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const QByteArrayView text = statement.columnText(i);
                cell.integer = texts_.size();
                cell.length = static_cast<int>(text.size());
                texts_.append(text);
            }
        }
        cells_.push_back(cell);
    }
}

QVariant RecordSet::cellValue(const Cell& cell) const {
    switch (cell.type) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(cell.integer));
        case SQLITE_FLOAT:
            return QVariant(cell.real);
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return QVariant(QString::fromUtf8(texts_.constData() + cell.integer, cell.length));
        default:
            return {};
    }
}

void RecordSet::update() {
    requireWritable();
    if (adding_) {
        QStringList names;
        QStringList marks;
        QVariantList params;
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
        readRow(connection_->lastInsertRowId(), row);
        adding_ = false;
        pending_.clear();
        rows_.push_back(std::move(row));
        current_ = rows_.size() - 1;
        return;
    }
    if (pending_.empty()) {
        return;
    }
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
    pending_.clear();
    readRow(row.rowId, rows_[current_]);
}

void RecordSet::deleteCurrent() {
    requireWritable();
    if (adding_) {
        adding_ = false;
        pending_.clear();
        return;
    }
    const Row& row = currentRow();
    connection_->execute(
        QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(table_)),
        {row.rowId});
    pending_.clear();
    rows_[current_].deleted = true;
}

}  // namespace velorina
