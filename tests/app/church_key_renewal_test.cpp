// "Trocar a chave da igreja": a new key and code for the church, given to every user's slot
// without their passwords; the file and the copies in BKP/ follow the new key, the older
// code no longer opens them, and every user still logs in with the same password.
#include "app/church_key_change.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/usr_copia_seguranca.h"
#include "app/usr_login.h"
#include "cards/card_signing_key.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "keyed_church.h"
#include "keys/church_key.h"
#include "keys/sealed_secret.h"
#include "keys/slot_file_store.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::kChurchUsers;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Each login below checks that menus equals 1, which is how it tells that the main menu came after
// the login.
struct MenuCounter : testing::QuietNavigator {
    void showMainMenu() override { ++menus; }
    int menus = 0;
};

// This is true only when the file opens under the key and TBSenha holds exactly four rows. A wrong
// key surfaces as a DbError and gives false, and so does a file that opens with a different number
// of users.
bool opensWith(const QString& path, const ChurchKey& key) {
    try {
        SqliteConnection file(path, key.sqlcipherKeyText());
        Statement rows = file.prepare(QStringLiteral("SELECT count(*) FROM TBSenha"));
        return rows.step() && rows.columnInt64(0) == 4;
    } catch (const DbError&) {
        return false;
    }
}

// The code a message shows, read back as the secretary would type it.
std::optional<RecoveryCode> shownCode(const QString& text) {
    // The pattern is six groups of six characters drawn from 3–9 and A–Y, joined by hyphens, 41
    // characters in all. Only the first match in the message is taken.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("[3-9A-Y]{6}(-[3-9A-Y]{6}){5}")).match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // If the matched text does not read as a code, reading.code carries no value and nullopt is
    // returned.
    RecoveryCodeReading reading = readRecoveryCode(match.captured());
    return std::move(reading.code);
}

// A login on the folder as a new start of the program makes it: what the user was told,
// and whether the main menu came.
struct Login {
    QStringList told;
    bool entered = false;
};

// Builds its own store, report, navigator and context on the folder, so nothing carries over from
// the fixture's store. It then types the user and password into Combo5 and txtSenha and collects
// every message the login showed.
Login logIn(const QString& folder, const QString& user, const QString& password) {
    ScriptedPrompt prompt;
    DataStore store(folder, DataStore::defaultPassword(), prompt);
    ErrorReport report(store, prompt);
    MenuCounter navigator;
    ProgramContext context{store, prompt, report, navigator};
    UsrLogin login(context);
    login.Form_Load();
    login.form()[QStringLiteral("Combo5")].text = user;
    login.form()[QStringLiteral("txtSenha")].text = password;
    login.cmdLogin_Click();
    Login outcome;
    for (const auto& shown : prompt.all()) {
        outcome.told << shown.text;
    }
    outcome.entered = navigator.menus == 1;
    return outcome;
}

class ChurchKeyRenewalTest : public ::testing::Test {
  protected:
    // keyedChurch returns the church's recovery code. Both copies are made under that older key,
    // so the tests can check that the change re-keys the copy in BKP/ and the ".anterior" file
    // beside the database as well.
    void SetUp() override {
        oldCode.emplace(testing::keyedChurch(folder.path()));
        QDir(folder.path()).mkdir(QStringLiteral("BKP"));
        ASSERT_TRUE(QFile::copy(folder.databasePath(), backupCopy()));
        ASSERT_TRUE(QFile::copy(folder.databasePath(),
                                folder.databasePath() + QStringLiteral(".anterior")));
    }

    QString backupCopy() const { return folder.filePath(QStringLiteral("BKP/BDAROLVASTRA.mdb")); }

    // Logs the program's store in as ana and asks for the change, answering the question.
    void changeKey(MessageAnswer answer) {
        // Uses ASSERT inside a void helper. A failed login therefore stops the helper before the
        // change is asked for.
        UsrLogin login(context);
        login.Form_Load();
        login.form()[QStringLiteral("Combo5")].text = QStringLiteral("ana");
        login.form()[QStringLiteral("txtSenha")].text = QString::fromUtf8(kChurchUsers[0].password);
        login.cmdLogin_Click();
        ASSERT_EQ(navigator.menus, 1);
        // No message may come from the login. That way the indexes into prompt.all() in the tests
        // count from the change's question.
        ASSERT_TRUE(prompt.all().empty());
        // The answer is queued before the click, because the change asks its yes/no question while
        // cmdTrocarChave_Click runs.
        prompt.queueAnswer(answer);
        UsrCopiaSeguranca(context).cmdTrocarChave_Click();
        EXPECT_TRUE(prompt.faults().isEmpty());
    }

