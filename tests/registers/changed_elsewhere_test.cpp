// Two stations on one database file. Station A shows a stored row; station B changes or
// deletes it; A's Alter (or Delete) must not write over B's work nor claim a success: it is
// refused with a plain message, and A's screen shows the row as now stored. With nothing
// changed elsewhere Alter writes as always.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "members/usr_cad_membros.h"
#include "registers/usr_cad_oficiais.h"
#include "registers/usr_cad_pastores.h"
#include "registers/usr_cargos_conselho.h"
#include "registers/usr_congregacoes.h"
#include "registers/usr_igrejas.h"
#include "registers/usr_junta.h"
#include "sundayschool/usr_escola_alunos.h"
#include "sundayschool/usr_escola_classes.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// The one day both stations' contexts report as today and the temporary folder is made with, so
// any date-dependent screen logic gives the same result on every run.
const QDate kToday(2026, 6, 1);

// One copy of the program working on the shared file.
struct Station {
    // The store opens the shared folder with this station's own prompt. That works only because
    // prompt is declared before store. The today hook is set in the body, after context has been
    // built from the other members.
    explicit Station(const QString& folder) : store(folder, DataStore::defaultPassword(), prompt) {
        context.today = [] { return kToday; };
    }

    // The statement runs inside a WriteUnit and is committed before sql returns, so the other
    // station's connection sees it when it next reads. A single execute call may carry several
    // statements, as the school classes insert does.
    void sql(const QString& statement) {
        WriteUnit unit(store);
        store.connection().execute(statement);
        unit.commit();
    }
    // Opens the database, reads the first column of the first row and closes it again. If the
    // select finds no row it returns "(none)", which is how the tests tell that row 7 is gone.
    QString query(const QString& select) {
        store.AbreDB();
        store.openRecordSet(select, CursorUse::List);
        const QString value = store.rs().eof() ? u"(none)"_s : store.rs().text(0);
        store.FechaDB();
        return value;
    }
    // Drains every pending prompt message, oldest first. Each call therefore returns only what was
    // shown since the previous call.
    QStringList messages() {
        QStringList texts;
        while (!prompt.pending().empty()) {
            texts << prompt.takeOldest().text;
        }
        return texts;
    }

    // Members are built in declaration order: prompt, then store (which takes the prompt), then
    // report, navigator and the context that holds references to all of them.
    ScriptedPrompt prompt;
    DataStore store;
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};
};

// A screen with a stored row of key 7 that station A shows, and one field of it A edits.
struct Case {
    const char* label;
    QString table;
    QString insert;  // makes the row
    // Builds the screen on the station's context that is passed in; the fixture passes station
    // A's.
    std::function<std::unique_ptr<RegisterScreen>(ProgramContext&)> make;
    QString field;
    QString column;      // where the field is stored
    // False for the council and deacons' board screens, which are not picked from a list.
    bool listed;         // the row is chosen in the list (else the screen opens showing it)
    bool deletes;        // the screen has Delete
    // Only the pastors case sets these: it picks the row by the name in CbMembro.
    QString combo = {};  // when set, the row is chosen by this name in this combo instead
    QString name = {};
};

// Lets gtest print a failing case by its label rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

// A factory of one shape for any screen type S, so one table can hold screens of different
// classes.
template <typename S>
std::function<std::unique_ptr<RegisterScreen>(ProgramContext&)> make() {
    return [](ProgramContext& context) { return std::make_unique<S>(context); };
}

