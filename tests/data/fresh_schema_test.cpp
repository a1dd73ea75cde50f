/*
 * Checks creation of the program's fresh database. A fixture makes one in a temporary folder
 * before each test, passing a fixed date. Tests then open it through SqliteConnection or the raw
 * engine API and check its encryption, its shipped lookup rows, its counters, its column order and
 * that it can be read without the program's own functions. They also check that an existing file
 * is never overwritten. A separate test checks columnLength.
 */
#include "data/fresh_schema.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "database_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace velorina {
namespace {

using testing::ColumnFacts;
using testing::columnFacts;
using testing::firstColumn;

// The range is inclusive: numbers(1, 31) gives the 31 texts "1" to "31", and first > last gives an
// empty list.
QStringList numbers(int first, int last) {
    QStringList texts;
    for (int n = first; n <= last; ++n) {
        texts << QString::number(n);
    }
    return texts;
}

class FreshDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QString reason;
        // reason is filled only on failure and then shown with the failed assertion.
        ASSERT_TRUE(createFreshDatabase(path, DataStore::defaultPassword(), today, &reason))
            << reason.toStdString();
    }

    // Opens and closes its own connection on each call, so no connection stays open between
    // checks.
    QStringList column(const QString& sql) {
        SqliteConnection connection(path, DataStore::defaultPassword());
        return firstColumn(connection, sql);
    }

    // folder is declared before path, and members are initialized in declaration order, so path
    // can use folder.path().
    QTemporaryDir folder;
    QString path = QDir(folder.path()).filePath(DataStore::databaseFileName());
    // The date passed to createFreshDatabase is fixed, so the result does not depend on the clock.
    QDate today{2026, 3, 5};
};

TEST_F(FreshDatabaseTest, IsEncryptedWithTheDatabasePassword) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain engine file begins with these 16 bytes, the text and its terminating zero; an
    // encrypted one must not.
    EXPECT_NE(file.read(16), QByteArray("SQLite format 3", 16));
    EXPECT_NO_THROW(SqliteConnection(path, DataStore::defaultPassword()));
    // Opening with a wrong key throws while the connection is being built.
    EXPECT_THROW(SqliteConnection(path, QStringLiteral("000000")), DbError);
}

TEST_F(FreshDatabaseTest, ShipsTheLookupRows) {
    EXPECT_EQ(column(QStringLiteral("SELECT Codigo || ' ' || meses || ' ' || NumeroMes "
                                    "FROM TBMeses ORDER BY Codigo")),
              QStringList({QStringLiteral("1 JANEIRO 1"), QStringLiteral("2 FEVEREIRO 2"),
                           QStringLiteral("3 MARÇO 3"), QStringLiteral("4 ABRIL 4"),
                           QStringLiteral("5 MAIO 5"), QStringLiteral("6 JUNHO 6"),
                           QStringLiteral("7 JULHO 7"), QStringLiteral("8 AGOSTO 8"),
                           QStringLiteral("9 SETEMBRO 9"), QStringLiteral("10 OUTUBRO 10"),
                           QStringLiteral("11 NOVEMBRO 11"), QStringLiteral("12 DEZEMBRO 12")}));
    EXPECT_EQ(column(QStringLiteral("SELECT Dia FROM TBdias")), numbers(1, 31));
    EXPECT_EQ(column(QStringLiteral("SELECT ano FROM TBAnos")), numbers(1900, 2036));
    EXPECT_EQ(column(QStringLiteral("SELECT Cargo FROM TBTipoOficial")),
              QStringList({QStringLiteral("PRESBÍTERO"), QStringLiteral("DIÁCONO")}));
    // The password table ships with no rows.
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM TBSenha")),
              QStringList{QStringLiteral("0")});
}

TEST_F(FreshDatabaseTest, HasOneCounterRowAtZeroInEachCounter) {
    for (const QString& counter :
         {QStringLiteral("TBNumeracao"), QStringLiteral("TBNumeracaoNaoComungante"),
          QStringLiteral("TBNumeracaoPastor")}) {
        // Each counter holds one row, Codigo 1, whose Numeracao is stored as the text '0' rather
        // than the integer 0.
        EXPECT_EQ(column(QStringLiteral("SELECT Codigo || ':' || typeof(Numeracao) || ':' || "
                                        "Numeracao FROM ") +
                         counter),
                  QStringList{QStringLiteral("1:text:0")})
            << counter.toStdString();
    }
}

