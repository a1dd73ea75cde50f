// The users screen's helpers report their own failures under their own names, and the
// event that called them carries on only where that is safe.
#include "app/usr_alterar_senha.h"
#include "app/error_report.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

class NoNavigation : public Navigator {
  public:
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

struct HelperFailure {
    const char* name;
    bool breakBeforeLoading;  // otherwise the screen loads first, then the table breaks
    std::function<void(UsrAlterarSenha&)> event;
    const char* procedure;
};

void PrintTo(const HelperFailure& c, std::ostream* out) {
    *out << c.name;
}

class UsersScreenFailureTest : public ::testing::TestWithParam<HelperFailure> {
  protected:
    UsersScreenFailureTest() {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(
            QStringLiteral("INSERT INTO TBSenha (Codigo, Usuario, senha) "
                           "VALUES (1, 'ana', 'um'), (2, 'bia', 'dois')"));
    }

    // The users' table disappears, so that every read of the users fails. Passwords are
    // never read into the screen, so only the users themselves can fail to be read.
    void breakUsersTable() {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral("DROP TABLE TBSenha"));
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    NoNavigation navigation;
    ProgramContext context{store, prompt, report, navigation};
    UsrAlterarSenha screen{context};
};

TEST_P(UsersScreenFailureTest, IsReportedUnderTheHelpersName) {
    const HelperFailure& failure = GetParam();
    if (failure.breakBeforeLoading) {
        breakUsersTable();
    }
    screen.Form_Load();
    if (!failure.breakBeforeLoading) {
        ASSERT_TRUE(prompt.all().empty());
        breakUsersTable();
        screen.Option4_Click();
        Form& form = screen.form();
        form[QStringLiteral("CBUsuario")].currentIndex = 1;
        form[QStringLiteral("CBUsuario")].text = QStringLiteral("bia");
        form.setText(QStringLiteral("txtsenhaanterior"), QStringLiteral("dois"));
        form.setText(QStringLiteral("txtnovasenha"), QStringLiteral("tres"));
        form.setText(QStringLiteral("txtconfirmanovasenha"), QStringLiteral("tres"));
    }
    failure.event(screen);

    // The helper's report first; when the table was missing from the start, the list
    // that loads after it reports its own failure too. No other message follows.
    ASSERT_EQ(prompt.all().size(), failure.breakBeforeLoading ? 2u : 1u);
    const auto& shown = prompt.all().front();
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_EQ(shown.title, u"KESTRAMUND VADUDIRA!");
    const QStringList lines = shown.text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Módulo:\t\tFormulário UsrAlterarSenha")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Procedimento:\t") + QString::fromUtf8(failure.procedure)))
        << shown.text.toStdString();
    if (!failure.breakBeforeLoading) {
        // The list loaded before the failure is left as it was.
        EXPECT_EQ(screen.form().at(QStringLiteral("LstUsuarios")).rows.size(), 2u);
    }
    EXPECT_FALSE(store.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersScreenFailureTest,
    ::testing::Values(
        // Loading goes on to list the users after the reported failure.
        HelperFailure{"LoadingTheUsers", true, [](UsrAlterarSenha&) {}, "LoadSenha"},
        HelperFailure{"ChoosingAUser", false, [](UsrAlterarSenha& s) { s.CBUsuario_Click(); },
                      "versenha"},
        // No "Senha anterior não confere" after the report: nothing was read to compare.
        HelperFailure{"ChangingAPassword", false,
                      [](UsrAlterarSenha& s) { s.cmdalterasenha_Click(); }, "versenha"}),
    [](const ::testing::TestParamInfo<HelperFailure>& info) { return info.param.name; });

// The user chosen is deleted on another station before the event: nothing is written, no
// success is claimed, and the list of users is read again.
class UserDeletedElsewhere : public UsersScreenFailureTest {};

TEST_P(UserDeletedElsewhere, IsToldAndTheUsersAreReadAgain) {
    screen.Form_Load();
    screen.Option4_Click();
    Form& form = screen.form();
    form[QStringLiteral("CBUsuario")].currentIndex = 1;
    form[QStringLiteral("CBUsuario")].text = QStringLiteral("bia");
    screen.CBUsuario_Click();
    form.setText(QStringLiteral("txtsenhaanterior"), QStringLiteral("dois"));
    form.setText(QStringLiteral("txtnovasenha"), QStringLiteral("tres"));
    form.setText(QStringLiteral("txtconfirmanovasenha"), QStringLiteral("tres"));
    SqliteConnection(folder.databasePath(), DataStore::defaultPassword())
        .execute(QStringLiteral("DELETE FROM TBSenha WHERE Codigo = 2"));
    prompt.queueAnswer(MessageAnswer::Yes);
    GetParam().event(screen);
    ASSERT_FALSE(prompt.all().empty());
    EXPECT_EQ(prompt.all().back().text, removedElsewhereMessage());
    for (const auto& shown : prompt.all()) {
        EXPECT_FALSE(shown.text.contains(QStringLiteral("sucesso"))) << shown.text.toStdString();
    }
    EXPECT_EQ(screen.form().at(QStringLiteral("LstUsuarios")).rows.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDeletedElsewhere,
    ::testing::Values(HelperFailure{"ChangingThePassword", false,
                                    [](UsrAlterarSenha& s) { s.cmdalterasenha_Click(); }, ""},
                      HelperFailure{"DeletingTheUser", false,
                                    [](UsrAlterarSenha& s) { s.cmdExcluirUsuario_Click(); }, ""}),
    [](const ::testing::TestParamInfo<HelperFailure>& info) { return info.param.name; });

}  // namespace
}  // namespace velorina
