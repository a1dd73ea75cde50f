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
#include "data/sqlite_connection.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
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

std::vector<std::pair<QString, QString>> storedPasswords(const QString& databasePath) {
    SqliteConnection connection(databasePath, DataStore::defaultPassword());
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

// Opening the file (the login screen loading) replaces every clear-text password at once,
// before anyone logs in; each user still gets in with the password typed (in lower case),
// and the backup made at the exit holds no clear text either.
TEST_F(OlderFilePasswords, OpeningReplacesEveryClearTextPasswordAndTheBackupHoldsNone) {
    UsrLogin login(context);
    login.Form_Load();
    EXPECT_TRUE(prompt.all().empty());

    const auto stored = storedPasswords(folder.databasePath());
    ASSERT_EQ(stored.size(), 4U);
    for (const auto& [user, password] : stored) {
        EXPECT_TRUE(isPasswordHash(password)) << user.toStdString();
    }
    EXPECT_EQ(stored.back().second, doraHash);  // a hash already is left as it is

    struct Case {
        qint64 code;
        const char* typed;
        bool right;
    };
    const Case cases[] = {
        {1, "segredo", true},   {1, "Segredo", false}, {1, "", false},
        {2, "", true},          {2, "segredo", false}, {3, "maiusculas", true},
        {4, "protegida", true}, {4, "segredo", false}, {99, "", false},
    };
    UserAccounts accounts(store);
    for (const Case& each : cases) {
        EXPECT_EQ(accounts.passwordIsRight(each.code, QString::fromUtf8(each.typed)), each.right)
            << each.code << " " << each.typed;
    }

    UsrMensagem exit(context);
    exit.Commandsim_Click();
    for (const auto& [user, password] : storedPasswords(backupPath(folder.path()))) {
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

// A read-only file cannot be mended: the user is told in Portuguese which file cannot be
// written, nothing in it changes, and every user still gets in.
TEST_F(OlderFilePasswords, ReadOnlyFileIsToldAndTheUsersStillGetIn) {
    const auto before = storedPasswords(folder.databasePath());
    {
        testing::WriteProtection readOnly(folder.databasePath());
        UsrLogin login(context);
        login.Form_Load();
        ASSERT_EQ(prompt.all().size(), 1U);
        EXPECT_TRUE(prompt.all().front().text.contains(
            QStringLiteral("O arquivo \"%1\" está protegido contra gravação e não pode ser "
                           "gravado. Nada foi alterado.")
                .arg(folder.databasePath())));
        EXPECT_FALSE(prompt.all().front().text.contains(QStringLiteral("readonly")));
        EXPECT_TRUE(UserAccounts(store).passwordIsRight(1, QStringLiteral("segredo")));
        EXPECT_TRUE(UserAccounts(store).passwordIsRight(4, QStringLiteral("protegida")));
        store.releaseFile();
    }
    EXPECT_EQ(prompt.all().size(), 1U);
    EXPECT_EQ(storedPasswords(folder.databasePath()), before);
}

}  // namespace
}  // namespace velorina