TEST_F(FreshDatabaseTest, KeepsTheColumnOrderOfTablesWrittenByPosition) {
    // Each list is a table name followed by its columns in the order expected.
    const QList<QStringList> tables{
        {QStringLiteral("TBSenha"), QStringLiteral("Codigo"), QStringLiteral("Usuario"),
         QStringLiteral("senha")},
        {QStringLiteral("TBOficiais"), QStringLiteral("Codigo"), QStringLiteral("Membro"),
         QStringLiteral("CargoOficial"), QStringLiteral("DataInvestidura"),
         QStringLiteral("DataInicial"), QStringLiteral("DataFinal"), QStringLiteral("ata"),
         QStringLiteral("Ativo"), QStringLiteral("OndeCongrega"), QStringLiteral("ano"),
         QStringLiteral("CodigoMembro")},
        {QStringLiteral("TBCargosConselho"), QStringLiteral("Codigo"), QStringLiteral("Presidente"),
         QStringLiteral("VicePresidente"), QStringLiteral("Secretário"),
         QStringLiteral("Tesoureiro"), QStringLiteral("ata"), QStringLiteral("ano")},
        {QStringLiteral("TBJunta"), QStringLiteral("Codigo"), QStringLiteral("Presidente"),
         QStringLiteral("Secretario"), QStringLiteral("Tesoureiro"), QStringLiteral("Ata"),
         QStringLiteral("Ano")},
    };
    SqliteConnection connection(path, DataStore::defaultPassword());
    for (const QStringList& table : tables) {
        QStringList names;
        for (const ColumnFacts& facts : columnFacts(connection, table.front())) {
            names << facts.name;
        }
        EXPECT_EQ(names, table.mid(1)) << table.front().toStdString();
    }
}

TEST_F(FreshDatabaseTest, StaysReadableWithoutTheProgramsComparison) {
    // The standard shell, given the key, has none of the functions the program installs.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    const QByteArray key = DataStore::defaultPassword().toUtf8();
    // The key is given before the first read of the handle.
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    char* error = nullptr;
    const int result = sqlite3_exec(db,
                                    "SELECT * FROM TBMembros WHERE Membro = 'a' "
                                    "AND Mes1 LIKE 'J%' ORDER BY Membro, OndeCongrega",
                                    nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
    // Frees the message the engine allocated; error stays null when the statement succeeded.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(FreshDatabaseTest, NeverOverwritesAnExistingFile) {
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QString reason;
    // An existing database is refused, and a reason is given.
    EXPECT_FALSE(createFreshDatabase(path, DataStore::defaultPassword(), today, &reason));
    EXPECT_FALSE(reason.isEmpty());

    const QString other = QDir(folder.path()).filePath(QStringLiteral("outro.mdb"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dados de outro programa");
    }
    // A file of another program is refused too; this call passes no reason pointer.
    EXPECT_FALSE(createFreshDatabase(other, DataStore::defaultPassword(), today));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(otherFile.readAll(), QByteArray("dados de outro programa"));
    // Only the two files written above are present, so a refused creation leaves no temporary
    // file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no file left behind";
}

TEST(ColumnLength, IsTheWidthOfEachTextColumn) {
    struct Case {
        const char* table;
        const char* column;
        int length;
    };
    const Case cases[] = {
        {"TbIgrejas", "endereco", 60},  // VARCHAR(60), any spelling of the names
        {"TBIGREJAS", "Endereco", 60},
        {"TbIgrejas", "Igreja", 255},  // a text column without a width
        {"TBCongregacoes", "Congregacao", 255},
        {"TBCongregacoes", "Igreja", 60},
        {"TBRelMembros", "Registro", 200},
        {"TbIgrejas", "Codigo", 0},      // the key
        {"TBMembros", "Nascimento", 0},  // a date
        {"TbIgrejas", "DataOrganização", 0},
        {"TbIgrejas", "nada", 0},
        {"TBNada", "Igreja", 0},
    };
    // The names are passed as given, so the mixed spellings in the cases test matching regardless
    // of case.
    for (const Case& each : cases) {
        EXPECT_EQ(columnLength(QString::fromUtf8(each.table), QString::fromUtf8(each.column)),
                  each.length)
            << each.table << "." << each.column;
    }
}

}  // namespace
}  // namespace velorina
