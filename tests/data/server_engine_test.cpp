/*
 * Tests the program against a database server and against its own file. The first tests need no
 * server. They check how statements are rewritten into the server's dialect and how the [banco]
 * group of velorina.ini decides between file and server, along with the key. The ServerEngine
 * tests check three things: connection refusals, sorting, comparison and refused NUL text behaving
 * alike on both engines, and schema upgrades changing nothing on a fresh server database. They
 * also cover a connection dropped in the middle of a unit. ChurchOn lets one body of steps run on
 * either engine. Each run writes inside a committed WriteUnit and reads between AbreDB and
 * FechaDB.
 */
#include "data/data_store.h"
#include "data/database_settings.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/schema_upgrade.h"
#include "data/server_connection.h"
#include "data/server_sql.h"
#include "data/write_unit.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::StringLiterals;
using testing::ScriptedPrompt;
using testing::ServerTestDatabase;
using testing::TemporaryProgramFolder;

// One row of the translation table: the program's statement, the exact text the server should get,
// and the row key passed to translateForServer. The cases below show what it does: with "Codigo",
// rowid and _rowid_ become "codigo" and an INSERT gains RETURNING "codigo"; with the empty
// default, the same INSERT gets no RETURNING.
struct Translation {
    const char* program;
    const char* server;
    const char* rowKey = "";  // the auto-number key of the statement's table
};

class ServerTranslation : public ::testing::TestWithParam<Translation> {};

TEST_P(ServerTranslation, SpeaksTheServersDialect) {
    // Every row of the table must also come out not flagged, so each row that names rowid supplies
    // a row key.
    const ServerStatement statement = translateForServer(QString::fromUtf8(GetParam().program),
                                                         QString::fromUtf8(GetParam().rowKey));
    EXPECT_EQ(statement.text, QString::fromUtf8(GetParam().server));
    EXPECT_FALSE(statement.namesRowWithoutKey);
}

// A row of a table without a key has no lasting name on the server: a statement naming one
// must not run, whatever it would hit.
TEST(ServerTranslationOfKeylessRows, IsRefusedWhereARowIsNamed) {
    // With no row key, an UPDATE that picks its row by rowid is flagged.
    EXPECT_TRUE(translateForServer(u"UPDATE TBRelNiver SET Membro = ? WHERE rowid = ?"_s)
                    .namesRowWithoutKey);
    EXPECT_TRUE(translateForServer(u"SELECT _rowid_, * FROM TBRelNiver"_s).namesRowWithoutKey);
    // Only naming one row is refused: ordering a keyless table by rowid still passes.
    EXPECT_FALSE(
        translateForServer(u"SELECT Membro FROM TBRelNiver ORDER BY rowid"_s).namesRowWithoutKey);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ServerTranslation,
    ::testing::Values(
        Translation{"Select * from TBMembros where Codigo = ? and Sexo = ?",
                    "Select * from TBMembros where Codigo = $1 and Sexo = $2"},
        Translation{R"(SELECT "Membro" FROM [TBMembros] WHERE Nome = 'Ana "X" ?')",
                    R"(SELECT "membro" FROM tbmembros WHERE Nome = 'Ana "X" ?')"},
        Translation{
            "Select * from TBOficiais where Ativo like 'SIM%'",
            R"(Select * from TBOficiais where lower((Ativo)::text COLLATE "und-x-icu") like lower(('SIM%')::text COLLATE "und-x-icu"))"},
        Translation{
            R"(Select * from TBMembros where Membro not like ? ESCAPE '\')",
            R"(Select * from TBMembros where lower((Membro)::text COLLATE "und-x-icu") not like lower(($1)::text COLLATE "und-x-icu") ESCAPE '\')"},
        Translation{
            "SELECT 1 FROM T m WHERE m.Membro LIKE 'A%'",
            R"(SELECT 1 FROM T m WHERE lower((m.Membro)::text COLLATE "und-x-icu") LIKE lower(('A%')::text COLLATE "und-x-icu"))"},
        Translation{"SELECT Igreja FROM TbIgrejas ORDER BY rowid DESC LIMIT 1",
                    "SELECT Igreja FROM TbIgrejas ORDER BY \"codigo\" DESC LIMIT 1", "Codigo"},
        Translation{"DELETE FROM \"TBMembros\" WHERE _rowid_ = ?",
                    "DELETE FROM \"tbmembros\" WHERE \"codigo\" = $1", "Codigo"},
        Translation{"SELECT _rowid_, * FROM \"TBMembros\" WHERE Codigo = ?",
                    "SELECT \"codigo\", * FROM \"tbmembros\" WHERE Codigo = $1", "Codigo"},
        Translation{"UPDATE \"TBMembros\" SET \"Membro\" = ? WHERE _rowid_ = ?",
                    "UPDATE \"tbmembros\" SET \"membro\" = $1 WHERE \"codigo\" = $2", "Codigo"},
        Translation{"CREATE TABLE T (Membro VARCHAR(255) COLLATE NOCASE)",
                    "CREATE TABLE T (Membro VARCHAR(255) COLLATE velorina_texto)"},
        Translation{"SELECT a FROM t ORDER BY a COLLATE \"C\"",
                    "SELECT a FROM t ORDER BY a COLLATE \"C\""},
        Translation{"PRAGMA secure_delete = ON", ""},
        Translation{"Select * from TBMembros where 0", "Select * from TBMembros where false"},
        Translation{"Select * from T where A = 0 and 1 order by A",
                    "Select * from T where A = 0 and true order by A"},
        Translation{"INSERT INTO T (A) VALUES (?);",
                    "INSERT INTO T (A) VALUES ($1) RETURNING \"codigo\"", "Codigo"},
        Translation{"INSERT INTO T (A) VALUES (?);", "INSERT INTO T (A) VALUES ($1)"}));

