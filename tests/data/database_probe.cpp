#include "database_probe.h"

#include "data/record_set.h"
#include "data/sqlite_connection.h"

#include <sqlite3.h>

#include <ostream>

namespace velorina::testing {

QStringList firstColumn(Connection& connection, const QString& sql,
                        const QVariantList& params) {
    // The parameters are bound even when the list is empty; rows are then stepped until step()
    // returns false.
    Statement statement = connection.prepare(sql);
    statement.bind(params);
    QStringList values;
    while (statement.step()) {
        values << valueText(statement.value(0));
    }
    return values;
}

QStringList schemaSnapshot(Connection& connection) {
    // `||` with a NULL operand gives NULL, so ifnull keeps rows whose sql is NULL from collapsing
    // to one. Ordering by name makes the snapshot independent of the order in which objects were
    // created.
    return firstColumn(connection,
                       QStringLiteral("SELECT type || ' ' || name || ': ' || ifnull(sql, '') "
                                      "FROM sqlite_master ORDER BY name"));
}

std::vector<ColumnFacts> columnFacts(SqliteConnection& connection, const QString& table) {
    QStringList names;
    Statement info =
        connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    info.bind({});
    while (info.step()) {
        names << info.value(1).toString();
    }
    std::vector<ColumnFacts> facts;
    // The UTF-8 bytes are kept in locals because the C call only receives pointers into them, and
    // those must stay valid for the call.
    const QByteArray tableName = table.toUtf8();
    for (const QString& name : names) {
        const QByteArray columnName = name.toUtf8();
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0;
        int primaryKey = 0;
        int autoIncrement = 0;
        // Only the "main" schema is searched. A failing call hands its error to connection.raise()
        // instead of pushing a half-filled entry.
        if (sqlite3_table_column_metadata(connection.handle(), "main", tableName.constData(),
                                          columnName.constData(), &type, &collation, &notNull,
                                          &primaryKey, &autoIncrement) != SQLITE_OK) {
            connection.raise();
        }
        // The engine may leave type or collation as null pointers, so each becomes "" before
        // conversion.
        facts.push_back({name, QString::fromUtf8(type ? type : ""),
                         QString::fromUtf8(collation ? collation : ""), notNull != 0,
                         primaryKey != 0, autoIncrement != 0});
    }
    return facts;
}

void PrintTo(const ColumnFacts& facts, std::ostream* out) {
    *out << facts.name.toStdString() << ' ' << facts.type.toStdString() << " COLLATE "
         << facts.collation.toStdString() << (facts.notNull ? " NOT NULL" : "")
         << (facts.primaryKey ? " PRIMARY KEY" : "")
         << (facts.autoIncrement ? " AUTOINCREMENT" : "");
}

}  // namespace velorina::testing
