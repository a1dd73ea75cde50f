// Moving a church's database between two connections: every table and value arrives, the
// rows are counted on both sides, and a refused or failing copy leaves the target as it was.
#include "data/database_transfer.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "round_trip.h"
#include "support/church_database.h"
#include "support/connection_doubles.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QFileInfo>

#include <algorithm>

#include <gtest/gtest.h>

namespace velorina::testing {
namespace {

// Keeps the tables' order, so comparing two results checks order as well as names.
QStringList namesOf(const std::vector<TableContents>& contents) {
    QStringList names;
    for (const TableContents& table : contents) {
        names << table.name;
    }
    return names;
}

// Returns the first column of the first row, or -1 when the statement yields no row.
qint64 single(Connection& connection, const QString& sql) {
    Statement statement = connection.prepare(sql);
    return statement.step() ? statement.columnInt64(0) : -1;
}

// The folder of a church with every kind of record, made once for the whole suite.
class ChurchFolder {
  public:
    // The function-local static is built on first use and then shared by every test in the run.
    // That is only sound because each test reads it as the source of a copy.
    static const TemporaryProgramFolder& get() {
        static const std::unique_ptr<TemporaryProgramFolder> folder = [] {
            auto made =
                std::make_unique<TemporaryProgramFolder>(TemporaryProgramFolder::Database::None);
            fillWithEveryKindOfRecord(made->path());
            return made;
        }();
        return *folder;
    }
};

// Copies the church file into the parameter's middle engine, then from there into a new file. The
// third file is compared with the first, so losses in either direction show up.
TEST_P(RoundTrip, EveryTableAndValueComesBackEqual) {
    if (GetParam().needsTestServer) {
        VELORINA_NEED_TEST_SERVER();
    }
    const TemporaryProgramFolder work(TemporaryProgramFolder::Database::None);
    SqliteConnection first(ChurchFolder::get().databasePath(), DataStore::defaultPassword());
    const std::unique_ptr<Connection> middle =
        GetParam().open(work.filePath(QStringLiteral("meio.mdb")));
    const TransferOutcome there = copyEveryTable(first, *middle);
    ASSERT_TRUE(there.done) << there.reason.toStdString();
    const std::unique_ptr<Connection> third =
        emptyDatabaseFile(work.filePath(QStringLiteral("volta.mdb")));
    const TransferOutcome back = copyEveryTable(*middle, *third);
    ASSERT_TRUE(back.done) << back.reason.toStdString();

    // Both sides are read table by table, each with its columns and rows.
    const std::vector<TableContents> expected = databaseContents(first);
    const std::vector<TableContents> returned = databaseContents(*third);
    ASSERT_EQ(namesOf(returned), namesOf(expected));
    // The first copy reports exactly one row count per table it copied.
    ASSERT_EQ(there.tables.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        // Guards the shared fixture: an empty table would make the row comparison pass without
        // copying anything.
        EXPECT_FALSE(expected[i].rows.empty()) << "the church's file lacks a kind of record";
        EXPECT_EQ(returned[i].columns, expected[i].columns);
        EXPECT_EQ(returned[i].rows, expected[i].rows);
        // Counts are looked up by name because the order of the reported tables is not relied on.
        const auto counted =
            std::find_if(there.tables.begin(), there.tables.end(),
                         [&](const TableCount& table) { return table.table == expected[i].name; });
        ASSERT_NE(counted, there.tables.end());
        EXPECT_EQ(counted->rows, static_cast<qint64>(expected[i].rows.size()));
    }

    // The search indexes came along.
    EXPECT_EQ(single(*third, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                            "'index' AND name IN ('TBMembros_NomeAparado', "
                                            "'TBMembros_CodigoSexo')")),
              2);
    // A member registered in the middle gets the number after the highest one copied, not
    // the number of a member deleted before.
    const qint64 highest = single(first, QStringLiteral("SELECT max(Codigo) FROM TBMembros"));
    // Codigo is left out, so the middle engine numbers the row itself. Had the copy not carried
    // the counter on, this could reuse a number below highest.
    middle->execute(QStringLiteral("INSERT INTO TBMembros (Membro) VALUES (?)"),
                    {QStringLiteral("NOVO MEMBRO")});
    EXPECT_EQ(single(*middle, QStringLiteral("SELECT Codigo FROM TBMembros WHERE Membro = "
                                             "'NOVO MEMBRO'")),
              highest + 1);
}

// The third lambda names each instance after the Middle's name field.
INSTANTIATE_TEST_SUITE_P(
    FileEngine, RoundTrip,
    ::testing::Values(Middle{"File", [](const QString& path) { return emptyDatabaseFile(path); }},
                      // Names come back in lower case; the file made from it spells them as
                      // the register does.
                      Middle{"LowerCaseNames",
                             [](const QString& path) -> std::unique_ptr<Connection> {
                                 return std::make_unique<ServerLikeFile>(path);
                             }}),
    [](const ::testing::TestParamInfo<Middle>& info) { return info.param.name; });

// A new database on the test server, dropped once its connection is closed (the base that
// holds it is made first and so ends last). It is as empty as the technician makes it: the
// copy makes what its tables need.
struct HeldServerDatabase {
    std::unique_ptr<ServerTestDatabase> database;
};

class TestServerDatabase : private HeldServerDatabase, public ForwardingConnection {
  public:
    // HeldServerDatabase is the first base, so database is already set when the
    // ForwardingConnection initializer calls database->settings().
    explicit TestServerDatabase(std::unique_ptr<ServerTestDatabase> made)
        : HeldServerDatabase{std::move(made)},
          ForwardingConnection(std::make_unique<ServerConnection>(database->settings())) {}
};

// The third Middle field marks this instance as needing the test server. That makes the test run
// its guard before open calls testServer().
INSTANTIATE_TEST_SUITE_P(
    ServerEngine, RoundTrip,
    ::testing::Values(Middle{"Server",
                             [](const QString&) -> std::unique_ptr<Connection> {
                                 return std::make_unique<TestServerDatabase>(
                                     std::make_unique<ServerTestDatabase>(*testServer()));
                             },
                             true}),
    [](const ::testing::TestParamInfo<Middle>& info) { return info.param.name; });

TEST(CopyEveryTable, RefusesATargetThatIsNotEmptyAndChangesNothing) {
    const TemporaryProgramFolder work(TemporaryProgramFolder::Database::None);
    SqliteConnection church(ChurchFolder::get().databasePath(), DataStore::defaultPassword());
    // The target already holds one table with one row, so the copy must refuse it.
    ServerLikeFile server(work.filePath(QStringLiteral("servidor.mdb")));
    server.execute(
        QStringLiteral("CREATE TABLE TBMembros (Codigo INTEGER PRIMARY KEY, Membro "
                       "TEXT); INSERT INTO TBMembros (Membro) VALUES ('OUTRA IGREJA')"));
    const std::vector<TableContents> before = databaseContents(server);

    const TransferOutcome refused = copyEveryTable(church, server);

    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.targetNotEmpty);
    // One table, reported in lower case because the server-like file returns names that way.
    EXPECT_EQ(refused.reason.toStdString(),
              "o banco de dados do servidor não está vazio: já tem 1 tabela (tbmembros)");
    const std::vector<TableContents> after = databaseContents(server);
    ASSERT_EQ(namesOf(after), namesOf(before));
    // The one existing table keeps its single row unchanged.
    EXPECT_EQ(after[0].rows, before[0].rows);
}