// velorina.ini's [banco] group, and what the program makes of it.
struct Setting {
    // The text written verbatim as velorina.ini, and whether the choice should name the server.
    const char* ini;
    bool onServer;
    const char* problemHas;  // empty: no problem
};

class DatabaseSetting : public ::testing::TestWithParam<Setting> {};

// The problem is matched by substring, so a case pins only the word that identifies it, not the
// whole message.
TEST_P(DatabaseSetting, IsReadOrRefusedPlainly) {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(u"velorina.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().ini);
    file.close();
    const DatabaseChoice choice = configuredDatabase(folder.path());
    EXPECT_EQ(choice.onServer, GetParam().onServer);
    const QString expected = QString::fromUtf8(GetParam().problemHas);
    if (expected.isEmpty()) {
        EXPECT_TRUE(choice.problem.isEmpty()) << choice.problem.toStdString();
    } else {
        EXPECT_TRUE(choice.problem.contains(expected)) << choice.problem.toStdString();
    }
}

// With no tipo, a senha alone still means the file. A full postgresql group keeps working with
// trailing "; ..." notes. An unknown tipo falls back to the file and reports a problem. The last
// three still report onServer with a problem: one lacks servidor=, one has a porta that is not a
// number, and one has an ssl value other than sim.
INSTANTIATE_TEST_SUITE_P(
    Ini, DatabaseSetting,
    ::testing::Values(
        Setting{"[banco]\nsenha=580913\n", false, ""},
        Setting{"[banco]\ntipo=arquivo\n", false, ""},
        Setting{"[banco]\ntipo=postgresql        ; o servidor\nservidor=db.igreja\nporta=5432\n"
                "nome=rol\nusuario=secretaria\nsenha=a,b;c ; nota\nssl=sim\n",
                true, ""},
        Setting{"[banco]\ntipo=mysql\n", false, "não é conhecido"},
        Setting{"[banco]\ntipo=postgresql\nnome=rol\nusuario=u\n", true, "servidor="},
        Setting{"[banco]\ntipo=postgresql\nservidor=h\nnome=rol\nusuario=u\nporta=abc\n", true,
                "porta"},
        Setting{"[banco]\ntipo=postgresql\nservidor=h\nnome=rol\nusuario=u\nssl=talvez\n", true,
                "ssl"}));

// The senha in another group is ignored. In [banco], "a,b;c ; a senha do servidor" yields a,b;c:
// the commas and the semicolon inside the value stay, and only the spaced note after it is
// dropped.
TEST(DatabaseSetting, KeepsCommasAndSemicolonsOfThePassword) {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(u"velorina.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[outra]\nsenha=x\n[banco]\ntipo=postgresql\nservidor=h\nnome=n\nusuario=u\n"
        "senha=a,b;c ; a senha do servidor\n");
    file.close();
    EXPECT_EQ(configuredDatabase(folder.path()).server.password, u"a,b;c"_s);
    // With a server named, the file's key is its own setting.
    EXPECT_EQ(configuredDatabasePassword(folder.path()), DataStore::defaultPassword());
}

// Without servidor, senha is the file's key. With servidor named, chave is the key, and when chave
// is absent the default key is used, even if senha is set, since senha then belongs to the server.
TEST(DatabaseSetting, TheFilesKeyIsSenhaWithoutAServerAndChaveWithOne) {
    struct Case {
        const char* ini;
        QString key;
    };
    for (const Case& each :
         {Case{"[banco]\nsenha=segredo\n", u"segredo"_s},
          Case{"[banco]\nservidor=h\nnome=n\nusuario=u\nsenha=do servidor\nchave=k\n", u"k"_s},
          Case{"[banco]\ntipo=postgresql\nservidor=h\nsenha=s\n", DataStore::defaultPassword()}}) {
        QTemporaryDir folder;
        QFile file(QDir(folder.path()).filePath(u"velorina.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each.ini);
        file.close();
        EXPECT_EQ(configuredDatabasePassword(folder.path()), each.key) << each.ini;
    }
}

// A program folder whose church is kept in a fresh file, or in a new database on the test
// server that its velorina.ini names.
struct ChurchOn {
    // On the server, the folder gets no database file; a new test database is made and its
    // settings are written into the folder. Because folder is declared before database, the path
    // exists here, and the server database is destroyed before the folder.
    explicit ChurchOn(bool onServer)
        : folder(onServer ? TemporaryProgramFolder::Database::None
                          : TemporaryProgramFolder::Database::Fresh) {
        if (onServer) {
            database = std::make_unique<ServerTestDatabase>(*testing::testServer());
            database->writeSettings(folder.path());
        }
    }
    TemporaryProgramFolder folder;
    std::unique_ptr<ServerTestDatabase> database;
};

class ServerEngine : public ::testing::Test {
  protected:
    // Every test of this fixture starts through VELORINA_NEED_TEST_SERVER, before any connection
    // is tried.
    void SetUp() override { VELORINA_NEED_TEST_SERVER(); }
};

// Three copies of the test server's settings, each broken one way: wrong password, unknown
// database name, and port 1, where nothing is expected to answer. Each must make the constructor
// throw a DbError whose text names the problem and the settings' label. engineConditionMessage
// must pass that text through unchanged.
TEST_F(ServerEngine, RefusesToConnectWithOnePlainMessage) {
    const ServerSettings server = *testing::testServer();
    struct Case {
        ServerSettings settings;
        QString has;
    };
    ServerSettings wrongPassword = server;
    wrongPassword.password = u"errada"_s;
    ServerSettings missingDatabase = server;
    missingDatabase.name = u"nao_existe"_s;
    ServerSettings unreachable = server;
    unreachable.port = 1;
    for (const Case& each : {Case{wrongPassword, u"recusou o usuário"_s},
                             Case{missingDatabase, u"não existe no servidor"_s},
                             Case{unreachable, u"Não foi possível conectar"_s}}) {
        try {
            ServerConnection connection(each.settings);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "connected to " << each.settings.label().toStdString();
        } catch (const DbError& error) {
            EXPECT_TRUE(error.description().contains(each.has))
                << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(each.settings.label()));
            EXPECT_EQ(engineConditionMessage(error, each.settings.label()), error.description());
        }
    }
}

// The same names, stored on the file and on the server, sort and compare the same.
TEST_F(ServerEngine, SortsAndComparesNamesAsTheFileDoes) {
    // Names that differ only by case, accent, cedilla, tilde, hyphen, apostrophe or doubled space,
    // so that any difference between the two engines' collations shows up in the results.
    const QStringList names = {
        u"JOÃO DA SILVA"_s, u"joao da silva"_s, u"João Batista"_s, u"ÁGUEDA LIMA"_s,
        u"AGUEDA LIMA"_s,   u"Ana Maria"_s,     u"ANA-MARIA"_s,    u"ana maria"_s,
        u"Ângela"_s,        u"Zélia"_s,         u"zelia"_s,        u"Çabra"_s,
        u"CABRAL"_s,        u"Érica"_s,         u"ERICA"_s,        u"Ítalo"_s,
        u"Otávio"_s,        u"Óscar"_s,         u"OSCAR"_s,        u"Úrsula"_s,
        u"D'Ávila"_s,       u"Davila"_s,        u"Maria  Souza"_s, u"Maria Souza"_s,
        u"maria souza"_s,   u"Ñandu"_s,         u"Nando"_s};
    struct Result {
        QStringList ordered;
        QStringList equal;
        QStringList like;
    };
    // Builds a fresh church on one engine and inserts every name in one committed unit. It then
    // reads three result lists. The inner block ends the store before the lambda returns, so the
    // store closes while its folder or server database still exists.
    const auto run = [&](bool onServer) {
        const ChurchOn place(onServer);
        const TemporaryProgramFolder& folder = place.folder;
        ScriptedPrompt prompt;
        Result result;
        {
            DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
            WriteUnit unit(store);
            for (const QString& name : names) {
                store.connection().execute(u"INSERT INTO TBMembros (Membro) VALUES (?)"_s, {name});
            }
            unit.commit();
            // Each read is its own read unit, opened by AbreDB and closed by FechaDB, and collects
            // the Membro column in row order.
            const auto read = [&](const QString& sql, const QVariantList& params) {
                QStringList values;
                store.AbreDB();
                store.openRecordSet(sql, CursorUse::List, params);
                while (!store.rs().eof()) {
                    values << store.rs().text(u"Membro"_s);
                    store.rs().moveNext();
                }
                store.FechaDB();
                return values;
            };
            // Codigo breaks ties, so names that sort equal come back in insertion order on both
            // engines and the lists can be compared exactly.
            result.ordered = read(u"SELECT Membro FROM TBMembros ORDER BY Membro, Codigo"_s, {});
            // Comparison ignores case but not accents: "joão da silva" matches only JOÃO DA SILVA,
            // not joao da silva.
            result.equal = read(u"SELECT Membro FROM TBMembros WHERE Membro = ? ORDER BY Codigo"_s,
                                {u"joão da silva"_s});
            // The same rule holds for LIKE: "á%" matches ÁGUEDA LIMA only, not AGUEDA LIMA or Ana
            // Maria.
            result.like = read(
                u"SELECT Membro FROM TBMembros WHERE Membro LIKE ? ESCAPE '\\' ORDER BY Codigo"_s,
                {u"á%"_s});
        }
        return result;
    };
    const Result file = run(false);
    const Result server = run(true);
    // The order is not fixed here; the server must simply agree with the file.
    EXPECT_EQ(server.ordered, file.ordered);
    EXPECT_EQ(server.equal, (QStringList{u"JOÃO DA SILVA"_s}));
    EXPECT_EQ(file.equal, server.equal);
    EXPECT_EQ(server.like, (QStringList{u"ÁGUEDA LIMA"_s}));
    EXPECT_EQ(file.like, server.like);
}

// A text either engine would keep otherwise than given (the server cuts it at a NUL) is
// refused alike on both, and nothing of the unit is kept; other control characters are
// kept whole on both.
TEST_F(ServerEngine, TextWithANulIsRefusedAlikeAndOtherTextKeptAlike) {
    // The QChar makes a NUL inside the string, rather than ending it.
    const QString withNul = u"H11 antes"_s + QChar(u'\0') + u"depois"_s;
    const QString withOthers = u"H11\u0001 antes\tdepois\u001f"_s;
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "server" : "file");
        const ChurchOn place(onServer);
        const TemporaryProgramFolder& folder = place.folder;
        ScriptedPrompt prompt;
        DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
        const QString insert = u"INSERT INTO TBMembros (Membro) VALUES (?)"_s;
        {
            WriteUnit unit(store);
            // ANTES is written first in the same unit. It must vanish with the failed write, which
            // the check at the end shows.
            store.connection().execute(insert, {u"ANTES"_s});
            try {
                store.connection().execute(insert, {withNul});
                ADD_FAILURE() << "a text with a NUL was taken";
            } catch (const DbError& error) {
                // Both engines must give the same error number and the same text, not each
                // engine's own error.
                EXPECT_EQ(error.number(), DbError::kTextNotStorable);
                EXPECT_EQ(error.description(),
                          u"Um texto a gravar tem o caractere nulo, que o banco "
                          u"de dados não guarda. Nada foi gravado."_s);
            }
            // Left without a commit: nothing of the unit is kept.
        }
        {
            WriteUnit unit(store);
            store.connection().execute(insert, {withOthers});
            unit.commit();
        }
        QStringList stored;
        store.AbreDB();
        store.openRecordSet(u"SELECT Membro FROM TBMembros ORDER BY Codigo"_s, CursorUse::List);
        while (!store.rs().eof()) {
            stored << store.rs().text(u"Membro"_s);
            store.rs().moveNext();
        }
        store.FechaDB();
        EXPECT_EQ(stored, QStringList{withOthers});
    }
}

}  // namespace
}  // namespace velorina

