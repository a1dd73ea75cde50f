// The member register's logic: the dates it stores are the dates it shows (or it refuses
// them, naming the field), and a member registered after another, after any of Register,
// Alter, Delete or Clear, holds nothing of the first.
#include "members/usr_cad_membros.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

// Fixed clock for the context: its year, 2026, is the last year kBadYear accepts and the year of
// the "ThisYear" case.
const QDate kToday(2026, 12, 13);

// Shared fixture; the members are declared in the order they depend on each other, since each is
// built from the ones above it.
class MemberForm : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return kToday; }};
    UsrCadMembros screen{context};
    // A reference bound at construction, so it must come after screen.
    Form& form = screen.form();
    std::unique_ptr<SqliteConnection> connection_;

    // Loads the screen's lists before every test; tests that insert rows call Form_Load again to
    // see them.
    void SetUp() override { screen.Form_Load(); }

    // Opened on first use and then kept, so every query and insert in a test goes through one
    // connection.
    Connection& connection() {
        if (!connection_) {
            connection_ = std::make_unique<SqliteConnection>(folder.databasePath(),
                                                             DataStore::defaultPassword());
        }
        return *connection_;
    }

    // Every row select returns, its columns joined by '|' and the rows by ';'.
    std::string query(const QString& select) {
        RecordSet rs;
        rs.open(&connection(), select, CursorUse::Lookup);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                cells << rs.text(i);
            }
            rows << cells.join(u'|');
        }
        // Returned as std::string so EXPECT_EQ can compare it with plain string literals.
        return rows.join(u';').toStdString();
    }

    // Every message shown since the last call, joined by '\n'.
    std::string messages() {
        QStringList texts;
        // Drains the pending messages oldest first, so a later call sees only messages shown after
        // this one.
        while (!prompt.pending().empty()) {
            texts << prompt.takeOldest().text;
        }
        return texts.join(u'\n').toStdString();
    }

    // The wedding flag selects the second trio of day, month and year lists instead of the birth
    // trio.
    void setDate(const QString& day, const QString& month, const QString& year,
                 bool wedding = false) {
        form.setText(wedding ? QStringLiteral("CBDia2") : QStringLiteral("Cbdia1"), day);
        form.setText(wedding ? QStringLiteral("CBMes2") : QStringLiteral("CBMes1"), month);
        form.setText(wedding ? QStringLiteral("CBAno2") : QStringLiteral("CBAno1"), year);
    }

    // What Register requires, and nothing more.
    void typeRequired(const QString& name) {
        form.setText(QStringLiteral("CbMembro"), name);
        screen.optionClicked(QStringLiteral("Opt2professo"));
        screen.optionClicked(QStringLiteral("OptionM"));
        screen.optionClicked(QStringLiteral("Optsede"));
        form.setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("TRANSFERÊNCIA"));
        setDate(QStringLiteral("2"), QStringLiteral("MAIO"), QStringLiteral("1990"));
    }

    // Loads the member at a row of the list, as a click on it does.
    void chooseRow(int row) {
        // Setting the selected row and then calling listRowChosen stands in for a click on the
        // list.
        form[QStringLiteral("LstMembros")].selectedRow = row;
        screen.listRowChosen();
    }
};

// ---- Dates ----------------------------------------------------------------------------

struct DateCase {
    const char* label;
    const char* day;
    const char* month;
    const char* year;
    const char* stored;   // Dia1|Mes1|Ano1 stored, or empty when refused
    const char* message;  // the message of a refusal
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.label;
}

// The %1 to %4 markers are filled by expectedMessage with the typed day, month, year and the
// field's caption.
const char* const kNoDay = "A data %1/%2/%3 em \"%4\" não existe no calendário.";
const char* const kBadYear = "O ano em \"%4\" deve ter quatro algarismos, de 1880 a 2026.";
const char* const kBadMonth = "O mês em \"%4\" não existe: escolha um mês da lista.";

