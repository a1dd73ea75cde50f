// Every register, after Register and Clear, takes a second record with only its required
// inputs typed and stores nothing of the first one: no answer, option, date or text of the
// first record passes unseen into the second.
#include "app/error_report.h"
#include "app/program_context.h"
#include "app/usr_alterar_senha.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "registers/usr_cad_oficiais.h"
#include "registers/usr_cad_pastores.h"
#include "registers/usr_cargos_conselho.h"
#include "registers/usr_congregacoes.h"
#include "registers/usr_igrejas.h"
#include "registers/usr_junta.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;
using namespace Qt::Literals::StringLiterals;

using testing::QuietNavigator;

// What a person does on a screen: typing into fields, choosing options and entries.
class Hands {
  public:
    // Keeps a reference to the screen, so the screen must outlive this object; in the test both
    // live to the end of the test body.
    explicit Hands(Screen& screen) : screen_(screen) {}

    // Types text into a field (a date picker takes dd/MM/yyyy).
    Hands& type(const QString& field, const QString& text) {
        // Sets the text alone and fires no event, so a combo filled this way never runs its change
        // handler; use choose when the screen must react.
        screen_.form().setText(field, text);
        return *this;
    }
    // Chooses the entry of a combo box that reads text, and runs its event.
    Hands& choose(const QString& combo, const QString& text) {
        // The index comes from the position of the text among the box's items; a text not among
        // them gives -1, so the box shows no chosen entry while its text still reads the choice.
        ControlState& box = screen_.form()[combo];
        box.currentIndex = static_cast<int>(box.items.indexOf(text));
        box.text = text;
        return event(combo);
    }
    // Clicks an option button of a register screen.
    Hands& click(const QString& option) {
        // Only this button is set checked and the other buttons of its group are left as they are;
        // the screen's own handler, run through event, is what reacts to the choice.
        screen_.form()[option].checked = true;
        return event(option);
    }

  private:
    // Tries the register screen base first, then the members and movements screens, each of which
    // takes option clicks through optionClicked; a screen of none of these types has its control
    // changed with no event run.
    Hands& event(const QString& control) {
        if (auto* reg = dynamic_cast<RegisterScreen*>(&screen_)) {
            reg->controlEvent(control);
        } else if (auto* members = dynamic_cast<UsrCadMembros*>(&screen_)) {
            members->optionClicked(control);
        } else if (auto* movements = dynamic_cast<UsrMovimentacao*>(&screen_)) {
            movements->optionClicked(control);
        }
        return *this;
    }

    // Being a reference, this member makes Hands impossible to reseat or copy-assign onto another
    // screen.
    Screen& screen_;
};

// One register screen's scenario: the test runs open, first, store, clear, second and store again
// in that order, then compares the two stored records.
struct Row {
    // Also the test's instance name, so it must be unique among the rows and hold only letters,
    // digits or underscores.
    const char* screen;
    QString table;
    QString keyColumn;  // the column that tells the two records apart, and their texts
    QString firstKey;
    QString secondKey;
    std::function<std::unique_ptr<Screen>(ProgramContext&)> open;  // makes and loads it
    std::function<void(Hands&)> first;                    // every input of the first record
    std::function<void(Screen&)> store;                   // Register
    std::function<void(Screen&, ScriptedPrompt&)> clear;  // what comes between the two
    std::function<void(Hands&)> second;                   // only what a second record requires
    QStringList sameByRule;  // columns every record of the screen holds alike
    // Set while the fault this row shows is mended on another branch.
    const char* pendingMend = nullptr;
};

// Lets gtest print a failing parameter by its screen name instead of dumping the bytes of the
// whole struct.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.screen;
}

// The factory builds S on the shared context and runs Form_Load before handing the screen out, so
// its lists and combos are filled before any typing starts.
template <typename S>
std::function<std::unique_ptr<Screen>(ProgramContext&)> opened() {
    return [](ProgramContext& context) {
        auto screen = std::make_unique<S>(context);
        screen->Form_Load();
        return screen;
    };
}