// A target that fails at one step of the copy, on one table.
enum class Fault {
    // Fails the target table's CREATE TABLE before it reaches the engine, so the table never
    // exists.
    TableNotCreated,
    // The table is created, then a trigger aborts the third insert, after two rows are already
    // written.
    WritingStopsMidway,
    // Inserts are swallowed, so the copy ends with fewer rows on the target than in the source.
    RowsLost,
    // Fails when the copy asks the target to carry the table's automatic numbering on.
    AutoNumberNotContinued,
    // Fails any definition statement whose text names the table, such as its search indexes.
    IndexNotCreated
};

// Wraps a new empty file and passes each call through. The exception is calls about table_ at the
// step that fault_ names.
class FaultyTarget : public ForwardingConnection {
  public:
    FaultyTarget(const QString& path, Fault fault, QString table)
        : ForwardingConnection(emptyDatabaseFile(path)), fault_(fault), table_(std::move(table)) {}

    void execute(const QString& sql) override {
        // Matches only statements that begin with "CREATE TABLE " followed by the quoted name.
        const bool creates =
            sql.startsWith(QStringLiteral("CREATE TABLE ") + quoteIdentifier(table_));
        if (creates && fault_ == Fault::TableNotCreated) {
            throw DbError(1, QStringLiteral("sem espaço para a tabela"));
        }
        ForwardingConnection::execute(sql);
        // The trigger needs the table to exist, so it is added after the forwarded CREATE. It
        // fires once the count exceeds 2: rows 1 and 2 go in, and the third insert raises the
        // abort.
        if (creates && fault_ == Fault::WritingStopsMidway) {
            ForwardingConnection::execute(
                QStringLiteral("CREATE TEMP TRIGGER parar AFTER INSERT ON main.%1 WHEN (SELECT "
                               "count(*) FROM main.%1) > 2 BEGIN SELECT RAISE(ABORT, 'disco "
                               "removido'); END")
                    .arg(quoteIdentifier(table_)));
        }
    }
    Statement prepare(const QString& sql) override {
        const QString insert = QStringLiteral("INSERT INTO ") + quoteIdentifier(table_);
        // An insert with, say, four placeholders becomes "SELECT ?,?,?,?". Binding the same values
        // still succeeds, but no row is stored.
        if (fault_ == Fault::RowsLost && sql.startsWith(insert)) {
            // Takes the values and writes nothing.
            return ForwardingConnection::prepare(
                QStringLiteral("SELECT ") +
                QStringList(sql.count(u'?'), QStringLiteral("?")).join(u','));
        }
        return ForwardingConnection::prepare(sql);
    }
    void continueAutoNumbers(const QString& table) override {
        // Throws only for the faulty table under this fault.
        if (fault_ == Fault::AutoNumberNotContinued && table == table_) {
            throw DbError(1, QStringLiteral("contador recusado"));
        }
    }
    void executeDefinition(const QString& sql) override {
        // Matches by substring, so any definition text containing the table name fails.
        if (fault_ == Fault::IndexNotCreated && sql.contains(table_)) {
            throw DbError(1, QStringLiteral("índice recusado"));
        }
        ForwardingConnection::executeDefinition(sql);
    }

