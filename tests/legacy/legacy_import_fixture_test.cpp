// Every value of each Jet 4 fixture, read back from the Velorina database it was imported
// into, against what the fixtures' README documents for it.

#include "data/data_store.h"
#include "data/legacy/legacy_import.h"
#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <tuple>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// One fixture, a query over its imported database and the rows expected, written as `typed`
// renders them.
struct FixtureRows {
    const char* fixture;
    const char* query;
    Rows expected;
};

void PrintTo(const FixtureRows& rows, std::ostream* out) {
    *out << rows.fixture;
}

// Every code point from U+0001 to U+00FF in order, 255 characters; U+0000 is left out.
QString allLatin1Controls() {
    QString text;
    for (char16_t code = 0x0001; code <= 0x00FF; ++code) {
        text.append(QChar(code));
    }
    return text;
}

// The quoting `typed` gives text, for expectations built at run time.
QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

class FixtureValues : public ::testing::TestWithParam<FixtureRows> {};

TEST_P(FixtureValues, EveryValueIsReadBackAsStored) {
    const FixtureRows& rows = GetParam();
    ImportedDatabase database(legacyFixture(QString::fromUtf8(rows.fixture)));
    ASSERT_TRUE(database.result().ok) << database.result().message.toStdString();
    const Rows actual = queryRows(database.connection(), QString::fromUtf8(rows.query));
    // The sizes are checked first so the per-row comparison cannot index past either list. Each
    // row is then reported by its number.
    ASSERT_EQ(actual.size(), rows.expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], rows.expected[i]) << "row " << i;
    }
}

// Raw strings keep the double-quoted identifiers, which are needed for names with spaces such as
// "Id No" or reserved words such as "end".
INSTANTIATE_TEST_SUITE_P(
    LegacyImport, FixtureValues,
    ::testing::Values(
        // Text, NULLs and dates before 1900, which mdbtools' own text cannot show.
        FixtureRows{
            "meza-merchant-taylors-a2000.mdb",
            R"(SELECT * FROM merchant_taylors WHERE "Id No" <= 3 ORDER BY "Id No")",
            {{u"1"_s, u"\"Aaron\""_s, u"\"William\""_s, u"\"Redn.\""_s, u"NULL"_s, u"NULL"_s,
              u"\"Order of Court\""_s, u"\"05/06/1760\""_s, u"\"03/07/1760\""_s, u"NULL"_s,
              u"NULL"_s, u"\"MF 324\""_s},
             {u"2"_s, u"\"Abbey\""_s, u"\"Richard\""_s, u"\"Redn.\""_s, u"NULL"_s, u"NULL"_s,
              u"NULL"_s, u"NULL"_s, u"\"11/05/1601\""_s, u"NULL"_s, u"NULL"_s, u"\"MF 324\""_s},
             {u"3"_s, u"\"Abbis\""_s, u"\"John\""_s, u"NULL"_s, u"NULL"_s, u"NULL"_s, u"NULL"_s,
              u"NULL"_s, u"NULL"_s, u"\"22/03/1699\""_s, u"NULL"_s, u"\"MF 324\""_s}}},
        FixtureRows{"meza-merchant-taylors-a2000.mdb",
                    R"(SELECT "Id No", Freedom, Livery FROM merchant_taylors
                       WHERE "Id No" IN (22, 23, 31) ORDER BY "Id No")",
                    {{u"22"_s, u"\"07/11/1911\""_s, u"NULL"_s},
                     {u"23"_s, u"\"12/07/1596\""_s, u"NULL"_s},
                     {u"31"_s, u"\"05/10/1808\""_s, u"\"27/10/1808\""_s}}},
        FixtureRows{"meza-merchant-taylors-a2000.mdb",
                    R"(SELECT Surname FROM merchant_taylors WHERE "Id No" = 25491)",
                    {{u"\"'\""_s}}},
        // Chinese text, dates, a boolean.
        FixtureRows{"node-adodb-users-a2003.mdb",
                    "SELECT * FROM Users ORDER BY UserId",
                    {{u"1"_s, u"\"Nuintun\""_s, u"\"Male\""_s, u"\"25/01/1989\""_s, u"1"_s},
                     {u"2"_s, u"\"Angela\""_s, u"\"Female\""_s, u"\"18/12/1988\""_s, u"0"_s},
                     {u"3"_s, u"\"张三\""_s, u"\"男\""_s, u"\"18/12/1986\""_s, u"1"_s}}},
        // Accents and non-Latin scripts, compressed or not, control characters included.
        FixtureRows{"jackcess-unicode-a2003.mdb",
                    R"(SELECT * FROM "Table" ORDER BY ID)",
                    {{u"1"_s, u"\"only ascii chars\""_s},
                     {u"2"_s, u"\"\u00E4\u00E4kk\u00F6si\u00E4\""_s},
                     {u"3"_s, u"\"\u041C\u0438\u0440\""_s},
                     {u"4"_s,
                      u"\"\u03F0\u03B1\u1F76 \u03C4\u1F79\u03C4' \u1F10\u03B3\u1F7C "
                      u"\u039A\u1F7B\u03F0\u03BB\u03C9\u03C0\u03B1\""_s},
                     {u"5"_s, u"\"\u6F22\u5B57\u4EEE\u540D\u4EA4\u3058\u308A\u6587\""_s},
                     {u"6"_s, quoted(u"3L9\u001D52\u0002_AB(\u00A5\u0005!!V"_s)},
                     {u"7"_s, u"\"\u00FCmlaut\""_s},
                     {u"8"_s, quoted(allLatin1Controls())}}},
        // A 16-bit integer, a memo with data, an exact negative decimal, a time of day.
        FixtureRows{
            "ucanaccess-functions-a2000.mdb",
            "SELECT * FROM t_funcs",
            {{u"1234"_s, u"\"Show must go off\""_s, u"-1110.554"_s, u"\"22/11/2003 22:42:58\""_s}}},
        // Access 2000 "Encrypt Database" (RC4 page encoding).
        FixtureRows{"jackcessencrypt-rc4-a2000.mdb",
                    "SELECT * FROM Table1 ORDER BY ID",
                    {{u"1"_s, u"\"hello\""_s, u"0"_s}, {u"2"_s, u"\"world\""_s, u"42"_s}}},
        // Protected by the database password "password", which is not needed to read it.
        FixtureRows{"mdb-reader-password-a2000.mdb",
                    "SELECT * FROM Table1 ORDER BY ID",
                    {{u"1"_s, u"\"One\""_s}, {u"2"_s, u"\"Two\""_s}, {u"3"_s, u"\"Three\""_s}}},
        // An empty table whose column names are a reserved word and non-ASCII letters.
        FixtureRows{"ucanaccess-noroman-a2000.mdb",
                    R"(SELECT count(*), count("end"), count("q3¹²³¼½¾ß€Ð×ÝÞðýþäüöß")
                       FROM t_noroman)",
                    {{u"0"_s, u"0"_s, u"0"_s}}}));