// The static_cast does no check; only rows whose screen is a RegisterScreen may use this step.
void registerClick(Screen& screen) {
    static_cast<RegisterScreen&>(screen).Cadastrar_Click();
}

// The prompt goes unused: clearing these screens asks nothing.
void clearClick(Screen& screen, ScriptedPrompt&) {
    static_cast<RegisterScreen&>(screen).Cmdlimpar_Click();
}

// Every field is typed and none is chosen, so the UF combo runs no handler; the same values serve
// both the church and congregation rows.
void fillAddress(Hands& hands) {
    hands.type(u"txtendereco"_s, u"RUA DO PRIMEIRO"_s)
        .type(u"txtnum"_s, u"11"_s)
        .type(u"txtcomplemento"_s, u"SALA 1"_s)
        .type(u"txtbairro"_s, u"BAIRRO UM"_s)
        .type(u"CBUF"_s, u"PE"_s)
        .type(u"txtcep"_s, u"50.000-111"_s)
        .type(u"txtddd"_s, u"(81)"_s)
        .type(u"txtfone"_s, u"3333-1111"_s)
        .type(u"txtcelular"_s, u"98888-1111"_s)
        .type(u"txtemail"_s, u"primeiro@igreja.org"_s);
}

// Each entry fills Row in its declaration order; none sets pendingMend, so no row is skipped.
std::vector<Row> rows() {
    return {
        {"church",
         u"TbIgrejas"_s,
         u"Igreja"_s,
         u"IGREJA PRIMEIRA"_s,
         u"IGREJA SEGUNDA"_s,
         opened<UsrIgrejas>(),
         [](Hands& h) {
             fillAddress(h);
             h.type(u"txtigreja"_s, u"IGREJA PRIMEIRA"_s)
                 .type(u"txtcidade"_s, u"RECIFE"_s)
                 .type(u"txtsinodo"_s, u"SÍNODO UM"_s)
                 .type(u"txtpresbiterio"_s, u"PRESBITÉRIO UM"_s);
         },
         registerClick,
         // One church at a time: the first is deleted before the second is registered.
         [](Screen& screen, ScriptedPrompt& prompt) {
             // Picks the first row of the church list and loads it, then queues Yes before
             // Excluir_Click because the delete asks for confirmation while it runs; Clear then
             // empties the form for the second church.
             auto& church = static_cast<UsrIgrejas&>(screen);
             church.form()[u"LstIgreja"_s].selectedRow = 0;
             church.listRowChosen();
             prompt.queueAnswer(MessageAnswer::Yes);
             church.Excluir_Click();
             church.Cmdlimpar_Click();
         },
         [](Hands& h) {
             h.type(u"txtigreja"_s, u"IGREJA SEGUNDA"_s).type(u"txtcidade"_s, u"OLINDA"_s);
         },
         {u"Nacional"_s, u"ano"_s}},
        {"congregations",
         u"TBCongregacoes"_s,
         u"Congregacao"_s,
         u"VILA UM"_s,
         u"VILA DOIS"_s,
         opened<UsrCongregacoes>(),
         [](Hands& h) {
             fillAddress(h);
             h.type(u"txtCongregacao"_s, u"VILA UM"_s)
                 .type(u"txtigreja"_s, u"IGREJA DIGITADA"_s)
                 .type(u"txtcidade"_s, u"RECIFE"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) {
             h.type(u"txtCongregacao"_s, u"VILA DOIS"_s).type(u"txtcidade"_s, u"OLINDA"_s);
         },
         {u"ano"_s}},
        {"pastors",
         u"TBPastores"_s,
         u"Pastor"_s,
         u"REV. PRIMEIRO"_s,
         u"REV. SEGUNDO"_s,
         opened<UsrCadPastores>(),
         [](Hands& h) {
             // Each option clicked here runs the screen's handler, which may show or fill other
             // fields before the following types land.
             h.type(u"CbMembro"_s, u"REV. PRIMEIRO"_s)
                 .click(u"Option4"_s)
                 .type(u"CBCampo"_s, u"VILA UM"_s)
                 .click(u"Option1"_s)
                 .type(u"txtconjuge"_s, u"MARIA"_s)
                 .type(u"Cbdia4"_s, u"5"_s)
                 .type(u"CBMes4"_s, u"MAIO"_s)
                 .type(u"CBano4"_s, u"1980"_s)
                 .type(u"Cbdia1"_s, u"3"_s)
                 .type(u"CBMes1"_s, u"MARÇO"_s)
                 .type(u"CBAno1"_s, u"1950"_s)
                 .type(u"txtpai"_s, u"PAI UM"_s)
                 .type(u"txtmae"_s, u"MAE UM"_s)
                 .type(u"txtrua"_s, u"RUA UM"_s)
                 .type(u"txtbairro"_s, u"BAIRRO UM"_s)
                 .type(u"txtcidade"_s, u"RECIFE"_s)
                 .type(u"txttelefone"_s, u"3333-1111"_s)
                 .type(u"txtcelular"_s, u"98888-1111"_s)
                 .type(u"txtemail"_s, u"rev@igreja.org"_s)
                 .type(u"txtNacionalidade"_s, u"PORTUGUESA"_s)
                 .type(u"DTPCadastro"_s, u"01/02/2000"_s)
                 .type(u"txtnaturalidade"_s, u"LISBOA"_s)
                 .type(u"DtpEleicao"_s, u"02/03/2001"_s)
                 .type(u"CBPrimeiroAno"_s, u"2001"_s)
                 .type(u"CB_ltimoAno"_s, u"2005"_s)
                 .type(u"txtatapastor"_s, u"12"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) { h.type(u"CbMembro"_s, u"REV. SEGUNDO"_s); },
         {u"Ativo"_s}},
        {"council",
         u"TBCargosConselho"_s,
         u"ano"_s,
         u"2001"_s,
         u"2002"_s,
         opened<UsrCargosConselho>(),
         [](Hands& h) {
             // The year is typed and then chosen, so the text is in place and the year's change
             // handler runs with it.
             h.type(u"CBAno"_s, u"2001"_s)
                 .choose(u"CBAno"_s, u"2001"_s)
                 .type(u"CBPresidente"_s, u"REV. UM"_s)
                 .type(u"CBVice"_s, u"VICE UM"_s)
                 .type(u"CBSecretario"_s, u"SECRETARIO UM"_s)
                 .type(u"CBTesoureiro"_s, u"TESOUREIRO UM"_s)
                 .type(u"txtata"_s, u"7"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) {
             // The year is the key column of this row, so choosing 2002 is what lets record find
             // the second entry apart from the first.
             h.choose(u"CBAno"_s, u"2002"_s)
                 .type(u"CBPresidente"_s, u"REV. DOIS"_s)
                 .type(u"CBVice"_s, u"VICE DOIS"_s)
                 .type(u"CBSecretario"_s, u"SECRETARIO DOIS"_s)
                 .type(u"CBTesoureiro"_s, u"TESOUREIRO DOIS"_s)
                 .type(u"txtata"_s, u"8"_s);
         },
         {}},
        {"board",
         u"TBJunta"_s,
         u"Ano"_s,
         u"2001"_s,
         u"2002"_s,
         opened<UsrJunta>(),
         [](Hands& h) {
             h.choose(u"CBAno"_s, u"2001"_s)
                 .type(u"CBPresidente"_s, u"PRESIDENTE UM"_s)
                 .type(u"CBSecretario"_s, u"SECRETARIO UM"_s)
                 .type(u"CBTesoureiro"_s, u"TESOUREIRO UM"_s)
                 .type(u"txtata"_s, u"7"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) {
             h.choose(u"CBAno"_s, u"2002"_s)
                 .type(u"CBPresidente"_s, u"PRESIDENTE DOIS"_s)
                 .type(u"CBSecretario"_s, u"SECRETARIO DOIS"_s)
                 .type(u"CBTesoureiro"_s, u"TESOUREIRO DOIS"_s)
                 .type(u"txtata"_s, u"8"_s);
         },
         {}},
        {"users",
         u"TBSenha"_s,
         u"Usuario"_s,
         u"primeiro"_s,
         u"segundo"_s,
         [](ProgramContext& context) {
             // Built by hand because Option6_Click must follow Form_Load to put the screen into
             // its new-user mode; the explicit conversion gives the lambda the return type the
             // row's factory expects.
             auto screen = std::make_unique<UsrAlterarSenha>(context);
             screen->Form_Load();
             screen->Option6_Click();
             return std::unique_ptr<Screen>(std::move(screen));
         },
         [](Hands& h) {
             // Password and confirmation are equal so the store step does not stop on a mismatch.
             h.type(u"txtnovousuario"_s, u"primeiro"_s)
                 .type(u"txtsenhanovo"_s, u"senha123"_s)
                 .type(u"txtconfirmasenhanovo"_s, u"senha123"_s);
         },
         [](Screen& screen) { static_cast<UsrAlterarSenha&>(screen).CadastraSenha_Click(); },
         // The screen clears itself after Register; the new-user mode is chosen again.
         [](Screen& screen, ScriptedPrompt&) {
             static_cast<UsrAlterarSenha&>(screen).Option6_Click();
         },
         [](Hands& h) {
             h.type(u"txtnovousuario"_s, u"segundo"_s)
                 .type(u"txtsenhanovo"_s, u"senha234"_s)
                 .type(u"txtconfirmasenhanovo"_s, u"senha234"_s);
         },
         {}},
        {"members",
         u"TBMembros"_s,
         u"Membro"_s,
         u"MEMBRO UM"_s,
         u"MEMBRO DOIS"_s,
         opened<UsrCadMembros>(),
         [](Hands& h) {
             // The member name is typed, not chosen, so no lookup of an existing member runs; the
             // options pick the second profession option, female, congregation and a married state
             // that opens the spouse fields.
             h.type(u"CbMembro"_s, u"MEMBRO UM"_s)
                 .click(u"Opt2professo"_s)
                 .click(u"OptionF"_s)
                 .click(u"Optcongregacao"_s)
                 .type(u"CBCongregacao"_s, u"VILA UM"_s)
                 .type(u"CBFormaAdmissao"_s, u"JURISDIÇÃO"_s)
                 .type(u"Cbdia1"_s, u"3"_s)
                 .type(u"CBMes1"_s, u"MARÇO"_s)
                 .type(u"CBAno1"_s, u"1950"_s)
                 .click(u"Option1"_s)
                 .type(u"txtconjuge"_s, u"JOAO"_s)
                 .type(u"CBDia2"_s, u"5"_s)
                 .type(u"CBMes2"_s, u"MAIO"_s)
                 .type(u"CBAno2"_s, u"1975"_s)
                 .type(u"txtpai"_s, u"PAI UM"_s)
                 .type(u"txtmae"_s, u"MAE UM"_s)
                 .type(u"txtrua"_s, u"RUA UM"_s)
                 .type(u"txtbairro"_s, u"BAIRRO UM"_s)
                 .type(u"txtcidade"_s, u"RECIFE"_s)
                 .type(u"txttelefone"_s, u"(81)3333-1111"_s)
                 .type(u"txtcelular"_s, u"(81)98888-1111"_s)
                 .type(u"txtemail"_s, u"membro@igreja.org"_s)
                 .type(u"txtprofissão"_s, u"PROFESSORA"_s)
                 .type(u"txtnaturalidade"_s, u"OLINDA"_s)
                 .type(u"txtataarrolamento"_s, u"21"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) {
             // Each option is the opposite of the first member's choice, so a column driven by
             // those options must change unless the form carried the earlier choice.
             h.type(u"CbMembro"_s, u"MEMBRO DOIS"_s)
                 .click(u"Opt1professo"_s)
                 .click(u"OptionM"_s)
                 .click(u"Optsede"_s)
                 .type(u"CBFormaAdmissao"_s, u"TRANSFERÊNCIA"_s)
                 .type(u"Cbdia1"_s, u"4"_s)
                 .type(u"CBMes1"_s, u"ABRIL"_s)
                 .type(u"CBAno1"_s, u"1960"_s);
         },
         // Kept on purpose from one member to the next: nationality and literacy; and
         // the standing every new member starts with.
         {u"Nacionalidade"_s, u"alfabetizacao"_s, u"Ativo"_s, u"contagem"_s, u"falecido"_s,
          u"disciplina"_s, u"DataCadastro"_s, u"DataAdmissao"_s, u"ano"_s, u"Transferido"_s,
          u"excluido"_s}},
        {"officers",
         u"TBOficiais"_s,
         u"Membro"_s,
         u"JOSE UM"_s,
         u"PEDRO DOIS"_s,
         opened<UsrCadOficiais>(),
         [](Hands& h) {
             // The member is chosen, so its handler runs; the name must match a member the test
             // seeds into TBMembros.
             h.choose(u"CbMembro"_s, u"JOSE UM"_s)
                 .click(u"OptPresbitero"_s)
                 .type(u"DtpInvestidura"_s, u"01/01/2000"_s)
                 .type(u"DtpInicio"_s, u"01/01/2001"_s)
                 .type(u"Dtpfinal"_s, u"01/01/2005"_s)
                 .type(u"txtata"_s, u"31"_s);
         },
         registerClick,
         clearClick,
         [](Hands& h) { h.choose(u"CbMembro"_s, u"PEDRO DOIS"_s).click(u"OptDiacono"_s); },
         {u"Ativo"_s}},
        {"movements",
         u"TBMembros"_s,
         u"Membro"_s,
         u"JOSE UM"_s,
         u"PEDRO DOIS"_s,
         opened<UsrMovimentacao>(),
         [](Hands& h) {
             // A movement changes an existing member row rather than adding one, so record reads
             // the seeded member, and the before snapshot separates what the movement wrote from
             // what was seeded.
             h.click(u"Option2"_s)
                 .choose(u"CBMembroTransferência"_s, u"JOSE UM"_s)
                 .type(u"DTPArrolamento"_s, u"01/02/2003"_s)
                 .type(u"txtAta"_s, u"41"_s)
                 .type(u"Text3"_s, u"IGREJA DESTINO"_s);
         },
         [](Screen& screen) { static_cast<UsrMovimentacao&>(screen).cmdCadMovimentacao_Click(); },
         [](Screen& screen, ScriptedPrompt&) {
             static_cast<UsrMovimentacao&>(screen).Cmdlimpar_Click();
         },
         [](Hands& h) {
             // Only the mode and member are given; the date, minute number and destination of the
             // first movement must not reappear on the second member.
             h.click(u"Option2"_s).choose(u"CBMembroTransferência"_s, u"PEDRO DOIS"_s);
         },
         {u"Ativo"_s, u"Transferido"_s}},
    };
}

// The members are built in declaration order: the store needs the folder and prompt, the report
// needs the store, and the context needs all of them, so reordering these fields breaks
// construction.
class SecondRecordTest : public ::testing::TestWithParam<Row> {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator};

    // Each statement runs in its own write unit and is committed before the screen opens, so the
    // screen's loads see the seeded rows.
    void sql(const QString& statement) {
        WriteUnit unit(store);
        store.connection().execute(statement);
        unit.commit();
    }

    // The first row of table whose keyColumn holds key, as column -> text; empty when
    // there is none.
    std::map<QString, QString> record(const Row& row, const QString& key) {
        // The table and key column are formatted into the SQL while the key is bound as a
        // parameter; only the current row's fields are read, with no moveNext, so it gives the
        // first match ordered by rowid.
        std::map<QString, QString> found;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
                                .arg(row.table, row.keyColumn),
                            CursorUse::List, {key});
        RecordSet& rs = store.rs();
        // Checking eof in the loop condition makes a missing row give zero passes and so the empty
        // map.
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i) {
            found[rs.fieldName(i)] = rs.text(i);
        }
        store.FechaDB();
        return found;
    }
};

TEST_P(SecondRecordTest, HoldsNothingOfTheFirst) {
    const Row& row = GetParam();
    if (row.pendingMend != nullptr) {
        GTEST_SKIP() << "expected to fail until merged: " << row.pendingMend;
    }
    // Seeds a church, its congregation and two members that the congregation, officer and movement
    // screens list in their combos.
    sql(u"INSERT INTO TbIgrejas (Igreja, CIDADE) VALUES ('IGREJA CENTRAL', 'RECIFE')"_s);
    sql(u"INSERT INTO TBCongregacoes (Congregacao, Igreja) VALUES ('VILA UM', 'IGREJA CENTRAL')"_s);
    sql(u"INSERT INTO TBMembros (Membro, Sexo, Ativo, Professo, OndeCongrega) VALUES "
        "('JOSE UM', 'MASCULINO', 'SIM', 'SIM', 'SEDE'), "
        "('PEDRO DOIS', 'MASCULINO', 'SIM', 'SIM', 'VILA UM')"_s);
    // The church row starts with an empty church table, so the one-at-a-time screen accepts its
    // first church.
    if (row.table == u"TbIgrejas") {
        sql(u"DELETE FROM TbIgrejas"_s);
    }
    std::unique_ptr<Screen> screen = row.open(context);
    Hands hands(*screen);
    // Taken before any input; for most rows it is empty, while for movements it holds the seeded
    // member's columns.
    const auto before = record(row, row.firstKey);
    row.first(hands);
    row.store(*screen);
    const auto first = record(row, row.firstKey);
    ASSERT_FALSE(first.empty()) << "the first record was not stored";
    // The prompt is passed so a row's clear step can queue answers for questions asked during it.
    row.clear(*screen, prompt);
    row.second(hands);
    row.store(*screen);
    // Any fault the prompt caught during either register is reported, but the test still goes on
    // to check the second record.
    EXPECT_TRUE(prompt.faults().isEmpty()) << prompt.faults().join(u'\n').toStdString();
    const auto second = record(row, row.secondKey);
    ASSERT_FALSE(second.empty()) << "the second record was not stored";

    // What the first Register wrote (a movement changes a stored member) must not be
    // what the second one writes.
    for (const auto& [column, value] : first) {
        // A column is skipped when the first record left it empty, when it equals the value held
        // before the first register, when the row's rule keeps it alike for every record, or when
        // it is the key. For example, a city of RECIFE then OLINDA passes, while an e-mail
        // repeated from the first record fails.
        const auto earlier = before.find(column);
        if (value.isEmpty() || (earlier != before.end() && earlier->second == value) ||
            row.sameByRule.contains(column, Qt::CaseInsensitive) ||
            column.compare(row.keyColumn, Qt::CaseInsensitive) == 0) {
            continue;
        }
        // at() throws for a column the second record lacks; both maps come from the same table, so
        // they share the same columns.
        EXPECT_NE(second.at(column).toStdString(), value.toStdString())
            << "column " << column.toStdString();
    }
}

// One test runs per row, named by its screen field, so every screen name must be unique.
INSTANTIATE_TEST_SUITE_P(Screens, SecondRecordTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.screen);
                         });

}  // namespace
}  // namespace velorina
