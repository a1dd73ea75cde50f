// Users' passwords are kept as hashes: never readable in the file, still checked right,
// and a clear-text password of an older file is accepted once and replaced.
#include "app/user_accounts.h"
#include "app/password_hash.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

TEST(UserAccounts, StoredPasswordIsAHashFoundNowhereInTheDatabase) {
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    const qint64 code =
        UserAccounts(store).addUser(QStringLiteral("ana"), QStringLiteral("senhasecreta"));
    store.releaseFile();

    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("senhasecreta"));

    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    SqliteStatement rows = connection.prepare(QStringLiteral("SELECT Codigo, senha FROM TBSenha"));
    rows.bind({});
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.value(0).toLongLong(), code);
    const QString stored = rows.value(1).toString();
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("senhasecreta")));
    EXPECT_TRUE(passwordMatches(QStringLiteral("senhasecreta"), stored));
    EXPECT_FALSE(passwordMatches(QStringLiteral("senhasecret"), stored));
}

TEST(UserAccounts, PasswordChecks) {
    struct Case {
        const char* typed;
        QString stored;
        bool matches;
        bool rehash;
    };
    const QString hashOfEmpty = hashPassword(QString());
    const Case cases[] = {
        {"segredo", QStringLiteral("segredo"), true, true},    // older file, clear text
        {"Segredo", QStringLiteral("segredo"), false, false},  // exact comparison
        {"", QString(), true, true},                           // empty stored, empty typed
        {"", hashOfEmpty, true, false},
        {"x", hashOfEmpty, false, false},
    };
    for (const Case& each : cases) {
        bool rehash = false;
        EXPECT_EQ(passwordMatches(QString::fromUtf8(each.typed), each.stored, &rehash),
                  each.matches)
            << each.typed;
        EXPECT_EQ(rehash, each.rehash) << each.typed;
    }
}

}  // namespace
}  // namespace velorina
