/*
 * Keeps a report's staging rows in a named table: one function replaces all of the table's rows
 * with new ones, the other reads them back. Replacing deletes every row and inserts the new ones
 * in order within one write unit; reading returns them ordered by rowid, the order they were
 * inserted in. Both take the same column list, so a row comes back with exactly one text per named
 * column.
 */
#include "reports/staging_table.h"

#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"

namespace velorina {
namespace {

// Each name goes through quoteIdentifier and the names are joined by commas with no spaces, for
// both the insert and the select.
QString columnList(const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns) {
        quoted << quoteIdentifier(column);
    }
    return quoted.join(u',');
}

}  // namespace

void replaceStagingRows(DataStore& store, const QString& table, const QStringList& columns,
                        const std::vector<StagingRow>& rows) {
    // The delete and all the inserts share this unit and it is committed only after the last row
    // is in; any exception abandons the unit and is rethrown, so commit is not reached.
    WriteUnit unit(store);
    try {
        Connection& connection = store.connection();
        connection.execute(QStringLiteral("DELETE FROM ") + quoteIdentifier(table));
        QStringList marks;
        // One placeholder per column: three columns give "?,?,?".
        for (qsizetype i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        // The insert is prepared once and reused for every row by binding, stepping and resetting
        // it.
        Statement insert = connection.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteIdentifier(table), columnList(columns), marks.join(u',')));
        QVariantList values(columns.size());
        for (const StagingRow& row : rows) {
            // A row shorter than the column list is padded with empty texts and cells beyond it
            // are dropped: a two-cell row in a five-column table is stored as two texts and three
            // empty ones.
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // Every cell is text, never null: an empty cell is an empty text.
                values[i] = i < row.size() ? row.at(i) : QStringLiteral("");
            }
            insert.bind(values);
            insert.step();
            insert.reset();
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    unit.commit();
}

std::vector<StagingRow> readStagingRows(DataStore& store, const QString& table,
                                        const QStringList& columns) {
    std::vector<StagingRow> rows;
    // The store is opened here and closed only on the normal path; a failure abandons the unit and
    // rethrows instead.
    store.AbreDB();
    try {
        // A staging table has no key: its rowid is the order the rows were added in.
        Statement select =
            store.connection().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                           .arg(columnList(columns), quoteIdentifier(table)));
        // The select has no parameters; it is bound with an empty list before stepping.
        select.bind({});
        while (select.step()) {
            StagingRow row;
            row.reserve(columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                // Each column's text is decoded as UTF-8, so every row read holds exactly
                // columns.size() texts.
                const QByteArrayView text = select.columnText(i);
                row << QString::fromUtf8(text.data(), text.size());
            }
            rows.push_back(std::move(row));
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    return rows;
}

}  // namespace velorina
