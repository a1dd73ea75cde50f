// Moving a church to the server and back from the backup screen: the file's data sent to an
// empty server after a question, the server's data saved as a checked file, and a plain
// message whenever that cannot be done.
#include "app/server_transfer.h"
#include "app/database_backup.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/server_church_key.h"
#include "app/usr_copia_seguranca.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/database_settings.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/slot_file_store.h"
#include "support/church_database.h"
#include "support/connection_doubles.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"
#include "support/temporary_program_folder.h"
#include "support/test_server.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace velorina::testing {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ServerTransfer : public ::testing::Test {
  protected:
    ServerTransfer() {
        fillWithEveryKindOfRecord(folder.path());
        context.openServer = [this]() -> std::unique_ptr<Connection> {
            return std::make_unique<ServerLikeFile>(serverPath);
        };
    }

    // A server that already holds the church (sent the way the screen sends it).
    void fillServer() {
        SqliteConnection church(folder.databasePath(), DataStore::defaultPassword());
        ServerLikeFile server(serverPath);
        ASSERT_TRUE(copyEveryTable(church, server).done);
    }

    qint64 membersIn(const QString& path) {
        SqliteConnection file(path, DataStore::defaultPassword());
        Statement count = file.prepare(QStringLiteral("SELECT count(*) FROM TBMembros"));
        return count.step() ? count.columnInt64(0) : -1;
    }

    QString takeText() { return prompt.takeOldest().text; }

    TemporaryProgramFolder folder{TemporaryProgramFolder::Database::None};
    QString serverPath = folder.filePath(QStringLiteral("servidor.mdb"));
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    UsrCopiaSeguranca screen{context};
};

TEST_F(ServerTransfer, SendingAsksFirstThenCopiesEverythingAndTellsTheCounts) {
    prompt.queueAnswer(MessageAnswer::No);
    screen.cmdEnviarServidor_Click();
    EXPECT_EQ(takeText(),
              QStringLiteral("Enviar todos os dados deste computador para o servidor "
                             "servidor-de-teste? O banco de dados do servidor precisa estar "
                             "vazio; o arquivo deste computador não é alterado."));
    EXPECT_EQ(ServerLikeFile(serverPath).tableNames(), QStringList());

    const QByteArray file = bytesOf(folder.databasePath());
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.cmdEnviarServidor_Click();
    takeText();
    const ShownMessage told = prompt.takeOldest();
    EXPECT_EQ(told.icon, MessageIcon::Information);
    EXPECT_TRUE(
        told.text.startsWith(QStringLiteral("Os dados foram enviados para o servidor "
                                            "servidor-de-teste: ")))
        << told.text.toStdString();
    EXPECT_TRUE(
        told.text.endsWith(QStringLiteral(" linhas, conferidas tabela por tabela. O "
                                          "arquivo deste computador não foi alterado.")));
    EXPECT_EQ(membersIn(serverPath), membersIn(folder.databasePath()));
    EXPECT_EQ(bytesOf(folder.databasePath()), file);
    EXPECT_FALSE(store.isOpen());

    // Sent twice, the second finds the server no longer empty and changes nothing.
    const QByteArray server = bytesOf(serverPath);
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.cmdEnviarServidor_Click();
    takeText();
    EXPECT_TRUE(
        takeText().startsWith(QStringLiteral("O banco de dados do servidor não está "
                                             "vazio: já tem ")));
    EXPECT_EQ(bytesOf(serverPath), server);
    EXPECT_TRUE(prompt.faults().isEmpty());
}