// A stored date is normalised, as "LeadingZeroAndLowerCase" shows: "03" is kept as 3 and "março"
// as MARÇO. A refusal reaches the user with the day, month and year as typed.
const DateCase kDateCases[] = {
    {"Real", "10", "OUTUBRO", "1980", "10|OUTUBRO|1980", ""},
    {"LeadingZeroAndLowerCase", "03", "março", "1990", "3|MARÇO|1990", ""},
    {"LeapDay", "29", "FEVEREIRO", "2000", "29|FEVEREIRO|2000", ""},
    {"FirstYear", "1", "JANEIRO", "1880", "1|JANEIRO|1880", ""},
    {"ThisYear", "13", "DEZEMBRO", "2026", "13|DEZEMBRO|2026", ""},
    {"ThirtyFirstOfFebruary", "31", "FEVEREIRO", "2020", "", kNoDay},
    {"NoLeapDayIn1900", "29", "FEVEREIRO", "1900", "", kNoDay},
    {"DayZero", "0", "JANEIRO", "1990", "", kNoDay},
    {"DayWithALetter", "1A", "JANEIRO", "1990", "", kNoDay},
    {"TwoDigitYear", "1", "JANEIRO", "80", "", kBadYear},
    {"ZeroPaddedYear", "1", "JANEIRO", "0099", "", kBadYear},
    {"NegativeYear", "1", "JANEIRO", "-1", "", kBadYear},
    {"FiveDigitYear", "1", "JANEIRO", "99999", "", kBadYear},
    {"BeforeTheFirstYear", "1", "JANEIRO", "1752", "", kBadYear},
    {"NextYear", "1", "JANEIRO", "2027", "", kBadYear},
    {"YearWithLetters", "1", "JANEIRO", "JAN1950", "", kBadYear},
    {"NoSuchMonth", "1", "JANEIR", "1990", "", kBadMonth},
};

// Uses replace rather than QString::arg because arg fills the lowest marker present: kBadYear
// holds only %4, so arg would put the day where the caption belongs. replace leaves absent markers
// alone.
std::string expectedMessage(const DateCase& c, const QString& caption) {
    return QString::fromUtf8(c.message)
        .replace(QStringLiteral("%1"), QString::fromUtf8(c.day))
        .replace(QStringLiteral("%2"), QString::fromUtf8(c.month))
        .replace(QStringLiteral("%3"), QString::fromUtf8(c.year))
        .replace(QStringLiteral("%4"), caption)
        .toStdString();
}

// Runs every date case on the full member form fixture.
class MemberDates : public MemberForm, public ::testing::WithParamInterface<DateCase> {};

TEST_P(MemberDates, RegisterStoresTheBirthDateShownOrRefusesIt) {
    const DateCase& c = GetParam();
    typeRequired(QStringLiteral("ANA"));
    setDate(QString::fromUtf8(c.day), QString::fromUtf8(c.month), QString::fromUtf8(c.year));
    screen.Cadastrar_Click();
    // A refused date writes no member and leaves the typed year in its box, so the user can
    // correct it.
    if (*c.stored == '\0') {
        EXPECT_EQ(messages(), expectedMessage(c, QStringLiteral("Nascimento")));
        EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros")), "0");
        EXPECT_EQ(form.text(QStringLiteral("CBAno1")).toStdString(), c.year);
        return;
    }
    EXPECT_EQ(messages(), "Cadastro de ANA efetuado com sucesso");
    EXPECT_EQ(query(QStringLiteral("SELECT Dia1, Mes1, Ano1 FROM TBMembros")), c.stored);
}

