#pragma once

#include "data/legacy/table_plan.h"
#include "data/sqlite_connection.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace velorina {

// The new Velorina database an import fills. It starts as a complete new database (every
// table, column and shipped row), the Access tables are written into it, and the upgrades
// run last, all in one transaction, so the file is either whole or never committed.
class ImportTarget {
  public:
    // Creates the encrypted database file at path, keyed with password. Throws DbError.
    ImportTarget(const QString& path, const QString& password, const QDate& today);
    ~ImportTarget();
    ImportTarget(const ImportTarget&) = delete;
    ImportTarget& operator=(const ImportTarget&) = delete;

    // Makes the table of plan ready for rows. A table the register knows is made anew when
    // the file has rows for it, so they replace the rows a new database ships with (the
    // months, days, years, officer kinds and counters); when the file's table is empty
    // those rows stay. Throws DbError.
    void beginTable(const TablePlan& plan, bool rowsWillCome);
    // Writes one row of the Access table (values in the Access table's column order) into
    // the table last begun. Throws DbError.
    void insertRow(const QVariantList& sourceRow);
    // Runs the schema upgrades, gives every member without an admission row the history his
    // roll dates tell (fillMissingHistory), commits and closes the file. Throws DbError.
    void finish();

  private:
    void createTable(const TablePlan& plan);
    void addMissingColumns(const TablePlan& plan);
    void runUpgrades();

    std::unique_ptr<SqliteConnection> connection_;
    std::optional<Statement> insert_;
    std::vector<int> sourceIndexes_;  // for each bound parameter, the Access column
};

}  // namespace velorina
