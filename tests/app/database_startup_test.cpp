// The check of the database before the login: trying again once another station lets the
// file go, and offering the newest copy that is good rather than the newest file.
#include "app/database_startup.h"
#include "app/database_backup.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

// Answers the scripted questions; the first question also lets another station's hold go,
// as if that station finished while the user read the message.
class ReleasingPrompt : public ScriptedPrompt {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) override {
        holder.reset();
        return ScriptedPrompt::message(text, title, icon, buttons, defaultAnswer);
    }
    std::unique_ptr<SqliteConnection> holder;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StartCheck : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ReleasingPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
};

TEST_F(StartCheck, TryingAgainGoesOnOnceTheOtherStationLetsGo) {
    prompt.holder =
        std::make_unique<SqliteConnection>(folder.databasePath(), DataStore::defaultPassword());
    prompt.holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    const QByteArray before = readAll(folder.databasePath());
    prompt.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 1U);
    EXPECT_TRUE(prompt.all().front().text.contains(QStringLiteral("está em uso")));
    EXPECT_EQ(readAll(folder.databasePath()), before);
}

TEST_F(StartCheck, OffersTheNewestCopyThatPassesTheCheck) {
    // An older good dated copy, then a newer latest copy that is damaged.
    const QString good = datedBackupPath(folder.path(), QDate(2026, 3, 1));
    QDir().mkpath(QFileInfo(good).absolutePath());
    ASSERT_TRUE(QFile::copy(folder.databasePath(), good));
    {
        QFile older(good);
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        older.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(18, 30)),
                          QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backupPath(folder.path())));
    QFile::resize(backupPath(folder.path()), 8192);
    QFile::resize(folder.databasePath(), 2048);
    const QByteArray damaged = readAll(folder.databasePath());

    prompt.queueAnswer(MessageAnswer::No);  // not this copy
    prompt.queueAnswer(MessageAnswer::No);  // nor another: leave
    EXPECT_FALSE(databaseReadyAtStart(context));
    ASSERT_EQ(prompt.all().size(), 2U);
    EXPECT_TRUE(prompt.all().front().text.contains(
        QStringLiteral("A cópia de segurança mais recente em bom estado é \"%1\", de 01/03/2026 "
                       "às 18:30, com 0 membros.")
            .arg(good)));
    EXPECT_EQ(readAll(folder.databasePath()), damaged);
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral(".anterior")));
}

}  // namespace
}  // namespace velorina