// Every insert gives its row the key 7 by writing "(7," at the start of its VALUES list. The
// second Alter test turns that into 8 by text replacement. Exactly six rows set deletes; the
// pastors, council and deacons' board rows do not.
const Case kCases[] = {
    {"church", u"TbIgrejas"_s,
     u"INSERT INTO TbIgrejas (Codigo, Igreja, CIDADE) VALUES (7, 'IGREJA UM', 'RECIFE')"_s,
     make<UsrIgrejas>(), u"txtcidade"_s, u"CIDADE"_s, true, true},
    {"congregations", u"TBCongregacoes"_s,
     u"INSERT INTO TBCongregacoes (Codigo, Congregacao, Igreja, CIDADE) VALUES (7, 'VILA', "
     "'IGREJA', 'RECIFE')"_s,
     make<UsrCongregacoes>(), u"txtcidade"_s, u"CIDADE"_s, true, true},
    {"pastors", u"TBPastores"_s,
     u"INSERT INTO TBPastores (Codigo, Pastor, Ativo, CIDADE, Telefone) VALUES (7, 'REV. UM', "
     "'SIM', 'RECIFE', '8133331111')"_s,
     make<UsrCadPastores>(), u"txtcidade"_s, u"CIDADE"_s, true, false, u"CbMembro"_s, u"REV. UM"_s},
    {"officers", u"TBOficiais"_s,
     u"INSERT INTO TBOficiais (Codigo, Membro, CargoOficial, ata, Ativo) VALUES (7, 'JOSE', "
     "'PRESBÍTERO', '10', 'SIM')"_s,
     make<UsrCadOficiais>(), u"txtata"_s, u"ata"_s, true, true},
    {"council", u"TBCargosConselho"_s,
     u"INSERT INTO TBCargosConselho (Codigo, Presidente, VicePresidente, Secretário, "
     "Tesoureiro, ata, ano) VALUES (7, 'REV. UM', 'JOSE', 'JOAO', 'PEDRO', '10', '2026')"_s,
     make<UsrCargosConselho>(), u"txtata"_s, u"ata"_s, false, false},
    {"deacons' board", u"TBJunta"_s,
     u"INSERT INTO TBJunta (Codigo, Presidente, Secretario, Tesoureiro, Ata, Ano) VALUES (7, "
     "'JOSE', 'JOAO', 'PEDRO', '10', '2026')"_s,
     make<UsrJunta>(), u"txtata"_s, u"Ata"_s, false, false},
    {"members", u"TBMembros"_s,
     u"INSERT INTO TBMembros (Codigo, Membro, Pai, Telefone, Celular, Ativo) VALUES (7, "
     "'RUTE', 'PAI', '8133331111', '81988881111', 'SIM')"_s,
     make<UsrCadMembros>(), u"txtpai"_s, u"Pai"_s, true, true},
    {"school classes", u"TBEDClasses"_s,
     u"INSERT OR IGNORE INTO TBMembros (Codigo, Membro, Ativo) VALUES (90, 'MESTRE', 'SIM'); "
     "INSERT INTO TBEDProfessores (CodigoClasse, CodigoMembro) VALUES (7, 90); "
     "INSERT INTO TBEDClasses (Codigo, Classe, Sala, Ativa) VALUES (7, 'ADULTOS', 'SALA 1', "
     "'SIM')"_s,
     make<UsrEscolaClasses>(), u"txtSala"_s, u"Sala"_s, true, true},
    {"school students", u"TBEDAlunos"_s,
     u"INSERT INTO TBEDAlunos (Codigo, CodigoMembro, Nome, Nascimento, Pais, Fone) VALUES (7, "
     "0, 'LUCAS', '', 'PAIS', '')"_s,
     make<UsrEscolaAlunos>(), u"txtPais"_s, u"Pais"_s, true, true},
};

// Only station A has a screen. Station B only writes to the shared file and reads it back,
// standing in for the other copy of the program.
class ChangedElsewhere : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // The row is inserted before the screen is built, so Form_Load already finds it in the
        // shared file.
        a.sql(GetParam().insert);
        screen = GetParam().make(a.context);
        screen->Form_Load();
        show();
        // Drops the messages raised by loading and showing, so each test sees only the messages of
        // its own steps.
        a.messages();
    }

    // Station A shows the row of key 7.
    void show() {
        const Case& c = GetParam();
        // The combo is set the way a user choice would leave it, index and text together. Then
        // controlEvent fires so the screen reacts to the choice.
        if (!c.combo.isEmpty()) {
            ControlState& box = screen->form()[c.combo];
            box.currentIndex = static_cast<int>(box.items.indexOf(c.name));
            box.text = c.name;
            screen->controlEvent(c.combo);
        }
        // Screens that are not listed open already showing their row, so there is nothing to
        // select.
        if (!c.listed) {
            return;
        }
        ControlState& list = screen->form()[screen->listName()];
        // Marks the row whose first cell is "7"; if several matched, the last one would stay
        // selected.
        for (size_t i = 0; i < list.rows.size(); ++i) {
            if (list.rows[i].value(0) == u"7") {
                list.selectedRow = static_cast<int>(i);
            }
        }
        ASSERT_GE(list.selectedRow, 0);
        // With a combo the list row is only marked, and listRowChosen is not called.
        if (c.combo.isEmpty()) {
            screen->listRowChosen();
        }
    }

    // Reads through station B, so the result is what the file now holds, independent of A's
    // screen.
    QString stored() {
        return b.query(
            u"SELECT %1 FROM %2 WHERE Codigo = 7"_s.arg(GetParam().column, GetParam().table));
    }
    QString field() { return screen->form().text(GetParam().field); }
    // True while A's list still has a row whose first cell is "7"; used to check that a row
    // deleted elsewhere has left the list.
    bool listed() {
        for (const QStringList& row : screen->form()[screen->listName()].rows) {
            if (row.value(0) == u"7") {
                return true;
            }
        }
        return false;
    }

    // Declared first so the folder exists before either station opens it. Both stations open the
    // same path.
    TemporaryProgramFolder folder{TemporaryProgramFolder::Database::Fresh, kToday};
    Station a{folder.path()};
    Station b{folder.path()};
    // Declared last, so it is destroyed first, before the station whose context it refers to.
    std::unique_ptr<RegisterScreen> screen;
};