    TemporaryProgramFolder folder;
    std::optional<RecoveryCode> oldCode;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    MenuCounter navigator;
    ProgramContext context{store, prompt, report, navigator};
};

TEST_F(ChurchKeyRenewalTest, EveryUserKeepsHisPasswordAndTheOlderCodeNoLongerOpens) {
    changeKey(MessageAnswer::Yes);
    // There are three messages: the question, the new code, and a note about the older code.
    ASSERT_EQ(prompt.all().size(), 3u);
    EXPECT_EQ(prompt.all()[0].buttons, MessageButtons::YesNo);
    const QString shown = prompt.all()[1].text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("A chave da igreja foi trocada.")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Ele não será mostrado de novo.")));
    EXPECT_TRUE(prompt.all()[2].text.contains(QStringLiteral("código de recuperação antigo")));
    const std::optional<RecoveryCode> newCode = shownCode(shown);
    ASSERT_TRUE(newCode.has_value());
    EXPECT_FALSE(*newCode == *oldCode);

    const ChurchKey oldKey = ChurchKey::fromRecoveryCode(*oldCode);
    const ChurchKey newKey = ChurchKey::fromRecoveryCode(*newCode);
    ASSERT_NE(store.churchKey(), nullptr);
    EXPECT_TRUE(*store.churchKey() == newKey);
    // The store lets go of the file before the checks below open it directly.
    store.releaseFile();
    for (const QString& file : {folder.databasePath(), backupCopy(),
                                folder.databasePath() + QStringLiteral(".anterior")}) {
        EXPECT_TRUE(opensWith(file, newKey)) << file.toStdString();
        EXPECT_FALSE(opensWith(file, oldKey)) << file.toStdString();
    }
    // None of the working files of the change may be left behind once it is done.
    for (const QString& leftOver :
         {newKeyFilePath(folder.databasePath()), newKeyIdPath(folder.databasePath()),
          olderKeyNotePath(folder.databasePath())}) {
        EXPECT_FALSE(QFile::exists(leftOver)) << leftOver.toStdString();
    }
    // The code kept in the file, for the sheet to be printed again, is the new one.
    {
        SqliteConnection file(folder.databasePath(), newKey.sqlcipherKeyText());
        Statement sealed = file.prepare(QStringLiteral("SELECT Codigo FROM TBChaveIgreja"));
        ASSERT_TRUE(sealed.step());
        // The Codigo column holds the code sealed under the church key. It must unseal with the
        // new key and match the code that was shown.
        const auto kept = openUnderChurchKey(newKey, sealed.columnText(0));
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->equals(newCode->characters()));
    }
    EXPECT_EQ(readSlotFile(slotFilePathFor(folder.databasePath())).file.keyId(), newKey.id());

    // Each login is a new start of the program on the folder. Every user must get in with his
    // unchanged password.
    for (const auto& user : kChurchUsers) {
        const Login login =
            logIn(folder.path(), QString::fromUtf8(user.name), QString::fromUtf8(user.password));
        EXPECT_TRUE(login.entered) << user.name << ": " << login.told.join(u'|').toStdString();
    }
    // The user still waiting for a password gets exactly one message, asking for an Administrator,
    // and does not enter.
    const Login waiting = logIn(folder.path(), QString::fromUtf8(testing::kAwaitingUser),
                                QStringLiteral("protegida"));
    EXPECT_FALSE(waiting.entered);
    ASSERT_EQ(waiting.told.size(), 1);
    EXPECT_TRUE(waiting.told[0].contains(QStringLiteral("Peça a um Administrador")));
}

