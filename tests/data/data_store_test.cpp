/*
 * Exercises DataStore against real SQLite files in a temporary program folder: AbreDB opens the
 * database, and asks through the prompt for a backup copy when the file is missing, while FechaDB
 * closes it. A WriteUnit brackets a unit of work, and only its commit keeps that unit's writes.
 * ScriptedPrompt records every message and file dialog and hands out queued file answers, so each
 * test checks exactly what the user would have seen. Separate SqliteConnection objects on the same
 * file play other stations, holding read, immediate or exclusive transactions so that the store's
 * open, commit or write unit meets a busy file. Parameterised suites cover unreadable files, the
 * ways a unit can end and the ways the file can be replaced between units.
 */
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/fresh_schema.h"
#include "data/prompt.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "database_probe.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace velorina {
namespace {

using testing::firstColumn;
using testing::ScriptedPrompt;
using testing::ShownMessage;
using testing::TemporaryProgramFolder;

// Shown first, with the program's title and no icon, whenever the database file is missing from
// the program folder.
const QString kNotFound = QStringLiteral(
    "O banco de dados não foi encontrado, por favor localize-o clicando na última linha de "
    "backup.");

// Both error texts use CRLF line breaks and end with supportContact(), so the whole text, contact
// included, must match.
QString notLocatedMessage() {
    return QStringLiteral(
               "O banco de dados não foi localizado!\r\n"
               "Para maiores informações contate o nosso suporte:\r\n") +
           supportContact();
}

QString accessErrorMessage() {
    return QStringLiteral(
               "Ocorreu um erro ao acessar o banco de dados\r\n"
               "Para maiores informações consulte o nosso suporte:\r\n") +
           supportContact();
}

// Every message the store shows in these tests has only an OK button; the icons are compared
// through testing::describe rather than directly.
void expectMessage(const ShownMessage& shown, const QString& text, const QString& title,
                   MessageIcon icon) {
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.title, title);
    EXPECT_EQ(testing::describe(shown.icon), testing::describe(icon));
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
}

// A new database at path whose church record is named church.
void createMarkedDatabase(const QString& path, const QString& church) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(createFreshDatabase(path, DataStore::defaultPassword(), QDate(2026, 3, 5)));
    SqliteConnection connection(path, DataStore::defaultPassword());
    // The church name goes in as a bound parameter, so accented names such as CÓPIA need no
    // quoting.
    connection.execute(QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES (?)"), {church});
}

// Truncates, so it also overwrites an existing database, and asserts that every byte was written.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A missing file reads as empty; the unreadable-file test therefore checks existence separately.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed seed, multiplier and increment give the same bytes on every run; each byte is the state
// shifted right by 16, and the cast keeps only its low eight bits.
QByteArray garbage(int size) {
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

class DataStoreTest : public ::testing::Test {
  protected:
    // Subclasses pass Database::None to start without a file; the default gives a fresh database.
    explicit DataStoreTest(
        TemporaryProgramFolder::Database database = TemporaryProgramFolder::Database::Fresh)
        : folder(database) {}

    // The church name the open store reads (the last row wins).
    QString church() {
        store.openRecordSet(QStringLiteral("select * from TBIgrejas"), CursorUse::List);
        QString name;
        for (; !store.rs().eof(); store.rs().moveNext()) {
            name = store.rs().text(QStringLiteral("Igreja"));
        }
        return name;
    }

    // The folder and prompt are declared before the store, which is built from both.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
};

TEST_F(DataStoreTest, PresentFileOpensWithoutAskingAlsoWhileAConnectionIsOpen) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBMeses"), CursorUse::List);
    // This second AbreDB, called while the first unit is still open, starts a new unit without
    // asking and closes the record set that the first unit opened.
    store.AbreDB();
    EXPECT_TRUE(store.isOpen());
    EXPECT_FALSE(store.rs().isOpen()) << "the earlier unit's record set is closed";
    store.openRecordSet(QStringLiteral("Select * from TBMeses"), CursorUse::List);
    // A fresh database's TBMeses has 12 rows, so the reopened connection reads the full table.
    EXPECT_EQ(store.rs().recordCount(), 12);
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_TRUE(prompt.fileDialogs().empty());
}