TEST_P(ChangedElsewhere, AlterKeepsTheOtherStationsChangeAndShowsIt) {
    const Case& c = GetParam();
    screen->form().setText(c.field, u"DE A"_s);
    // B changes the same column A is editing and commits before A's Alter runs.
    b.sql(u"UPDATE %1 SET %2 = 'DE B' WHERE Codigo = 7"_s.arg(c.table, c.column));
    screen->Alterar_Click();
    // Exactly one message, the refusal, and no success message with it.
    EXPECT_EQ(a.messages(), QStringList{changedElsewhereMessage()});
    EXPECT_EQ(stored(), u"DE B"_s);
    EXPECT_EQ(field(), u"DE B"_s);
    // The row shown again is the row as now stored: Alter writes it at once.
    screen->form().setText(c.field, u"DE A"_s);
    // The second Alter works from the reloaded row, so it writes. Only the absence of the refusal
    // is checked, not the exact success text.
    screen->Alterar_Click();
    EXPECT_FALSE(a.messages().contains(changedElsewhereMessage()));
    EXPECT_EQ(stored(), u"DE A"_s);
}

TEST_P(ChangedElsewhere, AlterWritesWhenNothingChangedElsewhere) {
    const Case& c = GetParam();
    // Another row changed elsewhere is no reason to refuse.
    QString other = c.insert;
    // A copy is needed because replace changes the string in place and c is const. Every "(7,"
    // becomes "(8,". In the school classes case both the teacher link and the class get key 8,
    // while "(90," is untouched and INSERT OR IGNORE skips member 90, which is already stored.
    b.sql(other.replace(u"(7,"_s, u"(8,"_s));
    screen->form().setText(c.field, u"DE A"_s);
    screen->Alterar_Click();
    const QStringList messages = a.messages();
    // Exactly one message, and it must be the success message, so a refusal caused by row 8 fails
    // here.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.front().contains(u"sucesso"_s)) << messages.front().toStdString();
    EXPECT_EQ(stored(), u"DE A"_s);
}

TEST_P(ChangedElsewhere, AlterOfARowDeletedElsewhereWritesNothingAndReloads) {
    const Case& c = GetParam();
    screen->form().setText(c.field, u"DE A"_s);
    b.sql(u"DELETE FROM %1 WHERE Codigo = 7"_s.arg(c.table));
    screen->Alterar_Click();
    // The refusal is the only message, and A's Alter must not put the deleted row back.
    EXPECT_EQ(a.messages(), QStringList{removedElsewhereMessage()});
    EXPECT_EQ(stored(), u"(none)"_s);
    // The field is emptied and the row leaves the list, rather than keeping the row that no longer
    // exists.
    EXPECT_EQ(field(), QString());
    EXPECT_FALSE(listed());
}

// Same fixture and tests setup, but instantiated only with the cases whose screen has Delete.
class DeletedElsewhere : public ChangedElsewhere {};

TEST_P(DeletedElsewhere, DeleteClaimsNoSuccess) {
    const Case& c = GetParam();
    b.sql(u"DELETE FROM %1 WHERE Codigo = 7"_s.arg(c.table));
    // Answers Yes to the confirmation the screen asks for, so the delete reaches the point where
    // it finds the row already gone.
    a.prompt.queueAnswer(MessageAnswer::Yes);
    screen->Excluir_Click();
    const QStringList messages = a.messages();
    ASSERT_FALSE(messages.isEmpty());
    // Only the last message is compared, since the confirmation question may come first. No
    // message may contain "sucesso".
    EXPECT_EQ(messages.back(), removedElsewhereMessage()) << messages.join(u'\n').toStdString();
    EXPECT_FALSE(messages.join(u'\n').contains(u"sucesso"_s));
    EXPECT_FALSE(listed());
}

// gtest names may contain only letters, digits and underscores. So every other character becomes
// '_': "deacons' board" becomes "deacons__board".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.label;
    for (char& ch : name) {
        // The cast keeps std::isalnum from receiving a negative char, for which its behaviour is
        // undefined.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

// Copies out the six cases whose deletes flag is set.
std::vector<Case> deletingCases() {
    std::vector<Case> cases;
    for (const Case& c : kCases) {
        if (c.deletes) {
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ChangedElsewhere, ::testing::ValuesIn(kCases), caseName);
// Both suites share the prefix Screens; the fixture names keep their tests apart.
INSTANTIATE_TEST_SUITE_P(Screens, DeletedElsewhere, ::testing::ValuesIn(deletingCases()), caseName);

}  // namespace
}  // namespace velorina