// The users' slots go to the server with the data, so that the stations there make their
// copies with the church's key; a user's password opens it from the server's copy of them.
TEST_F(ServerTransfer, SendingCarriesTheUsersSlots) {
    const ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    SlotFile keySlots(QStringLiteral("IGREJA"), key);
    ASSERT_TRUE(keySlots
                    .setUserSlot(QStringLiteral("ana"), QStringLiteral("segredo1"), key,
                                 SlotCostForTests::low())
                    .isEmpty());
    ASSERT_TRUE(writeSlotFile(slotFilePathFor(folder.databasePath()), keySlots).isEmpty());
    ServerLikeFile server(serverPath);
    ASSERT_TRUE(sendFileToServer(store, server).done);

    server.beginUnit(UnitOfWork::Read);
    const std::optional<SlotFile> sent = readSlotsFrom(server);
    server.execute(QStringLiteral("COMMIT"));
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->keyId(), key.id());
    const SlotOpening opening =
        sent->openChurchKey(QStringLiteral("ana"), QStringLiteral("segredo1"));
    ASSERT_TRUE(opening.opened());
    EXPECT_TRUE(*opening.key == key);
}

// The database the technician made as the README says (a login role, and an empty database
// it owns) receives the church from the backup screen, with the server's lines written in
// velorina.ini without tipo: every table arrives with the same rows, and a station then put
// on the server works there.
TEST_F(ServerTransfer, TheTechniciansDatabaseReceivesEveryKindOfRecord) {
    VELORINA_NEED_TEST_SERVER();
    const TechnicianDatabase database(*testServer(), TechnicianDatabase::Owner::Role);
    database.writeServerLines(folder.path());
    context.openServer = [this] { return openNamedServer(folder.path()); };
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.cmdEnviarServidor_Click();
    takeText();
    const QString told = takeText();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Os dados foram enviados para o servidor ")))
        << told.toStdString();

    SqliteConnection file(folder.databasePath(), DataStore::defaultPassword());
    ServerConnection server(database.settings());
    const std::vector<TableContents> expected = databaseContents(file);
    const std::vector<TableContents> arrived = databaseContents(server);
    ASSERT_EQ(arrived.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(arrived[i].name.toLower(), expected[i].name.toLower());
        EXPECT_FALSE(expected[i].rows.empty()) << "the church's file lacks a kind of record";
        EXPECT_EQ(arrived[i].rows, expected[i].rows);
    }

    QFile ini(folder.filePath(QStringLiteral("velorina.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("tipo=postgresql\n");
    ini.close();
    DataStore station(folder.path(), configuredDatabasePassword(folder.path()), prompt);
    ASSERT_TRUE(station.onServer());
    {
        WriteUnit unit(station);
        station.connection().execute(QStringLiteral("INSERT INTO TBMembros (Membro) VALUES (?)"),
                                     {QStringLiteral("MEMBRO DO SERVIDOR")});
        unit.commit();
    }
    EXPECT_EQ(membersIn(folder.databasePath()) + 1, [&server] {
        Statement count = server.prepare(QStringLiteral("SELECT count(*) FROM TBMembros"));
        return count.step() ? count.columnInt64(0) : -1;
    }());
    EXPECT_TRUE(prompt.faults().isEmpty());
}

// A database this login may not create in is refused with one plain message that names
// what the technician must grant; nothing is made there, whether the church is sent to it
// or a station starts on it.
TEST_F(ServerTransfer, ADatabaseTheLoginMayNotCreateInIsRefusedNamingWhatToGrant) {
    VELORINA_NEED_TEST_SERVER();
    const TechnicianDatabase database(*testServer(), TechnicianDatabase::Owner::Superuser);
    const ServerSettings& login = database.settings();
    const QString refusal =
        QStringLiteral(
            "o usuário \"%1\" não pode criar tabelas no banco de dados \"%2\"; o "
            "técnico deve fazer dele o dono do banco (ALTER DATABASE %2 OWNER TO %1) "
            "ou dar a ele o direito de criar no esquema public (GRANT CREATE ON "
            "SCHEMA public TO %1)")
            .arg(login.user, login.name);
    context.openServer = [&login]() -> std::unique_ptr<Connection> {
        return std::make_unique<ServerConnection>(login);
    };
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.cmdEnviarServidor_Click();
    takeText();
    EXPECT_EQ(takeText().toStdString(),
              QStringLiteral("Os dados não foram enviados para o servidor %1: %2. Nada foi "
                             "gravado no servidor.")
                  .arg(login.label(), refusal)
                  .toStdString());
    EXPECT_EQ(ServerConnection(login).tableNames(), QStringList());

    database.writeServerLines(folder.path());
    QFile ini(folder.filePath(QStringLiteral("velorina.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("tipo=postgresql\n");
    ini.close();
    DataStore station(folder.path(), configuredDatabasePassword(folder.path()), prompt);
    try {
        station.AbreDB();
        ADD_FAILURE() << "a database that could not be prepared was opened";
    } catch (const DbError& error) {
        QString sentence = refusal;
        sentence[0] = sentence[0].toUpper();
        EXPECT_EQ(engineConditionMessage(error, station.place()).toStdString(),
                  (sentence + QStringLiteral(". Nada foi criado.")).toStdString());
    }
    EXPECT_EQ(ServerConnection(login).tableNames(), QStringList());
    EXPECT_TRUE(prompt.faults().isEmpty());
}

// Without a server to open the user is told what velorina.ini needs, or why the server named
// there could not be opened; nothing is asked or written.
TEST_F(ServerTransfer, NoServerOrAnUnreachableOneIsSaidPlainly) {
    context.openServer = {};
    screen.cmdEnviarServidor_Click();
    const QString help = takeText();
    EXPECT_TRUE(
        help.startsWith(QStringLiteral("O velorina.ini da pasta do programa não indica "
                                       "nenhum servidor.")));
    for (const char* line : {"[banco]", "tipo=postgresql", "servidor=", "porta=5432",
                             "nome=", "usuario=", "senha=", "ssl=sim"}) {
        EXPECT_TRUE(help.contains(QLatin1String(line))) << line;
    }

    context.openServer = []() -> std::unique_ptr<Connection> { return nullptr; };
    screen.cmdCopiarServidor_Click();
    EXPECT_EQ(takeText(), help);

    context.openServer = []() -> std::unique_ptr<Connection> {
        throw DbError(1, QStringLiteral("o servidor 10.0.0.5 não responde na porta 5432."));
    };
    screen.cmdEnviarServidor_Click();
    EXPECT_EQ(takeText(), QStringLiteral("O servidor não pôde ser aberto: o servidor 10.0.0.5 não "
                                         "responde na porta 5432."));
    EXPECT_TRUE(prompt.pending().empty());
    EXPECT_TRUE(prompt.faults().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(serverPath));
}

TEST_F(ServerTransfer, CopyFromServerSavesACheckedFileThatOpensWithoutTheServer) {
    fillServer();
    const QString saved = folder.filePath(QStringLiteral("do servidor.mdb"));
    prompt.queueFile(saved);
    screen.cmdCopiarServidor_Click();

    ASSERT_EQ(prompt.fileDialogs().size(), 1u);
    EXPECT_EQ(prompt.fileDialogs()[0].suggestedName,
              QStringLiteral("Velorina IGREJA PRESBITERIANA DE VILA NOVA 2026-12-13.mdb"));
    const qint64 members = membersIn(folder.databasePath());
    EXPECT_EQ(takeText(), QStringLiteral("Os dados do servidor servidor-de-teste foram salvos em "
                                         "\"%1\", com %2 membros. O arquivo abre com a senha do "
                                         "banco de dados, sem o servidor.")
                              .arg(saved)
                              .arg(members));
    EXPECT_EQ(inspectDatabase(saved, DataStore::defaultPassword(), 0, true).condition,
              DatabaseCondition::Sound);
    EXPECT_EQ(membersIn(saved), members);
    EXPECT_FALSE(QFileInfo::exists(saved + QStringLiteral(".gravando")));
}

// A file already there is replaced only by a copy that was written whole and checked; the
// database in use is never chosen over (a restore is what replaces it, keeping it aside).
TEST_F(ServerTransfer, CopyFromServerNeverSpoilsAnExistingFile) {
    const QString existing = folder.filePath(QStringLiteral("antiga.mdb"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), existing));
    const QByteArray before = bytesOf(existing);

    // The server is still empty of tables the copy would need: it names one it does not have.
    class PhantomServer : public ServerLikeFile {
      public:
        using ServerLikeFile::ServerLikeFile;
        QStringList tableNames() override { return {QStringLiteral("tbfantasma")}; }
    };
    context.openServer = [this]() -> std::unique_ptr<Connection> {
        return std::make_unique<PhantomServer>(serverPath);
    };
    prompt.queueFile(existing);
    screen.cmdCopiarServidor_Click();
    const QString failed = takeText();
    EXPECT_TRUE(failed.startsWith(QStringLiteral("O arquivo \"%1\" não foi gravado: a tabela "
                                                 "tbfantasma não pôde ser criada")
                                      .arg(existing)))
        << failed.toStdString();
    EXPECT_TRUE(failed.endsWith(QStringLiteral("Nenhum arquivo existente foi alterado.")));
    EXPECT_EQ(bytesOf(existing), before);
    EXPECT_FALSE(QFileInfo::exists(existing + QStringLiteral(".gravando")));

    const QByteArray database = bytesOf(folder.databasePath());
    prompt.queueFile(folder.databasePath());
    screen.cmdCopiarServidor_Click();
    EXPECT_TRUE(takeText().startsWith(QStringLiteral("O arquivo \"%1\" é o banco de dados deste "
                                                     "computador.")
                                          .arg(folder.databasePath())));
    EXPECT_EQ(bytesOf(folder.databasePath()), database);
    EXPECT_TRUE(prompt.faults().isEmpty());
}

// Lines that name a server before the data are sent there leave this station on its file:
// the opener finds the server, and the exit backup is still the file's copy.
TEST_F(ServerTransfer, ServerLinesWithoutTipoNameTheServerAndLeaveTheStationOnItsFile) {
    QFile ini(folder.filePath(QStringLiteral("velorina.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[banco]\nservidor=10.0.0.5\nnome=igreja\nusuario=secretaria\nporta=porta\n");
    ini.close();
    try {
        openNamedServer(folder.path());
        ADD_FAILURE() << "a port that is not a number was taken";
    } catch (const DbError& error) {
        EXPECT_TRUE(
            error.description().contains(QStringLiteral("a porta \"porta\" não é um "
                                                        "número")));
    }

    DataStore station(folder.path(), DataStore::defaultPassword(), prompt);
    EXPECT_FALSE(station.onServer());
    const BackupOutcome made = makeExitBackup(station, QDate(2026, 12, 13));
    EXPECT_TRUE(made.made) << made.message.toStdString();
    EXPECT_EQ(bytesOf(backupPath(folder.path())), bytesOf(folder.databasePath()));
}

// On the server the exit backup is a file of the server's data, which opens with the key
// and without the server.
TEST(ExitBackupOnTheServer, IsAFileOfTheServersDataThatOpensWithoutIt) {
    VELORINA_NEED_TEST_SERVER();
    const TemporaryProgramFolder folder(TemporaryProgramFolder::Database::None);
    const ServerTestDatabase database(*testServer());
    database.writeSettings(folder.path());
    ScriptedPrompt prompt;
    const QString password = configuredDatabasePassword(folder.path());
    DataStore store(folder.path(), password, prompt);
    ASSERT_TRUE(store.onServer());
    WriteUnit unit(store);
    store.connection().execute(QStringLiteral("INSERT INTO TBMembros (Membro) VALUES (?)"),
                               {QStringLiteral("MARIA DO SERVIDOR")});
    unit.commit();

    const BackupOutcome made = makeExitBackup(store, QDate(2026, 12, 13));

    ASSERT_TRUE(made.made) << made.message.toStdString();
    EXPECT_EQ(inspectDatabase(backupPath(folder.path()), password, 0, true).members, 1);
    EXPECT_EQ(bytesOf(datedBackupPath(folder.path(), QDate(2026, 12, 13))),
              bytesOf(backupPath(folder.path())));
    SqliteConnection backup(backupPath(folder.path()), password);
    Statement member = backup.prepare(QStringLiteral("SELECT Membro FROM TBMembros"));
    ASSERT_TRUE(member.step());
    EXPECT_EQ(member.value(0).toString(), QStringLiteral("MARIA DO SERVIDOR"));
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
    EXPECT_FALSE(store.isOpen());
}

}  // namespace
}  // namespace velorina::testing
