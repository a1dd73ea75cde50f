/*
 * Builds a test database holding every kind of record and reads databases back as text. fill runs
 * the schema upgrades on a fresh file, loads three SQL fixtures in one transaction, and then gives
 * each still-empty table three generated rows. fillWithEveryKindOfRecord builds that file once, in
 * a static temporary folder, and copies it into each caller's folder. databaseContents turns every
 * table into column and row strings, with each value tagged by its kind, so two databases can be
 * compared. Within fill, the DataStore must release the file before the direct SqliteConnection
 * opens it.
 */
#include "support/church_database.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace velorina::testing {
namespace {

// The folder comes from the VELORINA_FIXTURES_DIR build macro. A missing file throws, and the
// whole file runs as one multi-statement script.
void runFixture(Connection& connection, const QString& name) {
    QFile file(QStringLiteral(VELORINA_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing fixture " + name.toStdString());
    }
    connection.execute(QString::fromUtf8(file.readAll()));
}

// A case-insensitive prefix test: for example, "INTEGER" counts as INT and "DATETIME" counts as
// DATE.
bool isKind(const QString& type, std::initializer_list<const char16_t*> names) {
    return std::any_of(names.begin(), names.end(), [&type](const char16_t* name) {
        return type.startsWith(QStringView(name), Qt::CaseInsensitive);
    });
}

// A value that fits a column of the type: numbers for number columns, a date text for dates,
// and a text no longer than a VARCHAR takes.
QVariant sampleValue(const StoredColumn& column, int row) {
    // For row 1 this gives 7, 1.25 or "11/12/2026". The text holds an apostrophe, accented
    // letters, and % and _. arg fills only %1, so "%_" stays literally. With VARCHAR(10) the text
    // is clipped to "D'ÁVILA 1 ". Types without a length keep the full text plus the column name.
    const QString type = column.type.trimmed();
    if (isKind(type, {u"INT", u"LONG", u"SMALLINT", u"BYTE", u"BIGINT"})) {
        return QVariant(static_cast<qlonglong>(row * 7));
    }
    if (isKind(type, {u"DOUBLE", u"REAL", u"FLOAT", u"SINGLE", u"CURRENCY", u"NUMERIC"})) {
        return QVariant(row + 0.25);
    }
    if (isKind(type, {u"DATE"})) {
        return QStringLiteral("%1/12/2026").arg(row + 10);
    }
    static const QRegularExpression varchar(QStringLiteral(R"(^VARCHAR\s*\((\d+)\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch length = varchar.match(type);
    const QString text = QStringLiteral("D'ÁVILA %1 ção %_ ").arg(row) + column.name;
    return length.hasMatch() ? text.left(length.captured(1).toInt()) : text;
}

// COUNTER columns are left out so the engine numbers the rows. A table with only such columns gets
// no rows.
void fillEmptyTable(Connection& connection, const QString& table) {
    std::vector<StoredColumn> columns;
    for (const StoredColumn& column : connection.tableColumns(table)) {
        if (column.type.compare(u"COUNTER", Qt::CaseInsensitive) != 0) {
            columns.push_back(column);
        }
    }
    if (columns.empty()) {
        return;
    }
    QStringList names;
    QStringList marks;
    for (const StoredColumn& column : columns) {
        names << quoteIdentifier(column.name);
        marks << QStringLiteral("?");
    }
    // One parameterised insert, reused for all three rows.
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoteIdentifier(table), names.join(u','), marks.join(u','));
    QVariantList values;
    QVariantList nulls;
    QVariantList empties;
    // Date samples are texts too, so date columns get '' in the empties row, while number columns
    // get NULL.
    for (const StoredColumn& column : columns) {
        values << sampleValue(column, 1);
        nulls << QVariant();
        // An empty text is no value of a number column (the server keeps it as NULL there).
        empties << (sampleValue(column, 1).typeId() == QMetaType::QString
                        ? QVariant(QStringLiteral(""))
                        : QVariant());
    }
    // Rows go in as values, then all NULL, then empties, so a filled table's auto-numbers follow
    // that order.
    connection.execute(insert, values);
    connection.execute(insert, nulls);
    connection.execute(insert, empties);
}

// The tag tells the stored kind apart from the text: N, I, R or T. Reals use 17 significant
// digits, so values that differ only slightly stay distinct. Any other kind falls to T through
// value().toString().
std::string valueText(const Statement& statement, int column) {
    switch (statement.columnType(column)) {
        case kNullValue:
            return "N";
        case kIntegerValue:
            return "I:" + std::to_string(statement.columnInt64(column));
        case kRealValue:
            return "R:" + QString::number(statement.columnDouble(column), 'g', 17).toStdString();
        default:
            return "T:" + statement.value(column).toString().toStdString();
    }
}

}  // namespace

namespace {

void fill(const QString& programFolder) {
    ScriptedPrompt prompt;
    {
        // Scoped, so the store is gone after releasing the file and before the connection below
        // opens it.
        DataStore store(programFolder, DataStore::defaultPassword(), prompt);
        SchemaUpgrade(store).runAll();
        store.releaseFile();
    }
    SqliteConnection connection(
        QStringLiteral("%1/%2").arg(programFolder, DataStore::databaseFileName()),
        DataStore::defaultPassword());
    // Fixtures and generated rows commit together. A throw leaves the transaction uncommitted.
    connection.execute(QStringLiteral("BEGIN"));
    runFixture(connection, QStringLiteral("reports/register.sql"));
    runFixture(connection, QStringLiteral("reports/church_lists.sql"));
    runFixture(connection, QStringLiteral("transfer/every_record.sql"));
    // Listed after the fixtures ran, so only tables they left with no rows get generated ones. If
    // the count query yields no row, the table is skipped.
    for (const QString& table : connection.tableNames()) {
        Statement count = connection.prepare(
            QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
        if (count.step() && count.columnInt64(0) == 0) {
            fillEmptyTable(connection, table);
        }
    }
    connection.execute(QStringLiteral("COMMIT"));
}

}  // namespace

// The static is built on the first call and lives until the program ends. If building it throws,
// the initialisation is not complete, and the next call tries again.
void fillWithEveryKindOfRecord(const QString& programFolder) {
    // Made once per test program (the upgrades take a while) and copied for each test. The
    // church's database is a file whatever engine the other tests run on.
    static const std::unique_ptr<TemporaryProgramFolder> made = [] {
        // The folder starts without a database, and createFreshDatabase writes one at
        // databasePath, dated today.
        auto folder =
            std::make_unique<TemporaryProgramFolder>(TemporaryProgramFolder::Database::None);
        QString reason;
        if (!createFreshDatabase(folder->databasePath(), DataStore::defaultPassword(),
                                 QDate::currentDate(), &reason)) {
            throw std::runtime_error(reason.toStdString());
        }
        fill(folder->path());
        return folder;
    }();
    const QString database = QDir(programFolder).filePath(DataStore::databaseFileName());
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(database);
    if (!QFile::copy(made->databasePath(), database)) {
        throw std::runtime_error("cannot copy the church's database");
    }
}

std::vector<TableContents> databaseContents(Connection& connection) {
    QStringList tables = connection.tableNames();
    // Sorting without regard to case gives the same table order whether a connection reports names
    // in mixed or lower case.
    std::sort(tables.begin(), tables.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    std::vector<TableContents> contents;
    for (const QString& table : tables) {
        TableContents each{table, {}, {}};
        QString key;
        for (const StoredColumn& column : connection.tableColumns(table)) {
            each.columns.push_back((column.name + u' ' + column.type).toStdString());
            // The first COUNTER column orders the rows. A table without one is read in whatever
            // order the engine returns.
            if (column.type.compare(u"COUNTER", Qt::CaseInsensitive) == 0 && key.isEmpty()) {
                key = column.name;
            }
        }
        QString select = QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table));
        if (!key.isEmpty()) {
            select += QStringLiteral(" ORDER BY ") + quoteIdentifier(key);
        }
        Statement rows = connection.prepare(select);
        while (rows.step()) {
            std::string row;
            for (int column = 0; column < rows.columnCount(); ++column) {
                // Each value is tagged by valueText and joined with " | ", as in "I:1 | T:ANA |
                // N".
                row += (column == 0 ? "" : " | ") + valueText(rows, column);
            }
            each.rows.push_back(std::move(row));
        }
        contents.push_back(std::move(each));
    }
    return contents;
}

}  // namespace velorina::testing