TEST_P(MemberDates, AlterStoresTheDatesShownOrRefusesThem) {
    const DateCase& c = GetParam();
    // A married member with both date trios filled, so the birth and wedding passes each have a
    // stored value to keep or overwrite.
    connection().execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Dia1, Mes1, Ano1, Ecivil, Dia2, Mes2, Ano2, "
        "Ativo) VALUES (4, 'RUTE', 5, 'MAIO', '1970', 'CASADO', '6', 'JUNHO', '1995', 'SIM')"));
    // Reloads so the list holds the row inserted above.
    screen.Form_Load();
    // The birth date, then the wedding date, typed over the loaded member's.
    for (const bool wedding : {false, true}) {
        // Reloading the member at the start of each pass means the wedding pass starts from what
        // is stored, not from the birth pass's typing.
        chooseRow(0);
        setDate(QString::fromUtf8(c.day), QString::fromUtf8(c.month), QString::fromUtf8(c.year),
                wedding);
        screen.Alterar_Click();
        const std::string stored =
            query(wedding ? QStringLiteral("SELECT Dia2, Mes2, Ano2 FROM TBMembros")
                          : QStringLiteral("SELECT Dia1, Mes1, Ano1 FROM TBMembros"));
        if (*c.stored == '\0') {
            EXPECT_EQ(messages(), expectedMessage(c, wedding ? QStringLiteral("Data de Casamento")
                                                             : QStringLiteral("Nascimento")));
            // A refusal must leave the seeded values untouched.
            EXPECT_EQ(stored, wedding ? "6|JUNHO|1995" : "5|MAIO|1970");
        } else {
            EXPECT_EQ(messages(), "Alteração cadastral de RUTE efetuada com sucesso");
            EXPECT_EQ(stored, c.stored);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dates, MemberDates, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The lists and the picker show one date: what the picker shows after a Register refused
// for another reason is the date the lists name, and an empty stored date loads empty.
TEST_F(MemberForm, PickerShowsTheListsDateAndAnEmptyDateLoadsEmpty) {
    // Editing the birth lists updates the picker, which shows the date as dd/MM/yyyy with zero
    // padding.
    setDate(QStringLiteral("31"), QStringLiteral("MARÇO"), QStringLiteral("1999"));
    screen.birthListEdited();
    EXPECT_EQ(form.text(QStringLiteral("DTPicker")).toStdString(), "31/03/1999");
    // The second member has a NULL day and empty month, year and registration date, which is the
    // empty stored date the test loads.
    connection().execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Dia1, Mes1, Ano1, dataCadastro, Ativo) VALUES "
        "(1, 'COM DATA', 1, 'MAIO', '1950', '02/03/2004', 'SIM'), "
        "(2, 'SEM DATA', NULL, '', '', '', 'SIM')"));
    screen.Form_Load();
    // Loading another row first puts values in the controls, so the empty texts checked below show
    // that loading the empty member clears them.
    chooseRow(0);
    chooseRow(1);
    for (const char* control :
         {"Cbdia1", "CBMes1", "CBAno1", "DTPicker", "DTPicker2", "DTPCadastro"}) {
        EXPECT_EQ(form.text(QString::fromUtf8(control)).toStdString(), "") << control;
    }
    // Altering the empty member writes its dates back empty, including nd and dataCadastro, rather
    // than a date derived from the picker.
    screen.Alterar_Click();
    EXPECT_EQ(query(QStringLiteral("SELECT coalesce(Dia1, ''), Mes1, Ano1, nd, dataCadastro "
                                   "FROM TBMembros WHERE Codigo = 2")),
              "||||");
}

// A date with a list left empty is no date to store: the birth date on Alter, the wedding
// date of a married member on Register.
TEST_F(MemberForm, DateMissingAPartIsRefused) {
    connection().execute(
        QStringLiteral("INSERT INTO TBMembros (Codigo, Membro, Dia1, Mes1, Ano1, Ativo) VALUES "
                       "(1, 'ANA', 1, 'MAIO', '1950', 'SIM')"));
    screen.Form_Load();
    chooseRow(0);
    // Emptying only the month makes the birth date incomplete.
    form.setText(QStringLiteral("CBMes1"), QString());
    screen.Alterar_Click();
    EXPECT_EQ(messages(),
              "A data em \"Nascimento\" está incompleta: informe o dia, o mês e o ano.");
    // The refused Alter keeps the stored month.
    EXPECT_EQ(query(QStringLiteral("SELECT Mes1 FROM TBMembros")), "MAIO");

    screen.Cmdlimpar_Click();
    typeRequired(QStringLiteral("RUTE"));
    // Option1 makes the member married, so the wedding date is checked, and it has only a day.
    screen.optionClicked(QStringLiteral("Option1"));
    form.setText(QStringLiteral("CBDia2"), QStringLiteral("5"));
    screen.Cadastrar_Click();
    EXPECT_EQ(messages(),
              "A data em \"Data de Casamento\" está incompleta: informe o dia, o mês e o ano.");
    // Only ANA from the first half exists; the refused Register added no row.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros")), "1");
}

// ---- A fresh form for the next member ---------------------------------------------------

// What happens between the first member and the second.
struct BetweenCase {
    const char* label;
    // Runs whatever happens between the first member and the second; each case uses only the
    // arguments it needs.
    void (*act)(MemberForm&, UsrCadMembros&, ScriptedPrompt&);
};

void PrintTo(const BetweenCase& c, std::ostream* out) {
    *out << c.label;
}