namespace velorina {
namespace {

// Every table with its columns and their declared types, as the server describes them.
QStringList described(Connection& connection) {
    // Builds one string per table, such as tbmembros(codigo:COUNTER,...), in the order tableNames
    // and tableColumns give. Two runs can then be compared as plain lists.
    QStringList tables;
    for (const QString& table : connection.tableNames()) {
        QStringList columns;
        for (const StoredColumn& column : connection.tableColumns(table)) {
            columns << column.name + u':' + column.type;
        }
        tables << table + u'(' + columns.join(u',') + u')';
    }
    return tables;
}

// A new server database gets the register's schema when the program first connects; the
// upgrades then find everything in place, change nothing, and leave every unit usable.
TEST_F(ServerEngine, UpgradesFindANewDatabaseCompleteAndChangeNothing) {
    ServerTestDatabase database(*testing::testServer());
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    database.writeSettings(folder.path());
    ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    store.AbreDB();
    // Taken before any upgrade runs, as the schema the first connection made.
    const QStringList fresh = described(store.connection());
    store.FechaDB();
    // Two runs show that repeating the upgrades also changes nothing.
    for (int run = 0; run < 2; ++run) {
        SchemaUpgrade(store).runAll();
        store.AbreDB();
        EXPECT_EQ(described(store.connection()), fresh) << "run " << run;
        store.FechaDB();
    }
    // The upgrades raised no prompt at all on a complete database.
    EXPECT_TRUE(prompt.all().empty());
    // Shows the schema really exists: names come back lowercased, and the key column is reported
    // as COUNTER.
    EXPECT_FALSE(fresh.filter(u"tbmembros(codigo:COUNTER,"_s).isEmpty())
        << fresh.join(u'\n').toStdString();
}

}  // namespace
}  // namespace velorina