// The key that signs the member cards is sealed under the new church key, not replaced: the
// cards printed before stay valid, and the older church key no longer opens it.
TEST_F(ChurchKeyRenewalTest, TheCardSigningKeyIsKeptUnderTheNewKey) {
    const ChurchKey oldKey = ChurchKey::fromRecoveryCode(*oldCode);
    QByteArray publicKey;
    {
        // The signing key is made under the older key inside a transaction before the change, and
        // its public key is recorded for comparison.
        SqliteConnection file(folder.databasePath(), oldKey.sqlcipherKeyText());
        file.execute(QStringLiteral("BEGIN IMMEDIATE"));
        const std::optional<CardSigningKey> made = openOrMakeSigningKey(file, oldKey);
        ASSERT_TRUE(made.has_value());
        publicKey = made->publicKey;
        file.execute(QStringLiteral("COMMIT"));
    }
    changeKey(MessageAnswer::Yes);
    const std::optional<RecoveryCode> newCode = shownCode(prompt.all()[1].text);
    ASSERT_TRUE(newCode.has_value());
    const ChurchKey newKey = ChurchKey::fromRecoveryCode(*newCode);
    store.releaseFile();
    SqliteConnection file(folder.databasePath(), newKey.sqlcipherKeyText());
    file.execute(QStringLiteral("BEGIN IMMEDIATE"));
    const std::optional<CardSigningKey> kept = openOrMakeSigningKey(file, newKey);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->publicKey, publicKey);
    // The older key must no longer open the signing key. A count of 1 shows the key was kept and
    // not added a second time. The ROLLBACK leaves the file unchanged.
    EXPECT_FALSE(openOrMakeSigningKey(file, oldKey).has_value());
    Statement count = file.prepare(QStringLiteral("SELECT count(*) FROM TBAssinaturaIgreja"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt64(0), 1);
    file.execute(QStringLiteral("ROLLBACK"));
}

TEST_F(ChurchKeyRenewalTest, AnsweredNoChangesNothing) {
    // These are the slot file's bytes before the change, or empty if it cannot be opened.
    const QByteArray slotsBefore = [this] {
        QFile slotBytes(slotFilePathFor(folder.databasePath()));
        return slotBytes.open(QIODevice::ReadOnly) ? slotBytes.readAll() : QByteArray();
    }();
    changeKey(MessageAnswer::No);
    // Answering No shows only the question. The key, the slot file's bytes and the older key's
    // hold on the BKP/ copy all stay as they were.
    EXPECT_EQ(prompt.all().size(), 1u);
    EXPECT_TRUE(*store.churchKey() == ChurchKey::fromRecoveryCode(*oldCode));
    store.releaseFile();
    QFile slotBytes(slotFilePathFor(folder.databasePath()));
    ASSERT_TRUE(slotBytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(slotBytes.readAll(), slotsBefore);
    EXPECT_TRUE(opensWith(backupCopy(), ChurchKey::fromRecoveryCode(*oldCode)));
}

// A slot whose bytes were damaged cannot take the new key: its user is named, told at the
// login that his key is damaged, and the others come in as before.
TEST_F(ChurchKeyRenewalTest, UserWithADamagedSlotIsNamed) {
    const QString slotPath = slotFilePathFor(folder.databasePath());
    SlotFileReading reading = readSlotFile(slotPath);
    ASSERT_TRUE(reading.read());
    QList<UserSlot> userSlots = reading.file.userSlots();
    // Flips the lowest bit of byte 3 of the second user's sealed church key. The slot file is
    // rewritten with every other part kept, and an empty result means the write succeeded.
    userSlots[1].sealedChurchKey[3] = static_cast<char>(userSlots[1].sealedChurchKey[3] ^ 1);
    ASSERT_TRUE(writeSlotFile(slotPath,
                              SlotFile::fromStored(reading.file.churchName(), reading.file.keyId(),
                                                   userSlots, reading.file.awaitingUsers()))
                    .isEmpty());

    changeKey(MessageAnswer::Yes);
    // The fourth message names the user whose slot could not take the new key.
    ASSERT_EQ(prompt.all().size(), 4u);
    EXPECT_EQ(prompt.all()[3].text,
              QStringLiteral("A chave de acesso destes usuários está danificada e não recebeu a "
                             "nova chave: bruno. Cadastre para eles uma nova senha."));
    store.releaseFile();
    const Login damaged =
        logIn(folder.path(), QStringLiteral("bruno"), QString::fromUtf8(kChurchUsers[1].password));
    EXPECT_FALSE(damaged.entered);
    ASSERT_EQ(damaged.told.size(), 1);
    EXPECT_TRUE(damaged.told[0].contains(QStringLiteral("danificada")));
    // The first and third users, whose slots were untouched, still log in.
    for (const auto& user : {kChurchUsers[0], kChurchUsers[2]}) {
        EXPECT_TRUE(
            logIn(folder.path(), QString::fromUtf8(user.name), QString::fromUtf8(user.password))
                .entered)
            << user.name;
    }
}

}  // namespace
}  // namespace velorina