class NextMember : public MemberForm, public ::testing::WithParamInterface<BetweenCase> {
  protected:
    // A first member with every input filled: married, in a congregation, communicant...
    void registerEverything() {
        // Each text field gets a value unique to the first member, so any value carried over into
        // the second can be detected.
        form.setText(QStringLiteral("CbMembro"), QStringLiteral("PRIMEIRA"));
        setDate(QStringLiteral("10"), QStringLiteral("OUTUBRO"), QStringLiteral("1980"));
        for (const char* field :
             {"txtpai", "txtmae", "txtrua", "txtbairro", "txtcidade", "txtemail", "txtprofissão",
              "txtnaturalidade", "txtataarrolamento", "txtconjuge"}) {
            form.setText(QString::fromUtf8(field), QStringLiteral("X") + QString::fromUtf8(field));
        }
        form.setText(QStringLiteral("txttelefone"), QStringLiteral("(81)3222-4444"));
        form.setText(QStringLiteral("txtcelular"), QStringLiteral("(81)98765-4321"));
        for (const char* option : {"Option1", "Opt1professo", "OptionF", "Optcongregacao"}) {
            screen.optionClicked(QString::fromUtf8(option));
        }
        form.setText(QStringLiteral("CBCongregacao"), QStringLiteral("VILA NOVA"));
        setDate(QStringLiteral("14"), QStringLiteral("FEVEREIRO"), QStringLiteral("2001"), true);
        form.setText(QStringLiteral("DTPCadastro"), QStringLiteral("01/02/2003"));
        form.setText(QStringLiteral("CBFormaAdmissao"), QStringLiteral("JURISDIÇÃO"));
        form.setText(QStringLiteral("DTAdmissao"), QStringLiteral("02/02/2003"));
        screen.Cadastrar_Click();
        // A fatal failure here ends only this helper; the calling test still goes on.
        ASSERT_EQ(messages(), "Cadastro de PRIMEIRA efetuado com sucesso");
    }
};

TEST_P(NextMember, RegisteredWithOnlyTheRequiredInputsHoldsNothingOfTheFirst) {
    registerEverything();
    // Runs the case's action while the first member's values are still on the form.
    GetParam().act(*this, screen, prompt);
    // Discards whatever the action showed, so the check below sees only the second Register's
    // message.
    messages();
    typeRequired(QStringLiteral("SEGUNDO"));
    screen.Cadastrar_Click();
    ASSERT_EQ(messages(), "Cadastro de SEGUNDO efetuado com sucesso");
    // Each column of the second member that Register does not require or fix, beside the
    // first member's value: none may be carried over.
    const char* const columns[]{
        "Pai",          "Mae",          "Ecivil",         "Rua",           "bairro",
        "CIDADE",       "Telefone",     "Celular",        "Email",         "profissão",
        "Naturalidade", "OndeCongrega", "AtaArrolamento", "Conjuge",       "Dia2",
        "Mes2",         "Ano2",         "dataCadastro",   "FormaAdmissao", "DataAdmissao"};
    for (const char* column : columns) {
        // The column name fills %1 here, and each later arg fills the remaining %2 with a member's
        // name.
        const QString select = QStringLiteral(
                                   "SELECT coalesce(%1, '') FROM TBMembros WHERE "
                                   "Membro = '%2'")
                                   .arg(QString::fromUtf8(column));
        const std::string first = query(select.arg(QStringLiteral("PRIMEIRA")));
        const std::string second = query(select.arg(QStringLiteral("SEGUNDO")));
        // The first member holds a distinct value in every listed column, so any equal pair means
        // the value was carried over.
        EXPECT_NE(first, second) << column << " carried over: " << second;
    }
    // The fields the second member never set hold their empty values: no civil state, spouse or
    // wedding date, the SEDE congregation, and the telephone's unfilled mask.
    EXPECT_EQ(query(QStringLiteral("SELECT coalesce(Ecivil, ''), Conjuge, Dia2, Mes2, Ano2, "
                                   "OndeCongrega, Telefone FROM TBMembros WHERE Membro = "
                                   "'SEGUNDO'")),
              "|||||SEDE|(__)____-____");
}

// "Register" does nothing, so the second Register directly follows the first. The others reload
// the first member (the only row, so row 0) before clearing, altering or refusing the delete.
const BetweenCase kBetweenCases[] = {
    {"Register", [](MemberForm&, UsrCadMembros&, ScriptedPrompt&) {}},
    {"Clear", [](MemberForm&, UsrCadMembros& s, ScriptedPrompt&) { s.Cmdlimpar_Click(); }},
    {"LoadAndClear",
     [](MemberForm&, UsrCadMembros& s, ScriptedPrompt&) {
         s.form()[QStringLiteral("LstMembros")].selectedRow = 0;
         s.listRowChosen();
         s.Cmdlimpar_Click();
     }},
    {"Alter",
     [](MemberForm&, UsrCadMembros& s, ScriptedPrompt&) {
         s.form()[QStringLiteral("LstMembros")].selectedRow = 0;
         s.listRowChosen();
         s.Alterar_Click();
     }},
    {"DeleteAnsweredNo",
     [](MemberForm&, UsrCadMembros& s, ScriptedPrompt& p) {
         s.form()[QStringLiteral("LstMembros")].selectedRow = 0;
         s.listRowChosen();
         // The answer is queued before Excluir_Click so the delete's confirmation finds it and the
         // first member is kept.
         p.queueAnswer(MessageAnswer::No);
         s.Excluir_Click();
     }},
};

