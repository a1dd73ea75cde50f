// The exit's backup: only a sound copy of the database ever replaces the backup, a dated
// copy is kept for each of the latest seven days, and whatever goes wrong the user is told
// and the program still ends.
#include "app/database_backup.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/usr_principal.h"
#include "data/data_store.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"
#include "support/write_protection.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using testing::WriteProtection;

struct CountingNavigator : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override { ++ends; }
    int ends = 0;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList backupFolderFiles(const QString& programFolder) {
    return QDir(QDir(programFolder).filePath(QStringLiteral("BKP"))).entryList(QDir::Files);
}

class ExitBackup : public ::testing::Test {
  protected:
    // "Sair" → "SIM" on the given day.
    void leaveOn(const QDate& day) {
        context.today = [day] { return day; };
        UsrMensagem dialog(context);
        dialog.prepareExit();
        dialog.Commandsim_Click();
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    CountingNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
    QString backup = backupPath(folder.path());
    QDate today{2026, 3, 14};
};

TEST_F(ExitBackup, SoundDatabaseReplacesTheOlderCopyAndKeepsADatedOne) {
    writeAll(backup, "older backup");
    QFile::setPermissions(folder.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    store.AbreDB();  // an open connection is closed before the copy
    leaveOn(today);
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_EQ(readAll(backup), readAll(folder.databasePath()));
    EXPECT_EQ(readAll(datedBackupPath(folder.path(), today)), readAll(folder.databasePath()));
    EXPECT_EQ(QFile::permissions(backup), QFile::permissions(folder.databasePath()));
    EXPECT_EQ(backupFolderFiles(folder.path()),
              QStringList({QStringLiteral("BDAROLVASTRA-2026-03-14.mdb"),
                           QStringLiteral("BDAROLVASTRA.mdb")}));
}

// Damage the opening check does not see: the database still opens, but its copy is not
// sound, so the last good backup and the day's dated copy stay byte for byte.
TEST_F(ExitBackup, DamagedDatabaseNeverReplacesAGoodBackup) {
    struct Damage {
        const char* what;
        void (*apply)(QByteArray&);
    };
    const Damage damages[] = {
        {"cut inside its last page", [](QByteArray& bytes) { bytes.chop(100); }},
        {"zeroed bytes in a data page",
         [](QByteArray& bytes) { bytes.replace(3 * 4096 + 1200, 300, QByteArray(300, '\0')); }},
    };
    leaveOn(today);
    ASSERT_TRUE(prompt.all().empty());
    const QByteArray good = readAll(backup);
    const QByteArray sound = readAll(folder.databasePath());
    ASSERT_EQ(readAll(datedBackupPath(folder.path(), today)), good);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QByteArray damaged = sound;
        damage.apply(damaged);
        writeAll(folder.databasePath(), damaged);
        const int endsBefore = navigator.ends;
        leaveOn(today);
        EXPECT_EQ(navigator.ends, endsBefore + 1);
        EXPECT_EQ(readAll(backup), good);
        EXPECT_EQ(readAll(datedBackupPath(folder.path(), today)), good);
        ASSERT_EQ(prompt.pending().size(), 1U);
        const testing::ShownMessage told = prompt.takeOldest();
        EXPECT_EQ(
            told.text,
            QStringLiteral("A cópia de segurança não foi feita em \"%1\": o banco de "
                           "dados \"%2\" está danificado e não serve de cópia. As cópias "
                           "anteriores foram mantidas.")
                .arg(QDir(folder.path()).filePath(QStringLiteral("BKP")), folder.databasePath()));
        EXPECT_EQ(told.icon, MessageIcon::Exclamation);
        EXPECT_EQ(backupFolderFiles(folder.path()),
                  QStringList({QStringLiteral("BDAROLVASTRA-2026-03-14.mdb"),
                               QStringLiteral("BDAROLVASTRA.mdb")}));
    }
}

// Exits on eight different days, one of them twice and with gaps between them: after each
// one the dated copies are those of the latest seven days, so the eighth day drives out
// the oldest.
TEST_F(ExitBackup, KeepsDatedCopiesOfTheLatestSevenDays) {
    const QDate first(2026, 1, 30);
    const int offsets[] = {0, 1, 1, 3, 4, 10, 11, 12, 40};
    QList<QDate> days;
    for (const int offset : offsets) {
        const QDate day = first.addDays(offset);
        leaveOn(day);
        if (days.isEmpty() || days.last() != day) {
            days << day;
        }
        QStringList expected;
        for (qsizetype i = std::max<qsizetype>(0, days.size() - kDatedBackupsKept); i < days.size();
             ++i) {
            expected << QFileInfo(datedBackupPath(folder.path(), days[i])).fileName();
        }
        expected << QStringLiteral("BDAROLVASTRA.mdb");
        EXPECT_EQ(backupFolderFiles(folder.path()), expected)
            << day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_FALSE(QFile::exists(datedBackupPath(folder.path(), first)));
    EXPECT_TRUE(QFile::exists(datedBackupPath(folder.path(), first.addDays(1))));
    EXPECT_EQ(readAll(datedBackupPath(folder.path(), first.addDays(40))),
              readAll(folder.databasePath()));
}

TEST_F(ExitBackup, UnreadableDatabaseKeepsThePreviousBackupTellsAndStillEnds) {
    writeAll(backup, "older backup");
    // A folder where the database file should be: the copy cannot be read.
    QFile::remove(folder.databasePath());
    ASSERT_TRUE(QDir().mkpath(folder.databasePath()));
    leaveOn(today);
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(readAll(backup), QByteArray("older backup"));
    EXPECT_EQ(backupFolderFiles(folder.path()), QStringList({QStringLiteral("BDAROLVASTRA.mdb")}));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(
        QStringLiteral("o banco de dados \"%1\" não pôde ser lido").arg(folder.databasePath())));
}

TEST_F(ExitBackup, ReadOnlyBackupFolderKeepsThePreviousBackupTellsAndStillEnds) {
    writeAll(backup, "older backup");
    const QString bkp = QFileInfo(backup).absolutePath();
    {
        WriteProtection readOnly(bkp);
        leaveOn(today);
    }
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(readAll(backup), QByteArray("older backup"));
    EXPECT_EQ(backupFolderFiles(folder.path()), QStringList({QStringLiteral("BDAROLVASTRA.mdb")}));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_EQ(prompt.all().front().text,
              QStringLiteral("A cópia de segurança não foi feita em \"%1\": a pasta não pode ser "
                             "gravada. As cópias anteriores foram mantidas.")
                  .arg(bkp));
}

// A full disk is named as such, so the user knows to free space rather than look at the
// folder's permissions.
TEST_F(ExitBackup, FullDiskIsSaidAndKeepsThePreviousBackup) {
    writeAll(backup, "older backup");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), backup + QStringLiteral(".gravando")));
    leaveOn(today);
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(readAll(backup), QByteArray("older backup"));
    EXPECT_EQ(backupFolderFiles(folder.path()), QStringList({QStringLiteral("BDAROLVASTRA.mdb")}));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_EQ(prompt.all().front().text,
              QStringLiteral("A cópia de segurança não foi feita em \"%1\": o disco está cheio; "
                             "libere espaço no disco para a próxima cópia. As cópias anteriores "
                             "foram mantidas.")
                  .arg(QFileInfo(backup).absolutePath()));
}

