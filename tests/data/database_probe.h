#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <ostream>
#include <vector>

// Shows texts readably in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velorina {
class Connection;
class SqliteConnection;
}

namespace velorina::testing {

// The first column of every row sql returns, as text ("" for NULL).
QStringList firstColumn(Connection& connection, const QString& sql,
                        const QVariantList& params = {});

// Every table's and index's definition, by name: equal snapshots mean an unchanged schema.
QStringList schemaSnapshot(Connection& connection);

// What the engine knows of one column: enough to tell whether two tables are built alike.
struct ColumnFacts {
    QString name;
    QString type;
    QString collation;
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;

    bool operator==(const ColumnFacts&) const = default;
};

// The columns of table in their order.
std::vector<ColumnFacts> columnFacts(SqliteConnection& connection, const QString& table);

// Prints facts in failure messages.
void PrintTo(const ColumnFacts& facts, std::ostream* out);

}  // namespace velorina::testing