// FechaDB called twice in a row, or on a store that was never opened, raises nothing and shows
// nothing.
TEST_F(DataStoreTest, FechaDBWithNothingOpenDoesNothing) {
    TemporaryProgramFolder empty(TemporaryProgramFolder::Database::None);
    DataStore neverOpened(empty.path(), DataStore::defaultPassword(), prompt);
    neverOpened.FechaDB();
    neverOpened.FechaDB();
    store.AbreDB();
    store.FechaDB();
    store.FechaDB();
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(neverOpened.isOpen());
    EXPECT_TRUE(prompt.all().empty());
}

class MissingFileTest : public DataStoreTest {
  protected:
    MissingFileTest() : DataStoreTest(TemporaryProgramFolder::Database::None) {}

    // Expects exactly one locate dialog, starting in BKP_Dados under the program folder; cleanPath
    // keeps separators and trailing slashes out of the comparison.
    void expectLocateDialog() {
        ASSERT_EQ(prompt.fileDialogs().size(), 1u);
        const FileDialogRequest& request = prompt.fileDialogs().front();
        EXPECT_EQ(request.title, u"Procurar Arquivos .mdb");
        EXPECT_EQ(QDir::cleanPath(request.startFolder),
                  QDir::cleanPath(folder.filePath(QStringLiteral("BKP_Dados"))));
        ASSERT_EQ(request.filters.size(), 2u);
        EXPECT_EQ(request.filters[0].label, u"Arqs. MDB(*.mdb)");
        EXPECT_EQ(request.filters[0].pattern, u"*.mdb");
        EXPECT_EQ(request.filters[1].label, u"Todos Arqs. (*.*)");
        EXPECT_EQ(request.filters[1].pattern, u"*.*");
    }
};

TEST_F(MissingFileTest, LocatedFileIsCopiedIntoTheProgramFolderAndNotAskedForAgain) {
    // A backup on read-only media, with accents in its name.
    const QString located = folder.filePath(QStringLiteral("BKP_Dados/cópia de março.mdb"));
    createMarkedDatabase(located, QStringLiteral("IGREJA DA CÓPIA"));
    // The backup is made read-only for everyone, so the later commit only works if the store
    // writes to a copy of its own.
    QFile::setPermissions(located, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    prompt.queueFile(located);

    // One message appears, then the dialog is answered with the queued path, and the store opens
    // the located file's content.
    store.AbreDB();
    ASSERT_EQ(prompt.all().size(), 1u);
    expectMessage(prompt.all()[0], kNotFound, programTitle(), MessageIcon::None);
    expectLocateDialog();
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(church(), u"IGREJA DA CÓPIA");
    store.FechaDB();
    // After FechaDB the copy stays at the program folder's database path.
    EXPECT_TRUE(QFileInfo::exists(folder.databasePath()));
    EXPECT_TRUE(QFileInfo::exists(located)) << "the located file is copied, not moved";

    // A new unit opens that copy directly; the schema change and commit show it is writable, and
    // the prompt counts still show the single message and dialog.
    WriteUnit unit(store);
    EXPECT_EQ(church(), u"IGREJA DA CÓPIA");
    store.execute(QStringLiteral("ALTER TABLE TBSenha ADD COLUMN Nota VARCHAR(60)"));
    EXPECT_NO_THROW(unit.commit()) << "the copy in the program folder is writable";
    EXPECT_EQ(prompt.all().size(), 1u);
    EXPECT_EQ(prompt.fileDialogs().size(), 1u);
    EXPECT_TRUE(prompt.faults().isEmpty());
}

TEST_F(MissingFileTest, CancelledLocateDialogTellsTheUserAndEndsTheProgram) {
    // An empty path is the answer a cancelled dialog gives.
    prompt.queueFile(QString());
    // The store shows a second message with an exclamation icon, then throws ProgramEndRequested
    // and leaves no database behind.
    EXPECT_THROW(store.AbreDB(), ProgramEndRequested);
    ASSERT_EQ(prompt.all().size(), 2u);
    expectMessage(prompt.all()[0], kNotFound, programTitle(), MessageIcon::None);
    expectLocateDialog();
    expectMessage(prompt.all()[1], notLocatedMessage(), QStringLiteral("KESTRAMUND VADUDIRA"),
                  MessageIcon::Exclamation);
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath()));
}