// Copies left unfinished by a program ended in the middle of its exit backup are removed
// at the next start; a copy that is still being written (touched a moment ago) and the
// backups themselves stay.
TEST(StaleBackupCopies, AreRemovedWhileFreshCopiesAndBackupsStay) {
    TemporaryProgramFolder folder;
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 0));
    const QString bkp = folder.filePath(QStringLiteral("BKP"));
    const auto make = [&](const QString& name, qint64 secondsAgo) {
        const QString path = QDir(bkp).filePath(name);
        writeAll(path, "copy");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };
    make(QStringLiteral("BDAROLVASTRA.mdb.gravando"), kStaleBackupCopySeconds);
    make(QStringLiteral("BDAROLVASTRA-2026-03-13.mdb.gravando"), 86400);
    make(QStringLiteral("BDAROLVASTRA-2026-03-14.mdb.gravando"), 1);
    make(QStringLiteral("BDAROLVASTRA.mdb"), 86400);
    make(QStringLiteral("BDAROLVASTRA-2026-03-13.mdb"), 86400);
    removeStaleBackupCopies(folder.path(), now);
    EXPECT_EQ(QDir(bkp).entryList(QDir::Files),
              QStringList({QStringLiteral("BDAROLVASTRA-2026-03-13.mdb"),
                           QStringLiteral("BDAROLVASTRA-2026-03-14.mdb.gravando"),
                           QStringLiteral("BDAROLVASTRA.mdb")}));
}

}  // namespace
}  // namespace velorina