namespace velorina {
namespace {

// The server drops the station's connection in the middle of a unit (a restart, the
// network): the station is told in plain words, nothing of the unit is kept, and the next
// unit connects again.
TEST_F(ServerEngine, ALostConnectionKeepsNothingOfTheUnitAndTheNextUnitConnectsAgain) {
    ServerTestDatabase database(*testing::testServer());
    TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    database.writeSettings(folder.path());
    ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    // The unit stays open with PERDIDO written but not committed.
    WriteUnit unit(store);
    store.connection().execute(u"INSERT INTO TBMembros (Membro) VALUES (?)"_s, {u"PERDIDO"_s});
    // A second connection to the same database ends every other session on it except its own,
    // which includes the store's session.
    ServerConnection(database.settings())
        .execute(
            u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
            "current_database() AND pid <> pg_backend_pid()"_s);
    try {
        unit.commit();
        ADD_FAILURE() << "the unit was reported kept";
    } catch (const DbError& error) {
        // The error must be classed as a lost server. Its message must say the connection was lost
        // and that nothing was changed.
        EXPECT_EQ(engineCondition(error), EngineCondition::ServerLost);
        const QString message = engineConditionMessage(error, store.place());
        EXPECT_TRUE(message.startsWith(u"A conexão com o servidor "_s)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"Nada foi alterado"_s));
    }
    // The failed unit is abandoned before the next AbreDB, which then has to connect again.
    store.abandonUnitOfWork();
    store.AbreDB();
    store.openRecordSet(u"SELECT count(*) AS n FROM TBMembros WHERE Membro = ?"_s,
                        CursorUse::Lookup, {u"PERDIDO"_s});
    // A count of 0 shows the row written before the drop was not kept.
    EXPECT_EQ(store.rs().text(0), u"0"_s);
    store.FechaDB();
}

}  // namespace
}  // namespace velorina
