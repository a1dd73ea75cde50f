// After Register, Alter or Delete the member register changes only the member's own row of
// its list and its entry of the name box; both must then show what reading the whole
// register again shows: the same rows in the same order (the list's sort included), and
// the same name-box entries (namesakes told apart).
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "members/usr_cad_membros.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <tuple>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

const QString kList = QStringLiteral("LstMembros");
const QString kName = QStringLiteral("CbMembro");

enum class Change { Register, Alter, Delete };

struct ChangeCase {
    const char* label;
    Change change;
    const char* member;   // the name registered, or of the member altered or deleted
    const char* newName;  // Alter: the name it gets
};

const ChangeCase kChanges[] = {
    {"RegisterNew", Change::Register, "BEATRIZ", ""},
    {"RegisterNamesake", Change::Register, "BRUNO", ""},
    {"AlterName", Change::Alter, "CARLOS", "AARON"},
    {"AlterOnlyTheBirth", Change::Alter, "ANA", ""},
    {"AlterToANamesake", Change::Alter, "CARLOS", "ANA"},
    {"AlterAwayFromNamesakes", Change::Alter, "ANA", "ZECA"},
    {"DeleteSingle", Change::Delete, "BRUNO", ""},
    {"DeleteNamesake", Change::Delete, "ANA", ""},
};

// How the list stands when the change is made: in record order, sorted on the name either
// way, or narrowed to the member's name by choosing it in the name box.
enum class ListView { RecordOrder, NameUp, NameDown, ChosenByName };

const QString kViewNames[] = {QStringLiteral("RecordOrder"), QStringLiteral("NameUp"),
                              QStringLiteral("NameDown"), QStringLiteral("ChosenByName")};

using Param = std::tuple<ChangeCase, ListView>;

class MemberListUpdate : public ::testing::TestWithParam<Param> {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};

    void SetUp() override {
        // Namesakes, a member who is no longer active, and a member deleted in between, so
        // that record order, name order and the name box's marks all matter.
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        const char* const rows[][6] = {
            {"CARLOS", "1", "JANEIRO", "1980", "MARIA", "SIM"},
            {"ANA", "2", "FEVEREIRO", "1981", "JOANA", "SIM"},
            {"BRUNO", "3", "MARÇO", "1982", "RITA", "SIM"},
            {"ANA", "4", "ABRIL", "1983", "CLARA", "SIM"},
            {"DAVI", "5", "MAIO", "1984", "LUCIA", "NÃO"},
            {"EVA", "6", "JUNHO", "1985", "ROSA", "SIM"},
            {"BRUNO", "7", "JULHO", "1986", "ALICE", "NÃO"},
        };
        for (const auto& row : rows) {
            QVariantList values;
            for (const char* value : row) {
                values << QString::fromUtf8(value);
            }
            connection.execute(QStringLiteral("INSERT INTO TBMembros (Membro, Dia1, Mes1, Ano1, "
                                              "Mae, Ativo) VALUES (?, ?, ?, ?, ?, ?)"),
                               values);
        }
        connection.execute(QStringLiteral("DELETE FROM TBMembros WHERE Membro = 'EVA'"));
        connection.execute(
            QStringLiteral("INSERT INTO TBMembros (Membro, Dia1, Mes1, Ano1, Mae, Ativo) "
                           "VALUES ('FABIO', '8', 'AGOSTO', '1987', 'IRENE', 'SIM')"));
    }

    static QStringList entryTexts(const ControlState& box) {
        QStringList texts;
        for (qsizetype i = 0; i < box.itemCount(); ++i) {
            texts << box.itemText(i);
        }
        return texts;
    }

    static void showView(UsrCadMembros& screen, ListView view) {
        if (view == ListView::NameUp || view == ListView::NameDown) {
            screen.listHeaderClicked(1);
        }
        if (view == ListView::NameDown) {
            screen.listHeaderClicked(1);
        }
    }

    // Loads the first listed member of the name, by the list or by the name box.
    static void choose(UsrCadMembros& screen, const QString& name, ListView view) {
        Form& form = screen.form();
        if (view == ListView::ChosenByName) {
            const QStringList entries = entryTexts(form[kName]);
            const qsizetype entry = entries.indexOf(
                QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name) +
                                   QStringLiteral("( \\(.*)?$")));
            ASSERT_GE(entry, 0) << name.toStdString();
            form[kName].currentIndex = static_cast<int>(entry);
            form[kName].text = entries.at(entry);
            screen.CBMembro_Click();
            return;
        }
        const std::vector<QStringList>& rows = form[kList].rows;
        for (size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].value(1) == name) {
                form[kList].selectedRow = static_cast<int>(row);
                screen.listRowChosen();
                return;
            }
        }
        FAIL() << "no row of " << name.toStdString();
    }
};

TEST_P(MemberListUpdate, ListAndNameBoxShowWhatAFullReloadShows) {
    const auto& [change, view] = GetParam();
    UsrCadMembros screen(context);
    screen.Form_Load();
    showView(screen, view);
    Form& form = screen.form();
    const QString member = QString::fromUtf8(change.member);

    switch (change.change) {
        case Change::Register:
            if (view == ListView::ChosenByName) {
                choose(screen, QStringLiteral("ANA"), view);
                screen.Cmdlimpar_Click();
            }
            form.setText(kName, member);
            form.setText(QStringLiteral("txtmae"), QStringLiteral("OUTRA MÃE"));
            screen.optionClicked(QStringLiteral("Opt2professo"));
            screen.optionClicked(QStringLiteral("OptionF"));
            screen.optionClicked(QStringLiteral("Optsede"));
            form.setText(QStringLiteral("Cbdia1"), QStringLiteral("9"));
            form.setText(QStringLiteral("CBMes1"), QStringLiteral("SETEMBRO"));
            form.setText(QStringLiteral("CBAno1"), QStringLiteral("1990"));
            form.setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("BATISMO"));
            screen.Cadastrar_Click();
            break;
        case Change::Alter:
            choose(screen, member, view);
            if (*change.newName == 0) {
                form.setText(QStringLiteral("Cbdia1"), QStringLiteral("28"));
            } else {
                form.setText(kName, QString::fromUtf8(change.newName));
            }
            screen.Alterar_Click();
            break;
        case Change::Delete:
            choose(screen, member, view);
            prompt.queueAnswer(MessageAnswer::Yes);
            screen.Excluir_Click();
            break;
    }
    ASSERT_TRUE(prompt.faults().empty());
    QStringList said;
    while (!prompt.pending().empty()) {
        said << prompt.takeOldest().text;
    }
    ASSERT_TRUE(said.join(u'\n').contains(QStringLiteral("sucesso")))
        << said.join(u'\n').toStdString();

    UsrCadMembros reloaded(context);
    reloaded.Form_Load();
    // A list narrowed to one name comes back whole, sorted as it was.
    showView(reloaded, view);
    EXPECT_EQ(form[kList].rows, reloaded.form()[kList].rows);
    EXPECT_EQ(entryTexts(form[kName]), entryTexts(reloaded.form()[kName]));
}

INSTANTIATE_TEST_SUITE_P(
    EachChangeAndView, MemberListUpdate,
    ::testing::Combine(::testing::ValuesIn(kChanges),
                       ::testing::Values(ListView::RecordOrder, ListView::NameUp,
                                         ListView::NameDown, ListView::ChosenByName)),
    [](const ::testing::TestParamInfo<Param>& info) {
        return std::string(std::get<0>(info.param).label) + "_" +
               kViewNames[static_cast<int>(std::get<1>(info.param))].toStdString();
    });

}  // namespace
}  // namespace velorina
