// An imported database ends up as Velorina would have made it: every table, column and
// shipped row of a new database besides the file's own tables, with nothing left for the
// upgrades to do.

#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/schema_upgrade.h"
#include "legacy_fixtures.h"
#include "support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <QDate>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The whole schema in a fixed order, so two snapshots compare as equal rows.
Rows schemaOf(Connection& connection) {
    return queryRows(connection,
                     u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s);
}

TEST(LegacyImportCompletion, AddsEveryTableColumnAndShippedRowOfANewDatabase) {
    ImportedDatabase imported(legacyFixture(u"meza-merchant-taylors-a2000.mdb"_s));
    ASSERT_TRUE(imported.result().ok) << imported.result().message.toStdString();
    // A database created fresh today is the reference the imported one must match.
    TemporaryProgramFolder fresh(TemporaryProgramFolder::Database::Fresh, QDate::currentDate());
    SqliteConnection freshConnection(fresh.databasePath(), DataStore::defaultPassword());
    Connection& connection = imported.connection();

    // The expected tables are every table a fresh database has, plus the file's own table.
    QStringList expectedTables = tableNames(freshConnection);
    expectedTables << u"merchant_taylors"_s;
    expectedTables.sort();
    QStringList actualTables = tableNames(connection);
    actualTables.sort();
    EXPECT_EQ(actualTables, expectedTables);

    // For each register table, the stored `CREATE` text and every row in rowid order must match
    // the fresh database.
    for (const TableSpec& table : registerTables()) {
        SCOPED_TRACE(table.name.toStdString());
        const QString definition = u"SELECT sql FROM sqlite_master WHERE name = ?"_s;
        EXPECT_EQ(queryRows(connection, definition, {table.name}),
                  queryRows(freshConnection, definition, {table.name}));
        const QString everyRow =
            u"SELECT * FROM %1 ORDER BY rowid"_s.arg(quoteIdentifier(table.name));
        EXPECT_EQ(queryRows(connection, everyRow), queryRows(freshConnection, everyRow));
    }
}

// Opening the imported database and running every upgrade must show no message and change no
// schema.
TEST(LegacyImportCompletion, OpeningTheDatabaseRunsTheUpgradesSilently) {
    ImportedDatabase imported(legacyFixture(u"node-adodb-users-a2003.mdb"_s));
    ASSERT_TRUE(imported.result().ok) << imported.result().message.toStdString();
    const Rows before = schemaOf(imported.connection());

    ScriptedPrompt prompt;
    DataStore store(imported.folder().path(), DataStore::defaultPassword(), prompt);
    SchemaUpgrade upgrade(store);
    upgrade.runAll();
    upgrade.keepYearsAhead(QDate::currentDate());

    // The streamed text is built only when the expectation fails, so `front()` is never called on
    // an empty list.
    EXPECT_TRUE(prompt.all().empty()) << prompt.all().front().text.toStdString();
    // The store lets go of the file before a second connection opens it.
    store.releaseFile();
    SqliteConnection connection(imported.folder().databasePath(), DataStore::defaultPassword());
    EXPECT_EQ(schemaOf(connection), before);
    EXPECT_EQ(queryRows(connection, u"SELECT count(*) FROM Users"_s), Rows({{u"3"_s}}));
}

}  // namespace
}  // namespace velorina::testing