// A database file the store cannot use, and the password the store is given.
struct UnreadableCase {
    const char* name;
    TemporaryProgramFolder::Database database;
    QString password;
    // prepare runs before AbreDB and may write the file, queue a located file, or open and close
    // the store first.
    std::function<void(TemporaryProgramFolder&, ScriptedPrompt&, DataStore&)> prepare;
};

// Lets GoogleTest print a case by its name instead of dumping the std::function's bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableCase> {
  protected:
    TemporaryProgramFolder folder{GetParam().database};
    ScriptedPrompt prompt;
    DataStore store{folder.path(), GetParam().password, prompt};
};

TEST_P(UnreadableFileTest, IsReportedAndTheStoreStaysClosed) {
    GetParam().prepare(folder, prompt, store);
    const bool existed = QFileInfo::exists(folder.databasePath());
    const QByteArray before = readFile(folder.databasePath());

    // AbreDB reports through the prompt instead of throwing; the access-error message is the last
    // one shown, after any locate message.
    EXPECT_NO_THROW(store.AbreDB());
    ASSERT_FALSE(prompt.pending().empty());
    expectMessage(prompt.pending().back(), accessErrorMessage(),
                  QStringLiteral("KESTRAMUND VADUDIRA"), MessageIcon::Exclamation);
    EXPECT_FALSE(store.isOpen());
    // Once closed this way, both reading and asking for the connection throw DbError, and FechaDB
    // is still harmless.
    EXPECT_THROW(store.openRecordSet(QStringLiteral("select * from TBIgrejas"), CursorUse::List),
                 DbError);
    EXPECT_THROW(store.connection(), DbError);
    EXPECT_EQ(QFileInfo::exists(folder.databasePath()), existed);
    // existed and before are taken after prepare, so a file that was missing must still be missing
    // afterwards.
    EXPECT_EQ(readFile(folder.databasePath()), before) << "the file is left as it was";
    EXPECT_NO_THROW(store.FechaDB());
}

