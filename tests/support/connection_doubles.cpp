/*
 * Implements ServerLikeFile over a new empty database file, lower-casing only the table and column
 * names it returns, together with the factory for such files.
 */
#include "support/connection_doubles.h"

#include "data/data_store.h"
#include "data/sqlite_connection.h"

namespace velorina::testing {

// The inner connection is a fresh empty file at path.
ServerLikeFile::ServerLikeFile(const QString& path)
    : ForwardingConnection(emptyDatabaseFile(path)) {}

QStringList ServerLikeFile::tableNames() {
    QStringList names;
    for (const QString& name : inner().tableNames()) {
        names << name.toLower();
    }
    return names;
}

// Only the column names are lowered, and the types pass through unchanged.
std::vector<StoredColumn> ServerLikeFile::tableColumns(const QString& table) {
    std::vector<StoredColumn> columns = inner().tableColumns(table);
    for (StoredColumn& column : columns) {
        column.name = column.name.toLower();
    }
    return columns;
}

std::unique_ptr<Connection> emptyDatabaseFile(const QString& path) {
    return std::make_unique<SqliteConnection>(path, DataStore::defaultPassword(), true);
}

}  // namespace velorina::testing
