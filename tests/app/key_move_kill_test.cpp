// The move of an older file to its church's key, killed (SIGKILL) at random moments of its
// steps (the export, the sealed code, the id file, the slot file, the rename, the copies in
// BKP/ written afresh): whatever moment, the database opens with the older key or with the
// new one, holding every row, and the next start completes the move.
#include "app/church_key_change.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "keys/slot_file_store.h"
#include "support/church_database.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <random>

namespace velorina {
namespace {

using testing::TableContents;
using testing::TemporaryProgramFolder;

constexpr int kKills = 32;
const QString kUser = QStringLiteral("ana");
const QString kPassword = QStringLiteral("senha da ana");

// The files of a program folder the move touches: the database, the file a restore kept
// and two copies in BKP/.
const QStringList kDatabaseFiles = {
    QStringLiteral("BDAROLVASTRA.mdb"),
    QStringLiteral("BDAROLVASTRA.mdb.anterior"),
    QStringLiteral("BKP/BDAROLVASTRA.mdb"),
    QStringLiteral("BKP/BDAROLVASTRA-2026-03-01.mdb"),
};

// Every table and row of a file, but the sealed code the move adds.
std::vector<TableContents> rowsOf(const QString& path, const QString& key) {
    SqliteConnection file(path, key);
    std::vector<TableContents> tables = testing::databaseContents(file);
    std::erase_if(tables, [](const TableContents& table) {
        return table.name.compare(QStringLiteral("TBChaveIgreja"), Qt::CaseInsensitive) == 0;
    });
    return tables;
}

bool sameRows(const std::vector<TableContents>& a, const std::vector<TableContents>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.name == y.name && x.columns == y.columns && x.rows == y.rows;
           });
}

// Where the move was when it was killed, as the files beside the database tell.
QString stepReached(const QString& folder) {
    const QString database = QDir(folder).filePath(QStringLiteral("BDAROLVASTRA.mdb"));
    const bool keySlots = QFile::exists(slotFilePathFor(database));
    if (QFile::exists(newKeyFilePath(database))) {
        if (keySlots) {
            return QStringLiteral("slot file written, not renamed");
        }
        return QFile::exists(newKeyIdPath(database)) ? QStringLiteral("id file written")
                                                     : QStringLiteral("exporting");
    }
    if (!keySlots) {
        return QStringLiteral("not begun");
    }
    return QFile::exists(olderKeyNotePath(database)) ? QStringLiteral("rewriting copies")
                                                     : QStringLiteral("done");
}

class KeyMoveKillTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        base_ = new TemporaryProgramFolder(TemporaryProgramFolder::Database::None);
        testing::fillWithEveryKindOfRecord(base_->path());
        const QString database = base_->databasePath();
        {
            SqliteConnection file(database, DataStore::defaultPassword());
            file.execute(QStringLiteral("DELETE FROM TBSenha"));
            file.execute(
                QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES "
                               "('ana', 'senha da ana'), ('bruno', 'bruno-1234')"));
            // Enough rows that writing the file afresh takes a while, for the kills to land
            // in it.
            file.execute(
                QStringLiteral("CREATE TABLE TBCarga (Codigo INTEGER PRIMARY KEY, "
                               "Texto TEXT)"));
            file.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
                "INSERT INTO TBCarga (Texto) SELECT printf('LINHA %d %.180c', i, 'x') FROM n"));
        }
        QDir(base_->path()).mkdir(QStringLiteral("BKP"));
        for (const QString& copy : kDatabaseFiles.mid(1)) {
            QFile::copy(database, base_->filePath(copy));
        }
        rows_ = new std::vector<TableContents>(rowsOf(database, DataStore::defaultPassword()));
    }
    static void TearDownTestSuite() {
        delete base_;
        delete rows_;
    }

    // A program folder with the older files, as before the move.
    static std::unique_ptr<TemporaryProgramFolder> freshFolder() {
        auto folder =
            std::make_unique<TemporaryProgramFolder>(TemporaryProgramFolder::Database::None);
        QDir(folder->path()).mkdir(QStringLiteral("BKP"));
        for (const QString& file : kDatabaseFiles) {
            QFile::copy(base_->filePath(file), folder->filePath(file));
        }
        return folder;
    }

    static void startMove(QProcess& move, const QString& folder) {
        move.setProgram(QStringLiteral(VELORINA_KEY_MOVE_HELPER));
        move.setArguments({folder});
        move.setProcessChannelMode(QProcess::ForwardedChannels);
        move.start();
        ASSERT_TRUE(move.waitForStarted());
    }

    static bool runMove(const QString& folder) {
        QProcess move;
        startMove(move, folder);
        return move.waitForFinished(60000) && move.exitStatus() == QProcess::NormalExit &&
               move.exitCode() == 0;
    }

    // Checks the folder as the next start finds it, then completes the move as the next
    // login does, and checks that every file is under the church's key with every row.
    static void checkAndComplete(const QString& folder, const QString& step) {
        SCOPED_TRACE(step.toStdString());
        const QString database = QDir(folder).filePath(QStringLiteral("BDAROLVASTRA.mdb"));
        finishInterruptedKeyChange(database);
        EXPECT_FALSE(QFile::exists(newKeyFilePath(database)));
        EXPECT_FALSE(QFile::exists(newKeyIdPath(database)));
        std::optional<ChurchKey> key;
        const SlotFileReading keySlots = readSlotFile(slotFilePathFor(database));
        if (keySlots.read()) {
            SlotOpening opening = keySlots.file.openChurchKey(kUser, kPassword);
            ASSERT_TRUE(opening.opened());
            key = std::move(opening.key);
        }
        const QString fileKey = key ? key->sqlcipherKeyText() : DataStore::defaultPassword();
        ASSERT_TRUE(sameRows(rowsOf(database, fileKey), *rows_));
        // Every copy is whole under one key or the other meanwhile.
        for (const QString& copy : kDatabaseFiles.mid(1)) {
            const QString path = QDir(folder).filePath(copy);
            bool whole = false;
            for (const QString& each : {fileKey, DataStore::defaultPassword()}) {
                try {
                    whole = whole || sameRows(rowsOf(path, each), *rows_);
                } catch (const DbError&) {
                }
            }
            EXPECT_TRUE(whole) << copy.toStdString();
        }

        if (key) {
            testing::ScriptedPrompt prompt;
            DataStore store(folder, DataStore::defaultPassword(), prompt);
            store.useChurchKey(*key);
            finishCopiesUnderOlderKey(store);
            store.releaseFile();
        } else {
            ASSERT_TRUE(runMove(folder));
            SlotOpening opening =
                readSlotFile(slotFilePathFor(database)).file.openChurchKey(kUser, kPassword);
            ASSERT_TRUE(opening.opened());
            key = std::move(opening.key);
        }
        for (const QString& file : kDatabaseFiles) {
            const QString path = QDir(folder).filePath(file);
            EXPECT_TRUE(sameRows(rowsOf(path, key->sqlcipherKeyText()), *rows_))
                << file.toStdString();
            EXPECT_THROW(SqliteConnection(path, DataStore::defaultPassword()), DbError)
                << file.toStdString();
        }
        EXPECT_FALSE(QFile::exists(olderKeyNotePath(database)));
        const QStringList left =
            QDir(folder).entryList(QDir::Files) +
            QDir(QDir(folder).filePath(QStringLiteral("BKP"))).entryList(QDir::Files);
        for (const QString& name : left) {
            EXPECT_FALSE(name.contains(QStringLiteral(".nova")) ||
                         name.contains(QStringLiteral("-journal")) ||
                         name.contains(QStringLiteral(".recifrando")))
                << name.toStdString();
        }
    }

    static TemporaryProgramFolder* base_;
    static std::vector<TableContents>* rows_;
};

TemporaryProgramFolder* KeyMoveKillTest::base_ = nullptr;
std::vector<TableContents>* KeyMoveKillTest::rows_ = nullptr;

TEST_F(KeyMoveKillTest, EveryKillLeavesAWholeDatabaseAndTheNextStartCompletesTheMove) {
    // How long a whole move takes here, the kills being spread over it.
    qint64 wholeMs = 0;
    {
        const auto folder = freshFolder();
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(runMove(folder->path()));
        wholeMs = timer.elapsed();
        checkAndComplete(folder->path(), QStringLiteral("not killed"));
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::map<QString, int> reached;
    for (int kill = 0; kill < kKills && !HasFatalFailure(); ++kill) {
        const auto folder = freshFolder();
        const QString database = folder->databasePath();
        // Half the kills fall at a random moment of the whole move; the others within two
        // milliseconds of the id file or the slot file appearing, so that the short steps
        // between the export and the copies are hit too.
        const int kind = kill % 4;
        const QString sign = kind == 1   ? newKeyIdPath(database)
                             : kind == 2 ? slotFilePathFor(database)
                                         : QString();
        const auto delayUs = static_cast<unsigned long>(
            sign.isEmpty() ? wholeMs * 1000 * (kill + within(random)) / kKills
                           : 2000 * within(random));
        QProcess move;
        startMove(move, folder->path());
        if (!sign.isEmpty()) {
            while (move.state() == QProcess::Running && !QFile::exists(sign)) {
                QThread::usleep(100);
            }
        }
        QThread::usleep(delayUs);
        if (move.state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(move.processId()), SIGKILL);
        }
        move.waitForFinished(60000);
        const QString step = stepReached(folder->path());
        ++reached[step];
        checkAndComplete(folder->path(),
                         QStringLiteral("killed %1 µs after %2, %3")
                             .arg(delayUs)
                             .arg(sign.isEmpty() ? QStringLiteral("the start") : sign, step));
    }
    QStringList seen;
    for (const auto& [step, kills] : reached) {
        seen << QStringLiteral("%1: %2").arg(step).arg(kills);
    }
    std::printf("Kills by step: %s\n", qPrintable(seen.join(QStringLiteral("; "))));
    // The kills land in most steps: before the move, in the export, with the id file
    // written, with the slot file written, while the copies are written afresh.
    EXPECT_GE(reached.size(), 4u) << seen.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
}  // namespace velorina