void nothingToPrepare(TemporaryProgramFolder&, ScriptedPrompt&, DataStore&) {}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"WrongPassword", TemporaryProgramFolder::Database::Fresh,
                       QStringLiteral("123456"), nothingToPrepare},
        UnreadableCase{"GarbageBytes", TemporaryProgramFolder::Database::None,
                       DataStore::defaultPassword(),
                       [](TemporaryProgramFolder& folder, ScriptedPrompt&, DataStore&) {
                           writeFile(folder.databasePath(), garbage(16384));
                       }},
        UnreadableCase{"EmptyFile", TemporaryProgramFolder::Database::None,
                       DataStore::defaultPassword(),
                       [](TemporaryProgramFolder& folder, ScriptedPrompt&, DataStore&) {
                           writeFile(folder.databasePath(), QByteArray());
                       }},
        UnreadableCase{"DamagedSinceTheLastUnitOfWork", TemporaryProgramFolder::Database::Fresh,
                       DataStore::defaultPassword(),
                       [](TemporaryProgramFolder& folder, ScriptedPrompt&, DataStore& store) {
                           // Opens and closes first, so the store has already used a good file,
                           // then overwrites it before the AbreDB under test.
                           store.AbreDB();
                           store.FechaDB();
                           writeFile(folder.databasePath(), garbage(16384));
                       }},
        UnreadableCase{"LocatedFileIsGarbage", TemporaryProgramFolder::Database::None,
                       DataStore::defaultPassword(),
                       [](TemporaryProgramFolder& folder, ScriptedPrompt& prompt, DataStore&) {
                           const QString located =
                               folder.filePath(QStringLiteral("BKP_Dados/estragado.mdb"));
                           // Even after the locate dialog, this unusable backup leaves no database
                           // in the program folder.
                           writeFile(located, garbage(8192));
                           prompt.queueFile(located);
                       }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

// How a write unit ends, and whether its write is kept: only an explicit commit keeps it.
struct UnitEndCase {
    const char* name;
    std::function<void(DataStore&, WriteUnit&)> end;
    bool kept;
};

void PrintTo(const UnitEndCase& c, std::ostream* out) {
    *out << c.name;
}

class UnitOfWorkTest : public DataStoreTest, public ::testing::WithParamInterface<UnitEndCase> {};

TEST_P(UnitOfWorkTest, KeepsOrDropsTheUnitsWrites) {
    {
        // Adds one TBSenha row, with field 1 being the Usuario column the reader checks, then ends
        // the unit in the case's way inside this scope.
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::Lookup);
        store.rs().addNew();
        store.rs().setField(1, QStringLiteral("joana"));
        store.rs().update();
        GetParam().end(store, unit);
    }

    // A separate connection reads the file after the unit's scope has ended, so it sees only what
    // reached the file.
    SqliteConnection reader(folder.databasePath(), DataStore::defaultPassword());
    EXPECT_EQ(firstColumn(reader, QStringLiteral("SELECT Usuario FROM TBSenha")),
              GetParam().kept ? QStringList{QStringLiteral("joana")} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UnitOfWorkTest,
    ::testing::Values(
        UnitEndCase{"Committed", [](DataStore&, WriteUnit& unit) { unit.commit(); }, true},
        UnitEndCase{"FechaDB", [](DataStore& store, WriteUnit&) { store.FechaDB(); }, false},
        UnitEndCase{"AbandonUnitOfWork",
                    [](DataStore& store, WriteUnit&) { store.abandonUnitOfWork(); }, false},
        UnitEndCase{"ScopeLeft", [](DataStore&, WriteUnit&) {}, false}),
    [](const ::testing::TestParamInfo<UnitEndCase>& info) { return info.param.name; });

TEST_F(DataStoreTest, FailedCommitIsThrownAndDropsTheUnit) {
    // Another reader keeps the file from being written.
    SqliteConnection reader(folder.databasePath(), DataStore::defaultPassword());
    // BEGIN followed by a read makes the reader keep its read lock on the file until COMMIT.
    reader.execute(QStringLiteral("BEGIN"));
    reader.execute(QStringLiteral("SELECT count(*) FROM TBSenha"));

    WriteUnit unit(store);
    // A zero busy timeout makes the commit fail at once instead of waiting for the reader.
    sqlite3_busy_timeout(store.fileConnection().handle(), 0);
    store.openRecordSet(QStringLiteral("Select * from TBSenha"), CursorUse::Lookup);
    store.rs().addNew();
    store.rs().setField(1, QStringLiteral("joana"));
    store.rs().update();
    try {
        unit.commit();
        ADD_FAILURE() << "the commit went through";
    } catch (const DbError& error) {
        // The error carries SQLite's BUSY code, which engineCondition maps to Busy.
        EXPECT_EQ(error.number(), SQLITE_BUSY);
        EXPECT_EQ(engineCondition(error), EngineCondition::Busy);
    }
    // A failed commit also closes the store.
    EXPECT_FALSE(store.isOpen());

    // Once the reader lets go, a reopened store shows zero rows: the failed unit's row was
    // dropped, not kept for later.
    reader.execute(QStringLiteral("COMMIT"));
    store.AbreDB();
    EXPECT_EQ(firstColumn(store.connection(), QStringLiteral("SELECT count(*) FROM TBSenha")),
              QStringList{QStringLiteral("0")});
}

// A file another station holds is no file that cannot be opened: the event that wanted it
// learns why, and the user is not told of an access error.
TEST_F(DataStoreTest, FileHeldByAnotherStationIsThrownAsBusy) {
    SqliteConnection other(folder.databasePath(), DataStore::defaultPassword());
    // An exclusive transaction keeps the store from opening at all.
    other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        // The held file reaches the caller as a DbError with no message shown, and the store
        // reopens as soon as the other connection commits.
        store.AbreDB();
        ADD_FAILURE() << "the held file was opened";
    } catch (const DbError& error) {
        EXPECT_EQ(engineCondition(error), EngineCondition::Busy);
    }
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(prompt.all().empty());
    other.execute(QStringLiteral("COMMIT"));
    store.AbreDB();
    EXPECT_TRUE(store.isOpen());
}

