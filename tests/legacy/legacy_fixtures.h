#pragma once

#include "data/legacy/legacy_import.h"
#include "data/sqlite_connection.h"
#include "support/temporary_program_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

namespace velorina::testing {

// The path of one of the Access fixtures in tests/fixtures/legacy-mdb.
QString legacyFixture(const QString& fileName);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);  // throws when it cannot

// Each value of a query's rows, written so that its kind shows: NULL, 12, -1110.554,
// "text".
using Rows = std::vector<QStringList>;
Rows queryRows(Connection& connection, const QString& sql, const QVariantList& params = {});

// PRAGMA table_info, one "name type" or "name type key" line per column.
QStringList tableColumns(Connection& connection, const QString& table);
QStringList tableNames(Connection& connection);

// An Access file imported into the database of a new temporary program folder.
class ImportedDatabase {
  public:
    explicit ImportedDatabase(const QString& source, const ImportProgress& progress = {});

    const ImportResult& result() const { return result_; }
    const TemporaryProgramFolder& folder() const { return folder_; }
    // The imported database, opened with the program's password. Throws when the import
    // failed.
    Connection& connection();

  private:
    TemporaryProgramFolder folder_{TemporaryProgramFolder::Database::None};
    ImportResult result_;
    std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace velorina::testing
