// The exit's backup: a failed copy never costs the user the previous backup, and the
// program ends either way.
#include "app/database_backup.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/usr_principal.h"
#include "data/data_store.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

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

class ExitBackup : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    CountingNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
    QString backup = backupPath(folder.path());
};

TEST_F(ExitBackup, ReplacesTheOlderCopyWithTheSamePermissions) {
    writeAll(backup, "older backup");
    QFile::setPermissions(folder.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    store.AbreDB();  // an open connection is closed before the copy
    EXPECT_TRUE(replaceBackup(store));
    EXPECT_EQ(readAll(backup), readAll(folder.databasePath()));
    EXPECT_EQ(QFile::permissions(backup), QFile::permissions(folder.databasePath()));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".gravando")));
}

TEST_F(ExitBackup, UnreadableDatabaseKeepsThePreviousBackupAndStillEnds) {
    writeAll(backup, "older backup");
    // A folder where the database file should be: the copy cannot be read.
    QFile::remove(folder.databasePath());
    ASSERT_TRUE(QDir().mkpath(folder.databasePath()));
    UsrMensagem dialog(context);
    dialog.Commandsim_Click();
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(readAll(backup), QByteArray("older backup"));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".gravando")));
}

TEST_F(ExitBackup, ReadOnlyBackupFolderKeepsThePreviousBackupAndStillEnds) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    }
    writeAll(backup, "older backup");
    const QString bkp = QFileInfo(backup).absolutePath();
    QFile::setPermissions(bkp, QFile::ReadOwner | QFile::ExeOwner);
    UsrMensagem dialog(context);
    dialog.Commandsim_Click();
    QFile::setPermissions(bkp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(readAll(backup), QByteArray("older backup"));
}

}  // namespace
}  // namespace velorina