INSTANTIATE_TEST_SUITE_P(After, NextMember, ::testing::ValuesIn(kBetweenCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- The admission an Alter writes -------------------------------------------------------

// A member registered before forms of admission were kept, altered in his address: his
// admission is written only when the user gives its form. Without one, nothing of it is
// written, whether his history has no row or the row taken from the roll.
struct AlterAdmissionCase {
    const char* label;
    bool rollRowKept;             // the row the upgrade took from the roll is there
    const char* form;             // typed on the form
    const char* date;             // typed in the admission date
    const char* storedAdmission;  // FormaAdmissao|DataAdmissao after the Alter
    const char* history;          // Tipo|Forma|Data|Fonte of his rows after the Alter
};

void PrintTo(const AlterAdmissionCase& c, std::ostream* out) {
    *out << c.label;
}

// With no form given, nothing of the admission is written and any ROL row stays as it was. Giving
// a form writes it on the member and leaves a single MOVIMENTAÇÃO row in the history, whether or
// not a ROL row was there.
const AlterAdmissionCase kAlterAdmissionCases[] = {
    {"NoRowNoForm", false, "", "", "|", ""},
    {"RollRowNoForm", true, "", "", "|", "ADMISSÃO||01/01/2001|ROL"},
    {"RollRowFormGiven", true, "TRANSFERÊNCIA", "15/03/2005", "TRANSFERÊNCIA|15/03/2005",
     "ADMISSÃO|TRANSFERÊNCIA|15/03/2005|MOVIMENTAÇÃO"},
    {"NoRowFormGiven", false, "JURISDIÇÃO", "20/04/2006", "JURISDIÇÃO|20/04/2006",
     "ADMISSÃO|JURISDIÇÃO|20/04/2006|MOVIMENTAÇÃO"},
};

class AlterAdmission : public MemberForm,
                       public ::testing::WithParamInterface<AlterAdmissionCase> {};

TEST_P(AlterAdmission, IsWrittenOnlyWhenTheUserGivesIt) {
    const AlterAdmissionCase& c = GetParam();
    // RUTE has no form of admission but a registration date, which dates the ROL row in the cases
    // that keep it.
    connection().execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Dia1, Mes1, Ano1, Sexo, Professo, Ativo, "
        "OndeCongrega, dataCadastro) VALUES (4, 'RUTE', 5, 'MAIO', '1970', 'F', 'SIM', 'SIM', "
        "'SEDE', '01/01/2001')"));
    // Loaded after the insert so the list shows RUTE.
    screen.Form_Load();
    if (!c.rollRowKept) {
        // Removing every movement models a member whose history has no row at all.
        connection().execute(QStringLiteral("DELETE FROM TBMovimentos"));
    }
    chooseRow(0);
    form.setText(QStringLiteral("txtrua"), QStringLiteral("RUA NOVA, 10"));
    form.setText(QStringLiteral("CBFormaAdmissao"), QString::fromUtf8(c.form));
    form.setText(QStringLiteral("DTAdmissao"), QString::fromUtf8(c.date));
    // The address change is the Alter's point; the admission fields are typed as given by the
    // case, possibly empty.
    screen.Alterar_Click();
    EXPECT_EQ(messages(), "Alteração cadastral de RUTE efetuada com sucesso");
    EXPECT_EQ(query(QStringLiteral("SELECT Rua FROM TBMembros")), "RUA NOVA, 10");
    EXPECT_EQ(query(QStringLiteral("SELECT coalesce(FormaAdmissao, ''), "
                                   "coalesce(DataAdmissao, '') FROM TBMembros")),
              c.storedAdmission);
    EXPECT_EQ(query(QStringLiteral("SELECT Tipo, Forma, Data, Fonte FROM TBMovimentos "
                                   "ORDER BY Codigo")),
              c.history);
}

// Each case is named by its label.
INSTANTIATE_TEST_SUITE_P(Cases, AlterAdmission, ::testing::ValuesIn(kAlterAdmissionCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velorina