  private:
    Fault fault_;
    QString table_;
};

// reason is compared as a prefix of the outcome's reason, so the engine's wording after it may
// vary.
struct FaultCase {
    std::string name;
    Fault fault;
    QString table;
    QString reason;
};

class FailingCopy : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingCopy, LeavesTheTargetEmptyAndSaysWhichTable) {
    const TemporaryProgramFolder work(TemporaryProgramFolder::Database::None);
    SqliteConnection church(ChurchFolder::get().databasePath(), DataStore::defaultPassword());
    FaultyTarget target(work.filePath(QStringLiteral("destino.mdb")), GetParam().fault,
                        GetParam().table);

    const TransferOutcome failed = copyEveryTable(church, target);

    EXPECT_FALSE(failed.done);
    EXPECT_FALSE(failed.targetNotEmpty);
    // A failed copy reports no row counts at all, not the counts of the tables copied before the
    // failure.
    EXPECT_TRUE(failed.tables.empty());
    EXPECT_TRUE(failed.reason.startsWith(GetParam().reason)) << failed.reason.toStdString();
    // After the failure, neither side is left inside a transaction and the target has no tables,
    // whichever step failed.
    EXPECT_FALSE(target.inTransaction());
    EXPECT_EQ(target.tableNames(), QStringList());
    EXPECT_FALSE(church.inTransaction());
}