// A unit that writes begins as the file's writer: another station's write is waited for
// before anything is read, and the unit then reads what that write left.
TEST_F(DataStoreTest, WriteUnitWaitsForAnotherStationsWrite) {
    SqliteConnection other(folder.databasePath(), DataStore::defaultPassword());
    // The other station holds the write lock with an uncommitted 41 in TBNumeracao, and a thread
    // commits it after 300 ms.
    other.execute(QStringLiteral("BEGIN IMMEDIATE"));
    other.execute(QStringLiteral("UPDATE TBNumeracao SET Numeracao = 41"));
    std::thread finisher([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.execute(QStringLiteral("COMMIT"));
    });
    std::optional<WriteUnit> unit;
    try {
        // Constructing the WriteUnit must wait out that write rather than fail; any DbError is
        // recorded here as a failure instead of escaping the test.
        unit.emplace(store);
    } catch (const DbError& error) {
        ADD_FAILURE() << error.what();
    }
    // The thread is joined before other is used again on this thread.
    finisher.join();
    ASSERT_TRUE(store.isOpen());
    // The unit sees 41, the value just committed, and its own 42 is visible to the other
    // connection after the commit.
    EXPECT_EQ(firstColumn(store.connection(), QStringLiteral("SELECT Numeracao FROM TBNumeracao")),
              QStringList{QStringLiteral("41")});
    store.connection().execute(QStringLiteral("UPDATE TBNumeracao SET Numeracao = 42"));
    unit->commit();
    EXPECT_EQ(firstColumn(other, QStringLiteral("SELECT Numeracao FROM TBNumeracao")),
              QStringList{QStringLiteral("42")});
}

TEST_F(DataStoreTest, KeepsThePhysicalConnectionWhileTheFileStaysTheSame) {
    store.AbreDB();
    // The raw sqlite3 handle is compared, so the same physical connection must survive FechaDB and
    // the next AbreDB while the file is unchanged.
    const auto* first = store.fileConnection().handle();
    store.FechaDB();
    store.AbreDB();
    EXPECT_EQ(store.fileConnection().handle(), first);
}

// How the database file is replaced between two units of work.
struct ReplacementCase {
    const char* name;
    std::function<void(const QString& replacement, const QString& database)> replace;
};

void PrintTo(const ReplacementCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacedFileTest : public DataStoreTest,
                         public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacedFileTest, NextUnitOfWorkReadsTheNewFile) {
    store.AbreDB();
    // A fresh database has no church row, so church() returns an empty string.
    EXPECT_EQ(church(), QString());
    store.FechaDB();

    // The replacement is created elsewhere, under outra, before being put over the program
    // folder's file.
    const QString replacement = folder.filePath(QStringLiteral("outra/BDAROLVASTRA.mdb"));
    createMarkedDatabase(replacement, QStringLiteral("IGREJA RESTAURADA"));
    GetParam().replace(replacement, folder.databasePath());

    // The next AbreDB must read the new file without any prompt, so the kept connection is not
    // used on replaced content.
    store.AbreDB();
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(church(), u"IGREJA RESTAURADA");
    EXPECT_TRUE(prompt.all().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReplacedFileTest,
    ::testing::Values(ReplacementCase{"RenamedOver",
                                      [](const QString& replacement, const QString& database) {
                                          // rename puts a different file in the database's place.
                                          std::filesystem::rename(
                                              QFile::encodeName(replacement).constData(),
                                              QFile::encodeName(database).constData());
                                      }},
                      ReplacementCase{"CopiedOverInPlace",
                                      [](const QString& replacement, const QString& database) {
                                          // Rewrites the same file's bytes in place, so its path
                                          // and identity stay the same while the content changes.
                                          writeFile(database, readFile(replacement));
                                      }}),
    [](const ::testing::TestParamInfo<ReplacementCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velorina
