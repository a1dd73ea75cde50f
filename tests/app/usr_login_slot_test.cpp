// The login of a church whose file has its own key: the user's slot is the password check,
// read from the slot file before anything of the database; and no file the program keeps
// beside the database, nor any report it shows, holds the key or the recovery code.
#include "app/church_key_renewal.h"
#include "app/error_report.h"
#include "app/password_hash.h"
#include "app/program_context.h"
#include "app/usr_login.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/export_folder.h"
#include "data/legacy/legacy_import.h"
#include "data/sqlite_connection.h"
#include "keyed_church.h"
#include "keys/slot_file_store.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"
#include "support/temporary_program_folder.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

struct MenuCounter : testing::QuietNavigator {
    void showMainMenu() override { ++menus; }
    int menus = 0;
};

const QString kWrongPassword = QStringLiteral("Senha incorreta.");

// A store on the keyed church's folder, as the program has it at its start, and its login.
class KeyedLogin {
  public:
    explicit KeyedLogin(const QString& folder)
        : store_(folder, DataStore::defaultPassword(), prompt) {
        // Slots a login makes (the move of an older file) cost little in tests.
        store_.setSlotCost(SlotCostForTests::low());
        login.Form_Load();
    }

    // Types the user and the password and presses "Acessar".
    void logIn(const QString& user, const QString& password) {
        login.form()[QStringLiteral("Combo5")].text = user;
        login.form()[QStringLiteral("txtSenha")].text = password;
        login.cmdLogin_Click();
    }
    bool entered() const { return navigator.menus == 1; }
    DataStore& store() { return store_; }

    ScriptedPrompt prompt;

  private:
    DataStore store_;
    ErrorReport report_{store_, prompt};
    MenuCounter navigator;
    ProgramContext context_{store_, prompt, report_, navigator};

  public:
    UsrLogin login{context_};
};

class KeyedChurchLogin : public ::testing::Test {
  protected:
    void SetUp() override { code.emplace(testing::keyedChurch(folder.path())); }

    TemporaryProgramFolder folder;
    std::optional<RecoveryCode> code;
};

struct LoginCase {
    const char* name;
    const char* user;
    const char* password;
    bool enters;
    const char* told;  // the one message, when the user does not come in
};

void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

class LoginCases : public KeyedChurchLogin, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCases, AnswerAsTheSlotsSay) {
    const LoginCase& c = GetParam();
    KeyedLogin start(folder.path());
    // The church and its users come from the slot file; the database is not open yet.
    EXPECT_EQ(start.login.form().text(QStringLiteral("TextIgreja")),
              QString::fromUtf8(testing::kChurchName));
    EXPECT_EQ(start.login.form().at(QStringLiteral("Combo5")).items,
              QStringList({QStringLiteral("ana"), QStringLiteral("bruno"), QStringLiteral("carla"),
                           QStringLiteral("dora")}));
    EXPECT_FALSE(start.store().isOpen());
    EXPECT_EQ(start.store().churchKey(), nullptr);

