// Tables the register knows, as an older Access file may spell and order them. No fixture
// holds the register's own tables, so the Access side is described here.

#include "data/legacy/import_target.h"
#include "data/data_store.h"
#include "data/legacy/table_plan.h"
#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Builds a column for the table plans below. Text columns get length 50, which is why an unplanned
// text column such as `Obs` comes out as `VARCHAR(50)`. Every other type gets length 0.
JetColumn jetColumn(const QString& name, JetType type, bool autoNumber = false) {
    JetColumn column;
    column.name = name;
    column.type = type;
    column.length = type == JetType::Text ? 50 : 0;
    column.autoNumber = autoNumber;
    return column;
}

// Writes one described Access table through `ImportTarget` into a new database in a folder that
// starts empty.
class KnownTables : public ::testing::Test {
  protected:
    // Writes table with rows into a new database and opens it.
    SqliteConnection& import(const JetTable& table, const std::vector<QVariantList>& rows) {
        // A fixed date keeps the outcome the same whatever day the test runs.
        ImportTarget target(path_, DataStore::defaultPassword(), QDate(2026, 12, 13));
        // The second argument says whether rows follow. `AnEmptyTableKeepsTheShippedRows` passes
        // false through an empty `rows`.
        target.beginTable(planTable(table), !rows.empty());
        for (const QVariantList& row : rows) {
            target.insertRow(row);
        }
        // `finish` comes before the connection is opened so the reads see the completed database.
        target.finish();
        // Held by the fixture so the returned reference stays valid for the rest of the test.
        connection_ = std::make_unique<SqliteConnection>(path_, DataStore::defaultPassword());
        return *connection_;
    }

    TemporaryProgramFolder folder_{TemporaryProgramFolder::Database::None};
    QString path_ = folder_.databasePath();
    std::unique_ptr<SqliteConnection> connection_;
};

// The file spells the table `tbanos` and its columns `CODIGO` and `ANO`. The import gives them the
// register's names `TBAnos`, `Codigo` and `ano`, and keeps `Obs` with its own Access type. Only
// the file's two rows, keys 5 and 9, remain.
TEST_F(KnownTables, TakeTheRegistersSpellingAndReplaceTheShippedRows) {
    JetTable years;
    years.name = u"tbanos"_s;
    years.columns = {jetColumn(u"CODIGO"_s, JetType::LongInteger, true),
                     jetColumn(u"ANO"_s, JetType::Text), jetColumn(u"Obs"_s, JetType::Text)};
    SqliteConnection& connection =
        import(years, {{5, u"1990"_s, u"primeiro"_s}, {9, u"1991"_s, QVariant()}});

    EXPECT_TRUE(tableNames(connection).contains(u"TBAnos"_s));
    EXPECT_EQ(tableColumns(connection, u"TBAnos"_s),
              QStringList({u"Codigo INTEGER key"_s, u"ano TEXT"_s, u"Obs VARCHAR(50)"_s}));
    EXPECT_EQ(
        queryRows(connection, u"SELECT * FROM TBAnos ORDER BY Codigo"_s),
        Rows({{u"5"_s, u"\"1990\""_s, u"\"primeiro\""_s}, {u"9"_s, u"\"1991\""_s, u"NULL"_s}}));
    // Keys go on from the highest imported one: after 9 the next insert gets 10.
    connection.execute(u"INSERT INTO TBAnos (ano) VALUES (?)"_s, {u"2036"_s});
    EXPECT_EQ(connection.lastInsertRowId(), 10);
}

