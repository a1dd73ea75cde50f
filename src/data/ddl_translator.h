#pragma once

#include <QString>

namespace velorina {

class SqliteConnection;

// Runs the data-definition statements the schema upgrade issues, translating those this
// engine does not take as written:
//  - "CREATE TABLE T" with no columns creates T with its auto-number key Codigo;
//  - "ALTER TABLE T ADD COLUMN C COUNTER PRIMARY KEY" rebuilds T with the key C first;
//  - "ALTER TABLE T ALTER COLUMN C TYPE" rebuilds T with C of that type, in place, and
//    does nothing when C already has it; it fails when a value cannot be converted;
//  - text columns added get the case-insensitive comparison of the register.
// Every other statement runs as written. Errors are thrown as DbError.
class DdlTranslator {
  public:
    explicit DdlTranslator(SqliteConnection& connection) : connection_(connection) {}

    void execute(const QString& sql);

  private:
    void createEmptyTable(const QString& table);
    void addColumn(const QString& table, const QString& column, const QString& type);
    void addCounterKey(const QString& table, const QString& column);
    void alterColumn(const QString& table, const QString& column, const QString& type);

    SqliteConnection& connection_;
};

// The engine's column definition for a column of the register's schema: COUNTER keys become
// auto-numbered integer keys; every non-integer column compares text case-insensitively.
QString columnDefinition(const QString& name, const QString& type);

}  // namespace velorina