    start.logIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
    EXPECT_EQ(start.entered(), c.enters);
    EXPECT_EQ(start.store().churchKey() != nullptr, c.enters);
    if (c.enters) {
        EXPECT_TRUE(start.prompt.all().empty());
    } else {
        ASSERT_EQ(start.prompt.all().size(), 1u);
        EXPECT_EQ(start.prompt.all().front().text, QString::fromUtf8(c.told));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginCases,
    ::testing::Values(
        LoginCase{"FirstUser", "ana", "senha da ana", true, ""},
        LoginCase{"SecondUser", "bruno", "bruno-1234", true, ""},
        LoginCase{"ThirdUser", "carla", "carla.2026", true, ""},
        LoginCase{"WrongPassword", "ana", "senha da ana!", false, "Senha incorreta."},
        LoginCase{"PasswordOfAnotherUser", "ana", "bruno-1234", false, "Senha incorreta."},
        LoginCase{"EmptyPassword", "carla", "", false, "Senha incorreta."},
        LoginCase{"UnknownUser", "zeca", "senha da ana", false, "Senha incorreta."},
        LoginCase{"NameInOtherCase", "Ana", "senha da ana", false, "Senha incorreta."},
        LoginCase{"NameWithASpace", "ana ", "senha da ana", false, "Senha incorreta."},
        LoginCase{"NothingTyped", "", "", false, "Você não digitou o usuário e a senha."},
        // A user the older file kept only as a hash has no slot: his old password is of no
        // use, and he is told how to get a new one.
        LoginCase{"UserWithoutASlot", "dora", "protegida", false,
                  "A senha de dora não passou para a nova proteção do banco de dados. Peça a "
                  "um Administrador uma nova senha."}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// A slot file whose bytes were damaged: the login says so at once, nobody comes in, and the
// database is left unopened.
TEST_F(KeyedChurchLogin, DamagedSlotFileLetsNobodyIn) {
    QFile slotBytes(slotFilePathFor(folder.databasePath()));
    ASSERT_TRUE(slotBytes.open(QIODevice::ReadWrite));
    QByteArray bytes = slotBytes.readAll();
    for (qsizetype at = bytes.size() / 2; at < bytes.size(); at += 7) {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    }
    slotBytes.seek(0);
    slotBytes.write(bytes);
    slotBytes.close();

    KeyedLogin start(folder.path());
    ASSERT_EQ(start.prompt.all().size(), 1u);
    EXPECT_EQ(start.prompt.all().front().text,
              QStringLiteral("O arquivo das chaves dos usuários está danificado."));
    for (const auto& user : testing::kChurchUsers) {
        start.logIn(QString::fromUtf8(user.name), QString::fromUtf8(user.password));
        EXPECT_FALSE(start.entered()) << user.name;
        EXPECT_EQ(start.prompt.all().back().text, kWrongPassword) << user.name;
    }
    EXPECT_EQ(start.store().churchKey(), nullptr);
}

// One user's slot damaged: he is told so and asked to get a new password; the others are not
// touched by it.
TEST_F(KeyedChurchLogin, DamagedSlotOfOneUserIsNamed) {
    const QString path = slotFilePathFor(folder.databasePath());
    SlotFileReading reading = readSlotFile(path);
    ASSERT_TRUE(reading.read());
    QList<UserSlot> userSlots = reading.file.userSlots();
    userSlots[0].salt[0] = static_cast<char>(userSlots[0].salt[0] ^ 1);
    ASSERT_TRUE(
        writeSlotFile(path, SlotFile::fromStored(reading.file.churchName(), reading.file.keyId(),
                                                 userSlots, reading.file.awaitingUsers()))
            .isEmpty());
    KeyedLogin start(folder.path());
    start.logIn(QStringLiteral("ana"), QStringLiteral("senha da ana"));
    EXPECT_FALSE(start.entered());
    ASSERT_EQ(start.prompt.all().size(), 1u);
    EXPECT_EQ(start.prompt.all().front().text,
              QStringLiteral("A chave de acesso de ana está danificada. Peça a um Administrador "
                             "uma nova senha."));
    start.logIn(QStringLiteral("bruno"), QStringLiteral("bruno-1234"));
    EXPECT_TRUE(start.entered());
}

// A file under the factory key, logged into once: it moves to the church's key and no longer
// opens with the factory key, nor does the file it was; the user whose password the file kept
// only as a hash is told, then and at his own login, to ask for a new password.
TEST(OlderFileLogin, FirstLoginMovesTheFileAwayFromTheFactoryKey) {
    TemporaryProgramFolder folder;
    {
        SqliteConnection file(folder.databasePath(), DataStore::defaultPassword());
        file.execute(QStringLiteral("INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA CENTRAL')"));
        file.execute(QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES "
                                    "('ana', 'senha da ana'), ('bruno', ?1)"),
                     {hashPassword(QStringLiteral("senha do bruno"))});
    }
    {
        KeyedLogin first(folder.path());
        EXPECT_TRUE(first.prompt.all().empty());
        first.logIn(QStringLiteral("ana"), QStringLiteral("senha da ana"));
        EXPECT_TRUE(first.entered());
        ASSERT_EQ(first.prompt.all().size(), 2u);
        EXPECT_TRUE(first.prompt.all()[0].text.startsWith(
            QStringLiteral("O banco de dados agora está protegido pela chave da própria igreja.")));
        EXPECT_EQ(first.prompt.all()[1].text,
                  QStringLiteral("Estes usuários precisarão de uma nova senha, cadastrada por um "
                                 "Administrador: bruno."));
        first.store().releaseFile();
    }
    EXPECT_THROW(SqliteConnection(folder.databasePath(), DataStore::defaultPassword()), DbError);

    KeyedLogin next(folder.path());
    next.logIn(QStringLiteral("bruno"), QStringLiteral("senha do bruno"));
    EXPECT_FALSE(next.entered());
    ASSERT_EQ(next.prompt.all().size(), 1u);
    EXPECT_EQ(next.prompt.all()[0].text,
              QStringLiteral("A senha de bruno não passou para a nova proteção do banco de dados. "
                             "Peça a um Administrador uma nova senha."));
    next.logIn(QStringLiteral("ana"), QStringLiteral("senha da ana"));
    EXPECT_TRUE(next.entered());
}

// Every file in the program folder but the enciphered databases, read as bytes: the slot
// file, velorina.ini, importacao.log, the list of copies and whatever else is there.
QStringList filesBesideTheDatabases(const QString& folder) {
    QStringList files;
    QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        if (!path.endsWith(QStringLiteral(".mdb")) &&
            !path.endsWith(QStringLiteral(".mdb.anterior"))) {
            files << path;
        }
    }
    return files;
}

// The key and the code are searched for as the hex digits of the key in either case and the
// code with and without dashes, in every file the program keeps beside the database and in
// every message it showed, the error report included, through a move to the church's key,
// logins, a change of key and a failure.
TEST_F(KeyedChurchLogin, NoFileNorReportHoldsTheKeyOrTheCode) {
    QStringList secrets = testing::secretForms(*code);
    rememberExportFolder(folder.path(), folder.filePath(QStringLiteral("relatorio.pdf")));
    QStringList told;
    {
        KeyedLogin start(folder.path());
        start.logIn(QStringLiteral("ana"), QStringLiteral("senha da ana"));
        ASSERT_TRUE(start.entered());
        // An import refused after the login writes its reason to importacao.log.
        QFile notAccess(folder.filePath(QStringLiteral("nao-e-access.mdb.txt")));
        ASSERT_TRUE(notAccess.open(QIODevice::WriteOnly));
        notAccess.write("isto não é um banco de dados do Access");
        notAccess.close();
        start.store().releaseFile();
        EXPECT_FALSE(importLegacyDatabase(notAccess.fileName(), start.store().databasePath(),
                                          start.store().password())
                         .ok);
        // A failure of the database reported as the program's own fault.
        ErrorReport report(start.store(), start.prompt);
        try {
            start.store().AbreDB();
            start.store().openRecordSet(QStringLiteral("SELECT * FROM TabelaQueNaoExiste"),
                                        CursorUse::List);
            FAIL() << "the statement should fail";
        } catch (const DbError& error) {
            report.reportFailure(QStringLiteral("Formulário UsrPrincipal"),
                                 QStringLiteral("Form_Load"), error);
        }
        ChurchKeyRenewal renewal = renewChurchKey(start.store());
        ASSERT_TRUE(renewal.done) << renewal.message.toStdString();
        secrets << testing::secretForms(*renewal.code);
        for (const auto& shown : start.prompt.all()) {
            told << shown.text;
        }
        start.store().releaseFile();
    }
    const QStringList files = filesBesideTheDatabases(folder.path());
    for (const char* expected : {"BDAROLVASTRA.chaves", "velorina.ini", "importacao.log"}) {
        EXPECT_TRUE(files.contains(folder.filePath(QString::fromUtf8(expected)))) << expected;
    }
    ASSERT_GE(told.size(), 1);
    EXPECT_TRUE(told.join(u'\n').contains(QStringLiteral("TabelaQueNaoExiste")));
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString& secret : secrets) {
            EXPECT_FALSE(bytes.contains(secret.toLatin1())) << path.toStdString();
        }
    }
    for (const QString& text : told) {
        for (const QString& secret : secrets) {
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace velorina