// Officers read from the file are tied to the one member of their name; a name two members
// bear stays unlinked, and names lose the blanks around them.
TEST_F(KnownTables, OfficersAreLinkedToTheOneMemberOfTheirName) {
    JetTable members;
    members.name = u"TBMembros"_s;
    members.columns = {jetColumn(u"Codigo"_s, JetType::LongInteger, true),
                       jetColumn(u"Membro"_s, JetType::Text)};
    JetTable officers;
    officers.name = u"TBOficiais"_s;
    officers.columns = {jetColumn(u"Codigo"_s, JetType::LongInteger, true),
                        jetColumn(u"Membro"_s, JetType::Text)};
    {
        // One target takes both tables, with members written before officers.
        ImportTarget target(path_, DataStore::defaultPassword(), QDate(2026, 12, 13));
        target.beginTable(planTable(members), true);
        for (const QVariantList& row : std::vector<QVariantList>{
                 {4, u"ANA LIMA "_s}, {5, u"JOSÉ SILVA"_s}, {6, u"JOSÉ SILVA"_s}}) {
            target.insertRow(row);
        }
        target.beginTable(planTable(officers), true);
        target.insertRow({1, u"ANA LIMA"_s});
        target.insertRow({2, u"JOSÉ SILVA "_s});
        target.finish();
    }
    SqliteConnection connection(path_, DataStore::defaultPassword());
    // "ANA LIMA" matches member 4, whose stored "ANA LIMA " is trimmed. "JOSÉ SILVA " is trimmed
    // too, but members 5 and 6 both bear that name, so `CodigoMembro` stays NULL.
    EXPECT_EQ(queryRows(connection, u"SELECT Membro, CodigoMembro FROM TBOficiais"_s),
              Rows({{u"\"ANA LIMA\""_s, u"4"_s}, {u"\"JOSÉ SILVA\""_s, u"NULL"_s}}));
    EXPECT_EQ(queryRows(connection, u"SELECT Membro FROM TBMembros WHERE Codigo = 4"_s),
              Rows({{u"\"ANA LIMA\""_s}}));
}

// The file lists its columns as ativo, Membro, ID, codigo, cargooficial. The table still gets the
// register's full column order. The file's `codigo` (7) becomes the key `Codigo`, the file's
// auto-number `ID` (1) lands in the plain `ID INT` column at the end, and columns the file lacks,
// such as `DataInvestidura`, are added empty.
TEST_F(KnownTables, KeepTheRegistersColumnOrderWhateverTheFilesOrder) {
    JetTable officers;
    officers.name = u"TBOFICIAIS"_s;
    officers.columns = {jetColumn(u"ativo"_s, JetType::Text), jetColumn(u"Membro"_s, JetType::Text),
                        jetColumn(u"ID"_s, JetType::LongInteger, true),
                        jetColumn(u"codigo"_s, JetType::LongInteger),
                        jetColumn(u"cargooficial"_s, JetType::Text)};
    SqliteConnection& connection = import(officers, {{u"SIM"_s, u"JOÃO"_s, 1, 7, u"PRESBÍTERO"_s}});

    EXPECT_EQ(tableColumns(connection, u"TBOficiais"_s),
              QStringList({u"Codigo INTEGER key"_s, u"Membro TEXT"_s, u"CargoOficial TEXT"_s,
                           u"DataInvestidura TEXT"_s, u"DataInicial TEXT"_s, u"DataFinal TEXT"_s,
                           u"ata TEXT"_s, u"Ativo TEXT"_s, u"OndeCongrega TEXT"_s, u"ano TEXT"_s,
                           u"CodigoMembro INT"_s, u"ID INT"_s}));
    EXPECT_EQ(queryRows(connection,
                        u"SELECT Codigo, Membro, CargoOficial, Ativo, ID "
                        u"FROM TBOficiais"_s),
              Rows({{u"7"_s, u"\"JOÃO\""_s, u"\"PRESBÍTERO\""_s, u"\"SIM\""_s, u"1"_s}}));
}

// With no rows in the file, the twelve shipped months stay. The file's extra `Obs` column is still
// appended, and it stays empty.
TEST_F(KnownTables, AnEmptyTableKeepsTheShippedRows) {
    JetTable months;
    months.name = u"TBMeses"_s;
    months.columns = {jetColumn(u"Codigo"_s, JetType::LongInteger, true),
                      jetColumn(u"meses"_s, JetType::Text), jetColumn(u"Obs"_s, JetType::Text)};
    SqliteConnection& connection = import(months, {});

    // `NumeroMes + 0` makes `max` compare numbers, so the result is 12 whatever kind of value the
    // column holds.
    EXPECT_EQ(
        queryRows(connection, u"SELECT count(*), max(NumeroMes + 0), count(Obs) FROM TBMeses"_s),
        Rows({{u"12"_s, u"12"_s, u"0"_s}}));
    EXPECT_EQ(tableColumns(connection, u"TBMeses"_s).last(), u"Obs VARCHAR(50)"_s);
}

}  // namespace
}  // namespace velorina::testing