// The file's keys have gaps (7 to 19) and jump to 25491. All of them are kept as they are.
TEST(LegacyImport, KeepsEveryKeyAndGoesOnCountingFromTheHighest) {
    ImportedDatabase database(legacyFixture(QStringLiteral("meza-merchant-taylors-a2000.mdb")));
    ASSERT_TRUE(database.result().ok) << database.result().message.toStdString();
    Connection& connection = database.connection();

    QStringList keys;
    for (const QStringList& row :
         queryRows(connection, QStringLiteral(R"(SELECT "Id No" FROM merchant_taylors
                                                 ORDER BY "Id No")"))) {
        keys << row[0];
    }
    EXPECT_EQ(keys.join(u' '),
              QStringLiteral("1 2 3 4 5 6 7 19 20 22 23 24 25 26 27 28 29 30 31 25491"));

    // The next automatic key is one past the highest: 25491 + 1 = 25492.
    connection.execute(QStringLiteral("INSERT INTO merchant_taylors (Surname) VALUES (?)"),
                       {QStringLiteral("Novo")});
    EXPECT_EQ(connection.lastInsertRowId(), 25492);
}

// All 20 `Remarks` memos are NULL. Of the 22 dates in the three date columns, 21 fall before 1900.
TEST(LegacyImport, KeepsTheMemoNullsAndEveryDateOfTheOldestRecords) {
    ImportedDatabase database(legacyFixture(QStringLiteral("meza-merchant-taylors-a2000.mdb")));
    ASSERT_TRUE(database.result().ok) << database.result().message.toStdString();

    EXPECT_EQ(queryRows(database.connection(),
                        QStringLiteral("SELECT count(*), count(Remarks) FROM merchant_taylors")),
              Rows({{u"20"_s, u"0"_s}}));
    int dates = 0;
    int before1900 = 0;
    for (const QStringList& row :
         queryRows(database.connection(), QStringLiteral(R"(SELECT "Date of order of Court",
                                                Freedom, Livery FROM merchant_taylors)"))) {
        for (const QString& value : row) {
            if (value != u"NULL"_s) {
                ++dates;
                // The value is quoted, so in `"05/06/1760"` the year starts at index 7 rather than
                // 6.
                before1900 += value.mid(7, 4).toInt() < 1900 ? 1 : 0;  // "dd/MM/yyyy"
            }
        }
    }
    EXPECT_EQ(dates, 22);
    EXPECT_EQ(before1900, 21);
}

TEST(LegacyImport, KeepsAnEmptyTextApartFromNull) {
    // The first record's Forenames_Master_or_Father is NULL. A copy sets its bit in the row's
    // null mask (column 4; the mask is the row's last two bytes, and this row runs to the end
    // of its page), which makes it an empty text, as the register's screens write.
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    QByteArray file = readAll(legacyFixture(u"meza-merchant-taylors-a2000.mdb"_s));
    // 16 columns stored, Id No 1, then its first date.
    const qsizetype row = file.indexOf(QByteArray::fromHex("1000010000000000000000e4e8c0"));
    ASSERT_GE(row, 0);
    // The row's page is 4096 bytes, and its mask sits in that page's last two bytes. A row found
    // at offset 10000 lies on page 2, giving (2 + 1) × 4096 − 2 = 12286.
    const qsizetype maskByte = (row / 4096 + 1) * 4096 - 2;
    // 0x10 is bit 4 of the mask's first byte, that is, column 4.
    file[maskByte] = static_cast<char>(file[maskByte] | 0x10);
    const QString source = folder.filePath(u"vazio.mdb"_s);
    writeAll(source, file);

    const ImportResult result =
        importLegacyDatabase(source, folder.databasePath(), DataStore::defaultPassword());

    ASSERT_TRUE(result.ok) << result.message.toStdString();
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    // The edited column reads as empty text, while its neighbour, untouched, stays NULL.
    EXPECT_EQ(queryRows(connection,
                        uR"(SELECT Forenames_Master_or_Father, Surname_Master_or_Father
                                        FROM merchant_taylors WHERE "Id No" = 1)"_s),
              Rows({{u"\"\""_s, u"NULL"_s}}));
}

// Auto-numbers become `INTEGER` keys, and text keeps its Access length as `VARCHAR(n)`. Memos
// become `TEXT`, dates `DATE`, Yes/No `BOOLEAN`, and a numeric keeps its precision and scale, as
// in `NUMERIC(12,3)` for -1110.554.
TEST(LegacyImport, GivesEachAccessTypeTheRegistersType) {
    ImportedDatabase merchants(legacyFixture(QStringLiteral("meza-merchant-taylors-a2000.mdb")));
    ImportedDatabase users(legacyFixture(QStringLiteral("node-adodb-users-a2003.mdb")));
    ImportedDatabase functions(legacyFixture(QStringLiteral("ucanaccess-functions-a2000.mdb")));
    ImportedDatabase noRoman(legacyFixture(QStringLiteral("ucanaccess-noroman-a2000.mdb")));

    EXPECT_EQ(
        tableColumns(merchants.connection(), QStringLiteral("merchant_taylors")),
        QStringList({u"Id No INTEGER key"_s, u"Surname VARCHAR(50)"_s, u"Forenames VARCHAR(50)"_s,
                     u"How Admitted VARCHAR(50)"_s, u"Forenames_Master_or_Father VARCHAR(255)"_s,
                     u"Surname_Master_or_Father VARCHAR(255)"_s, u"Notes VARCHAR(150)"_s,
                     u"Date of order of Court DATE"_s, u"Freedom DATE"_s, u"Livery DATE"_s,
                     u"Remarks TEXT"_s, u"Source Ref VARCHAR(50)"_s}));
    EXPECT_EQ(
        tableColumns(users.connection(), QStringLiteral("Users")),
        QStringList({u"UserId INTEGER key"_s, u"UserName VARCHAR(255)"_s, u"UserSex VARCHAR(255)"_s,
                     u"UserBirthday DATE"_s, u"UserMarried BOOLEAN"_s}));
    // Here `id` comes out as a plain `INT`, not a key.
    EXPECT_EQ(tableColumns(functions.connection(), QStringLiteral("t_funcs")),
              QStringList({u"id INT"_s, u"descr TEXT"_s, u"num NUMERIC(12,3)"_s, u"date0 DATE"_s}));
    EXPECT_EQ(tableColumns(noRoman.connection(), QStringLiteral("t_noroman")),
              QStringList({u"ID INTEGER key"_s, u"end VARCHAR(50)"_s,
                           u"q3¹²³¼½¾ß€Ð×ÝÞðýþäüöß VARCHAR(50)"_s}));
}

TEST(LegacyImport, ReadsAPasswordProtectedFileAsItsUnprotectedTwin) {
    ImportedDatabase locked(legacyFixture(QStringLiteral("mdb-reader-password-a2000.mdb")));
    ImportedDatabase open(legacyFixture(QStringLiteral("mdb-reader-nopassword-a2000.mdb")));
    ASSERT_TRUE(locked.result().ok) << locked.result().message.toStdString();
    ASSERT_TRUE(open.result().ok) << open.result().message.toStdString();

    const QString everything = QStringLiteral("SELECT * FROM Table1 ORDER BY ID");
    EXPECT_EQ(queryRows(locked.connection(), everything), queryRows(open.connection(), everything));
    EXPECT_EQ(tableColumns(locked.connection(), QStringLiteral("Table1")),
              tableColumns(open.connection(), QStringLiteral("Table1")));
    // The summaries are equal too, so the password changes nothing the user is told.
    EXPECT_EQ(locked.result().message, open.result().message);
}

TEST(LegacyImport, ReportsTablesAndRowsAndLogsThemBesideTheDatabase) {
    std::vector<std::tuple<QString, int, int>> progress;
    // Called as each table starts and ends, with the number of tables done and the total.
    ImportedDatabase database(legacyFixture(QStringLiteral("meza-merchant-taylors-a2000.mdb")),
                              [&progress](const QString& table, int done, int total) {
                                  progress.emplace_back(table, done, total);
                              });

    const ImportResult& result = database.result();
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ASSERT_EQ(result.tables.size(), 1U);
    EXPECT_EQ(result.tables[0].sourceName, u"merchant_taylors"_s);
    EXPECT_EQ(result.tables[0].rows, 20);
    EXPECT_EQ(result.message,
              u"Importação concluída: 1 tabela, 20 registros.\r\nmerchant_taylors: 20 registros"_s);
    const std::vector<std::tuple<QString, int, int>> expectedProgress{
        {u"merchant_taylors"_s, 0, 1}, {u"merchant_taylors"_s, 1, 1}};
    EXPECT_EQ(progress, expectedProgress);

    // The log written beside the database names the source file. It holds the summary with plain
    // line breaks, where the message uses "\r\n".
    const QString log =
        QString::fromUtf8(readAll(database.folder().filePath(QStringLiteral("importacao.log"))));
    EXPECT_TRUE(log.contains(u"meza-merchant-taylors-a2000.mdb"_s)) << log.toStdString();
    EXPECT_TRUE(
        log.contains(u"Importação concluída: 1 tabela, 20 registros.\n"_s
                     u"merchant_taylors: 20 registros"_s))
        << log.toStdString();
}

// The folder starts with a database, which the import replaces.
TEST(LegacyImport, ReplacesAnExistingDatabaseAndKeepsItBeside) {
    TemporaryProgramFolder folder;
    const QByteArray before = readAll(folder.databasePath());

    const ImportResult result =
        importLegacyDatabase(legacyFixture(QStringLiteral("node-adodb-users-a2003.mdb")),
                             folder.databasePath(), DataStore::defaultPassword());

    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The previous database is kept byte for byte beside the new one under `.anterior`.
    EXPECT_EQ(readAll(folder.databasePath() + QStringLiteral(".anterior")), before);
    // The `.importando` file the import writes to is gone once the import succeeds.
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral(".importando")));
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    EXPECT_EQ(queryRows(connection, QStringLiteral("SELECT count(*) FROM Users")),
              Rows({{u"3"_s}}));
}

}  // namespace
}  // namespace velorina::testing
