#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class Connection;
class ServerConnection;

struct ColumnSpec {
    QString name;
    QString type;  // COUNTER for the auto-number key, else TEXT, VARCHAR(n), INT, DATE
};

struct TableSpec {
    QString name;
    std::vector<ColumnSpec> columns;  // in the order screens that write by position rely on
};

// Every table and column of the register, as a fresh database has them.
const std::vector<TableSpec>& registerTables();

// The most characters a text column takes: n for VARCHAR(n), 255 for a TEXT column (the
// longest text the older engine kept in one), 0 for the key, dates, numbers and unknown
// columns. Table and column names are matched without regard to case.
int columnLength(QStringView table, QStringView column);

// Creates the tables and the rows a new database ships with (months, days, years from
// 1900 to ten years after today, officer kinds, the three counters) on an empty database.
void createFreshSchema(Connection& connection, const QDate& today);

// On a server database that holds none of the program's tables: its text comparison, the
// tables and the rows a new database ships with, in one unit. Does nothing otherwise.
void createFreshSchemaWhenEmpty(ServerConnection& server, const QDate& today);

// Writes a new encrypted database file at path. Refuses (returns false with reason) when a
// file is already there: an existing database is never overwritten.
bool createFreshDatabase(const QString& path, const QString& password, const QDate& today,
                         QString* reason = nullptr);

}  // namespace velorina
