// Users' passwords are kept as hashes: never readable in the file, still checked right,
// the clear-text passwords of an older file are replaced as soon as it is opened, and no
// screen holds stored passwords or hashes.
#include "app/user_accounts.h"
#include "app/database_backup.h"
#include "app/error_report.h"
#include "app/password_hash.h"
#include "app/program_context.h"
#include "app/usr_alterar_senha.h"
#include "app/usr_login.h"
#include "app/usr_principal.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "keys/slot_file_store.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"
#include "support/temporary_program_folder.h"
#include "support/write_protection.h"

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
    ASSERT_TRUE(UserAccounts(store).setPassword(code, QStringLiteral("outrasenha")));
    ASSERT_TRUE(UserAccounts(store).setPassword(code, QStringLiteral("senhasecreta")));
    // The users' code leaves the engine's secure deletion on: the password it replaced is
    // not kept in the page's free space either.
    store.AbreDB();
    {
        Statement secure = store.fileConnection().prepare(QStringLiteral("PRAGMA secure_delete"));
        ASSERT_TRUE(secure.step());
        EXPECT_EQ(secure.value(0).toLongLong(), 1);
    }
    store.FechaDB();
    store.releaseFile();

    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("senhasecreta"));

    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    Statement rows = connection.prepare(QStringLiteral("SELECT Codigo, senha FROM TBSenha"));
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

using testing::QuietNavigator;

std::vector<std::pair<QString, QString>> storedPasswords(
    const QString& databasePath, const QString& key = DataStore::defaultPassword()) {
    SqliteConnection connection(databasePath, key);
    Statement rows =
        connection.prepare(QStringLiteral("SELECT Usuario, senha FROM TBSenha ORDER BY Codigo"));
    rows.bind({});
    std::vector<std::pair<QString, QString>> stored;
    while (rows.step()) {
        stored.emplace_back(rows.value(0).toString(), rows.value(1).toString());
    }
    return stored;
}

// Every text a screen holds in its controls.
QStringList heldTexts(const Form& form) {
    QStringList texts;
    for (const auto& [name, control] : form.controls()) {
        texts << control.text << control.items;
        for (const QStringList& row : control.rows) {
            texts << row;
        }
    }
    return texts;
}

class OlderFilePasswords : public ::testing::Test {
  protected:
    void SetUp() override {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(
            QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES (?, ?), (?, ?), (?, ?), "
                           "(?, ?)"),
            {QStringLiteral("ana"), QStringLiteral("segredo"), QStringLiteral("bia"), QString(),
             QStringLiteral("caio"), QStringLiteral("Maiusculas"), QStringLiteral("dora"),
             doraHash});
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
    const QString doraHash = hashPassword(QStringLiteral("protegida"));
};

// The login screen reads an older file without writing to it. The first login moves the
// file to the church's key: each user whose password the file kept in clear gets a slot
// opened by it (in lower case), a user kept only as a hash waits for a new password, and
// every clear password then becomes a hash, in the file and in the backup made at the exit.
TEST_F(OlderFilePasswords, FirstLoginGivesSlotsAndReplacesEveryClearTextPassword) {
    store.setSlotCost(SlotCostForTests::lowAnyPassword());
    const auto before = storedPasswords(folder.databasePath());
    UsrLogin login(context);
    login.Form_Load();
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_EQ(storedPasswords(folder.databasePath()), before);

    login.form()[QStringLiteral("Combo5")].text = QStringLiteral("ana");
    login.form()[QStringLiteral("txtSenha")].text = QStringLiteral("segredo");
    login.cmdLogin_Click();
    ASSERT_NE(store.churchKey(), nullptr);
    const auto stored = storedPasswords(folder.databasePath(), store.password());
    ASSERT_EQ(stored.size(), 4U);
    for (const auto& [user, password] : stored) {
        EXPECT_TRUE(isPasswordHash(password)) << user.toStdString();
    }
    EXPECT_EQ(stored.back().second, doraHash);  // a hash already is left as it is
    EXPECT_THROW(storedPasswords(folder.databasePath()), DbError);

    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(folder.databasePath()));
    ASSERT_TRUE(keySlots.read());
    EXPECT_EQ(keySlots.file.userNames(),
              QStringList({QStringLiteral("ana"), QStringLiteral("bia"), QStringLiteral("caio")}));
    EXPECT_EQ(keySlots.file.awaitingUsers(), QStringList{QStringLiteral("dora")});
    struct Case {
        const char* user;
        const char* typed;
        bool opens;
    };
    const Case cases[] = {
        {"ana", "segredo", true},      {"ana", "Segredo", false},    {"bia", "", true},
        {"bia", "segredo", false},     {"caio", "maiusculas", true}, {"dora", "protegida", false},
        {"ninguem", "segredo", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(
            keySlots.file.openChurchKey(QString::fromUtf8(each.user), QString::fromUtf8(each.typed))
                .opened(),
            each.opens)
            << each.user << " " << each.typed;
    }

    UsrMensagem exit(context);
    exit.Commandsim_Click();
    for (const auto& [user, password] :
         storedPasswords(backupPath(folder.path()), store.password())) {
        EXPECT_TRUE(isPasswordHash(password)) << user.toStdString();
    }
}

// The login and users screens check a password by asking the store: none of their controls
// ever holds a stored password or hash, whichever user is chosen and whatever is checked.
TEST_F(OlderFilePasswords, NoScreenHoldsStoredPasswordsOrHashes) {
    UsrLogin login(context);
    login.Form_Load();
    login.form()[QStringLiteral("txtSenha")].text = QStringLiteral("errada");
    login.cmdLogin_Click();
    UsrAlterarSenha users(context);
    users.Form_Load();
    users.Option4_Click();
    ControlState& chosen = users.form()[QStringLiteral("CBUsuario")];
    chosen.currentIndex = 3;
    chosen.text = QStringLiteral("dora");
    users.CBUsuario_Click();
    users.form()[QStringLiteral("txtsenhaanterior")].text = QStringLiteral("errada");
    users.cmdalterasenha_Click();

    QStringList stored;
    for (const auto& [user, password] : storedPasswords(folder.databasePath())) {
        stored << password;
    }
    stored << QStringLiteral("segredo") << QStringLiteral("Maiusculas");
    for (const Form* form : {&login.form(), &users.form()}) {
        for (const QString& held : heldTexts(*form)) {
            EXPECT_FALSE(held.startsWith(u"$argon2")) << held.toStdString();
            EXPECT_FALSE(!held.isEmpty() && stored.contains(held)) << held.toStdString();
        }
    }
}

// A read-only file is only read by the login screen: nothing is told, nothing in it
// changes, and every user's password is still checked.
TEST_F(OlderFilePasswords, ReadOnlyFileIsReadAndTheUsersStillGetIn) {
    const auto before = storedPasswords(folder.databasePath());
    {
        testing::WriteProtection readOnly(folder.databasePath());
        UsrLogin login(context);
        login.Form_Load();
        EXPECT_TRUE(prompt.all().empty());
        EXPECT_TRUE(UserAccounts(store).passwordIsRight(1, QStringLiteral("segredo")));
        EXPECT_TRUE(UserAccounts(store).passwordIsRight(4, QStringLiteral("protegida")));
        store.releaseFile();
    }
    EXPECT_EQ(storedPasswords(folder.databasePath()), before);
}

}  // namespace
}  // namespace velorina