// The church file's TBOficiais has four rows. Because every insert into it is swallowed, the count
// check reports 4 against 0.
INSTANTIATE_TEST_SUITE_P(
    EachStep, FailingCopy,
    ::testing::Values(
        FaultCase{"TableNotCreated", Fault::TableNotCreated, QStringLiteral("TBPastores"),
                  QStringLiteral("a tabela TBPastores não pôde ser criada no destino: sem "
                                 "espaço")},
        FaultCase{"WritingStopsMidway", Fault::WritingStopsMidway, QStringLiteral("TBMembros"),
                  QStringLiteral("a tabela TBMembros não pôde ser copiada no destino: disco "
                                 "removido")},
        FaultCase{"RowsLost", Fault::RowsLost, QStringLiteral("TBOficiais"),
                  QStringLiteral("a tabela TBOficiais tem 4 linhas na origem e 0 no destino")},
        FaultCase{"AutoNumberNotContinued", Fault::AutoNumberNotContinued,
                  QStringLiteral("TBMovimentos"),
                  QStringLiteral("a tabela TBMovimentos não pôde ser copiada")},
        FaultCase{"IndexNotCreated", Fault::IndexNotCreated, QStringLiteral("TBMembros"),
                  QStringLiteral("os índices de busca da tabela TBMembros não puderam")}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A source that names a table it does not have.
class PhantomTableSource : public ForwardingConnection {
  public:
    // An empty file that lists a table it cannot describe, so creating that table on the target
    // fails.
    explicit PhantomTableSource(const QString& path)
        : ForwardingConnection(emptyDatabaseFile(path)) {}
    QStringList tableNames() override { return {QStringLiteral("TBFantasma")}; }
};

TEST(WriteDatabaseFile, WritesAPrivateKeyedFileNeverOverAnotherAndLeavesNothingOnFailure) {
    const TemporaryProgramFolder work(TemporaryProgramFolder::Database::None);
    SqliteConnection church(ChurchFolder::get().databasePath(), DataStore::defaultPassword());

    const QString made = work.filePath(QStringLiteral("nova.mdb"));
    // The first write goes to a path that does not exist yet and must succeed.
    ASSERT_TRUE(writeDatabaseFile(church, made, DataStore::defaultPassword()).done);
    SqliteConnection reopened(made, DataStore::defaultPassword());
    EXPECT_EQ(single(reopened, QStringLiteral("SELECT count(*) FROM TBMembros")),
              single(church, QStringLiteral("SELECT count(*) FROM TBMembros")));
    // Neither group nor others may read the file; only its owner's bits may be set.
    EXPECT_EQ(QFileInfo(made).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // The modification time is recorded so the refused second write can be shown not to have
    // touched the file.
    const QByteArray before = QFileInfo(made).lastModified().toString().toUtf8();
    const TransferOutcome over = writeDatabaseFile(church, made, DataStore::defaultPassword());
    EXPECT_FALSE(over.done);
    EXPECT_EQ(QFileInfo(made).lastModified().toString().toUtf8(), before);

    PhantomTableSource phantom(work.filePath(QStringLiteral("fantasma.mdb")));
    const QString failed = work.filePath(QStringLiteral("falhou.mdb"));
    const TransferOutcome failure =
        writeDatabaseFile(phantom, failed, DataStore::defaultPassword());
    EXPECT_FALSE(failure.done);
    EXPECT_TRUE(
        failure.reason.startsWith(QStringLiteral("a tabela TBFantasma não pôde ser criada")))
        << failure.reason.toStdString();
    // A failed write leaves neither the file nor its rollback journal behind.
    EXPECT_FALSE(QFileInfo::exists(failed));
    EXPECT_FALSE(QFileInfo::exists(failed + QStringLiteral("-journal")));
}

}  // namespace
}  // namespace velorina::testing
