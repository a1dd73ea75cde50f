// The movements screen's logic: what each kind does to a member's standing, starting from
// each standing its list offers, and that a movement acts on the chosen member only and
// writes all of itself or nothing.
#include "members/usr_movimentacao.h"
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/db_error.h"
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

// The standing columns in the order the cases below give them.
const QString kStanding = QStringLiteral(
    "Ativo || '|' || Professo || '|' || Transferido || '|' || excluido || '|' || "
    "coalesce(RolSeparado, '') || '|' || falecido || '|' || disciplina || '|' || contagem || "
    "'|' || Ano");

// Every test gets a fresh program folder, data store and screen. The members are built in the
// order they are declared, and each one takes references to those declared above it, so moving a
// declaration can leave a member bound to one not yet built. The context's clock always says
// 13/12/2026, and the movement dates the tests type differ from it.
class Movements : public ::testing::Test {
  protected:
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    UsrMovimentacao screen{context};
    // This stays empty until the first sql or query call, and then lives as long as the fixture.
    std::unique_ptr<SqliteConnection> connection_;

    // The test's own connection, kept open: keying an encrypted file is slow.
    Connection& connection() {
        // The file is opened with the same default password the store uses, so the test reads and
        // writes the register the screen works on.
        if (!connection_) {
            connection_ = std::make_unique<SqliteConnection>(folder.databasePath(),
                                                             DataStore::defaultPassword());
        }
        return *connection_;
    }

    // Runs one statement directly, outside the screen, to set up rows or to pull them away behind
    // its back.
    void sql(const QString& statement) { connection().execute(statement); }

    // The first column of every row select returns, joined by ';'.
    QString query(const QString& select) {
        // A Lookup cursor reads each row, and only column 0 is kept. That is why callers build one
        // column with '|' inside SQL, as kStanding does. No rows gives an empty string, and two
        // rows give "a;b".
        RecordSet rs;
        rs.open(&connection(), select, CursorUse::Lookup);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            rows << rs.text(0);
        }
        return rows.join(u';');
    }

    // Adds a member whose standing columns are given as "Ativo|Professo|...|Ano".
    void addMember(const QString& name, const QString& standing, const QString& mother = {}) {
        // The standing string must have all nine fields. An empty RolSeparado becomes SQL NULL
        // rather than '', which is what the coalesce in kStanding turns back into an empty field.
        const QStringList v = standing.split(u'|');
        // The first arg call takes nine strings and fills %1 to %9, name through v[6], leaving %10
        // and %11. The second arg call fills those with contagem and Ano. Mae is '' unless a
        // mother is given.
        sql(QStringLiteral("INSERT INTO TBMembros (Membro, Mae, Ativo, Professo, Transferido, "
                           "excluido, RolSeparado, falecido, disciplina, contagem, Ano) VALUES "
                           "('%1', '%2', '%3', '%4', '%5', '%6', %7, '%8', '%9', '%10', '%11')")
                .arg(name, mother, v[0], v[1], v[2], v[3],
                     v[4].isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v[4]),
                     v[5], v[6])
                .arg(v[7], v[8]));
    }

    // Chooses a kind, then the member at position index of its list, then the date.
    void choose(const QString& option, const QString& choice, int index, const QString& date) {
        // Choosing the kind comes first, so its own list is the one shown when the loop below
        // looks for visible lists.
        screen.optionClicked(option);
        Form& form = screen.form();
        // An empty choice leaves Option5 (exclusion) and Option6 (separate roll) unchecked, as
        // when Option3's sub-choice is left unset.
        if (!choice.isEmpty()) {
            form[choice].checked = true;
        }
        // Only visible lists are touched, so in practice the list of the chosen kind is the one
        // changed. An index of -1 or past the end leaves the list as the screen left it, which
        // stands for no member picked.
        for (const QString& list :
             {QStringLiteral("CBMembroProfesso"), QStringLiteral("CBMembroTransferência"),
              QStringLiteral("CbMembroExclusão"), QStringLiteral("CBMembroInativo"),
              QStringLiteral("CBMembroRol")}) {
            ControlState& state = form[list];
            if (state.visible && index >= 0 && index < state.items.size()) {
                state.currentIndex = index;
                // The text is set with the index so the screen sees the same name whether it reads
                // the text or the position.
                state.text = state.items.at(index);
            }
        }
        // Every date picker gets the same date, so whichever one the chosen kind reads holds it.
        for (const QString& picker : {QStringLiteral("DTPicker1"), QStringLiteral("DTPArrolamento"),
                                      QStringLiteral("DTPicker2"), QStringLiteral("DTPicker3")}) {
            form.setText(picker, date);
        }
        // Each minute field gets 77, which EachKindWritesItsDatesMinutesAndMessage later expects
        // in AtaProfesso, AtaRol and AtaExclusão.
        for (const QString& minute : {QStringLiteral("Text1"), QStringLiteral("Text2"),
                                      QStringLiteral("Text4"), QStringLiteral("txtAta")}) {
            form.setText(minute, QStringLiteral("77"));
        }
        // The destination church, filled in for every kind although only a transfer asks for it.
        form.setText(QStringLiteral("Text3"), QStringLiteral("IGREJA DE DESTINO"));
    }
};

// One row of the standings table: the label names the test instance, option is the kind and choice
// its sub-choice (empty if none), and after is the expected standing in kStanding's order.
struct StandingCase {
    const char* label;
    const char* option;
    const char* choice;
    const char*
        before;  // Ativo|Professo|Transferido|excluido|RolSeparado|falecido|disciplina|contagem|Ano
    const char* after;
};

// Lets googletest print a failing case by its label instead of by the raw bytes of the struct.
void PrintTo(const StandingCase& c, std::ostream* out) {
    *out << c.label;
}

// Each standing below differs from this one only where its name says: Professo NÃO for a
// non-communicant, disciplina 1 under discipline, and so on. kDeceased has both excluido SIM and
// falecido 1.
const char* const kActiveCommunicant = "SIM|SIM|NÃO|NÃO||0|0|1|2020";
const char* const kActiveNonCommunicant = "SIM|NÃO|NÃO|NÃO||0|0|1|2020";
const char* const kUnderDiscipline = "SIM|SIM|NÃO|NÃO||0|1|1|2020";
const char* const kTransferred = "NÃO|SIM|SIM|NÃO||0|0|0|2020";
const char* const kTransferredNonCommunicant = "NÃO|NÃO|SIM|NÃO||0|0|0|2020";
const char* const kExcluded = "NÃO|SIM|NÃO|SIM||0|0|0|2020";
const char* const kSeparateRoll = "NÃO|SIM|NÃO|NÃO|SIM|0|0|0|2020";
const char* const kDeceased = "NÃO|SIM|NÃO|SIM||1|0|0|2020";

// The year recorded is the year of the date recorded (2025), set after the kind was chosen.
const StandingCase kStandingCases[] = {
    {"ProfessionActive", "Option1", "", kActiveNonCommunicant, "SIM|SIM|NÃO|NÃO||0|0|1|2025"},
    {"ProfessionTransferred", "Option1", "", kTransferredNonCommunicant,
     "NÃO|SIM|SIM|NÃO||0|0|0|2025"},
    {"TransferActive", "Option2", "", kActiveCommunicant, "NÃO|SIM|SIM|NÃO||0|0|0|2025"},
    {"TransferUnderDiscipline", "Option2", "", kUnderDiscipline, "NÃO|SIM|SIM|NÃO||0|1|0|2025"},
    {"ExclusionActive", "Option3", "Option5", kActiveCommunicant, "NÃO|SIM|NÃO|SIM||0|0|0|2025"},
    {"ExclusionNonCommunicant", "Option3", "Option5", kActiveNonCommunicant,
     "NÃO|NÃO|NÃO|SIM||0|0|0|2025"},
    {"SeparateRollActive", "Option3", "Option6", kActiveCommunicant,
     "NÃO|SIM|NÃO|NÃO|SIM|0|0|0|2025"},
    {"ReactivationTransferred", "Option4", "", kTransferred, "SIM|SIM|SIM|NÃO||0|0|1|2025"},
    {"ReactivationExcluded", "Option4", "", kExcluded, "SIM|SIM|NÃO|NÃO||0|0|1|2025"},
    {"ReactivationSeparateRoll", "Option4", "", kSeparateRoll, "SIM|SIM|NÃO|NÃO|SIM|0|0|1|2025"},
    {"ReactivationDeceased", "Option4", "", kDeceased, "SIM|SIM|NÃO|NÃO||0|0|1|2025"},
    {"ExclusionFromSeparateRoll", "Option7", "", kSeparateRoll, "NÃO|SIM|NÃO|SIM|SIM|0|0|0|2020"},
    {"DeathActive", "Option8", "", kActiveCommunicant, "NÃO|SIM|NÃO|SIM||1|0|0|2020"},
    {"DeathUnderDiscipline", "Option8", "", kUnderDiscipline, "NÃO|SIM|NÃO|SIM||1|1|0|2020"},
    {"DisciplineActive", "Option10", "", kActiveCommunicant, "SIM|SIM|NÃO|NÃO||0|1|1|2020"},
    {"RestorationUnderDiscipline", "Option12", "", kUnderDiscipline, "SIM|SIM|NÃO|NÃO||0|0|1|2020"},
};

// Each instance runs on its own fresh Movements fixture, with its case taken from kStandingCases.
class MovementStandings : public Movements, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(MovementStandings, LeaveTheMemberInTheExpectedStanding) {
    const StandingCase& c = GetParam();
    // With a single member, index 0 in the kind's list can only be him.
    addMember(QStringLiteral("JOÃO DA SILVA"), QString::fromUtf8(c.before));
    screen.Form_Load();
    // The 2025 date is what moves Ano from 2020 to 2025 in the cases that expect it. For
    // ProfessionActive, Professo goes NÃO→SIM and Ano goes 2020→2025, while the other fields stay
    // put.
    choose(QString::fromUtf8(c.option), QString::fromUtf8(c.choice), 0,
           QStringLiteral("15/03/2025"));
    screen.cmdCadMovimentacao_Click();
    // There is no ORDER BY, which is enough because the table holds one row.
    EXPECT_EQ(query(QStringLiteral("SELECT ") + kStanding + QStringLiteral(" FROM TBMembros")),
              QString::fromUtf8(c.after));
    // An empty faults list means the movement reported no error through the prompt.
    EXPECT_TRUE(prompt.faults().isEmpty());
}

// The lambda names each instance after its label, so a failure reads as .../ProfessionActive.
// Labels must stay letters and digits for googletest to accept them.
INSTANTIATE_TEST_SUITE_P(EachKindAndStanding, MovementStandings,
                         ::testing::ValuesIn(kStandingCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Three movements run one after another on the same member without reloading the screen. Each uses
// a different date, so the final row shows which step wrote which column.
TEST_F(Movements, EachKindWritesItsDatesMinutesAndMessage) {
    addMember(QStringLiteral("MARIA"), QString::fromUtf8(kActiveNonCommunicant));
    screen.Form_Load();
    choose(QStringLiteral("Option1"), {}, 0, QStringLiteral("15/03/2025"));
    screen.cmdCadMovimentacao_Click();
    // takeOldest removes the first message shown. The expected text keeps its leading blank.
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral(" Registro da Profissão de Fé do MARIA efetuado com sucesso"));
    // This relies on the profession above having made MARIA eligible for Option3's list.
    choose(QStringLiteral("Option3"), QStringLiteral("Option6"), 0, QStringLiteral("02/04/2025"));
    screen.cmdCadMovimentacao_Click();
    EXPECT_EQ(prompt.takeOldest().text, QStringLiteral("Colocado  MARIA em Rol em Separado."));
    // Exclusion from the separate roll is expected to find MARIA at index 0, placed there by the
    // previous step, with no Form_Load in between.
    choose(QStringLiteral("Option7"), {}, 0, QStringLiteral("03/05/2025"));
    screen.cmdCadMovimentacao_Click();
    EXPECT_TRUE(prompt.pending().empty());  // exclusion from the separate roll says nothing
    // Each pair is the date and minute of one step: 15/03 for the profession, 02/04 for the
    // separate roll, and 03/05 for the exclusion.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT DataProfesso || '|' || AtaProfesso || '|' || DataRol || '|' || "
                  "AtaRol || '|' || DataExclusão || '|' || AtaExclusão FROM TBMembros")),
              QStringLiteral("15/03/2025|77|02/04/2025|77|03/05/2025|77"));
}

TEST_F(Movements, DeathIsRecordedOnTheDateOfExclusion) {
    addMember(QStringLiteral("PEDRO"), QString::fromUtf8(kActiveCommunicant));
    screen.Form_Load();
    choose(QStringLiteral("Option8"), {}, 0, QStringLiteral("01/02/2026"));
    screen.cmdCadMovimentacao_Click();
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Registro do falecimento do PEDRO efetuado com sucesso"));
    // The date of death is expected in DataExclusão, together with excluido SIM and falecido 1.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT excluido || '|' || falecido || '|' || DataExclusão FROM TBMembros")),
              QStringLiteral("SIM|1|01/02/2026"));
}

// Two members share a name: only the one chosen (the second) is disciplined.
TEST_F(Movements, ActOnTheChosenMemberOnlyNeverOnItsNamesakes) {
    // Only the mothers tell these two rows apart, and they label the result of the final query.
    addMember(QStringLiteral("ANA SOUZA"), QString::fromUtf8(kActiveCommunicant),
              QStringLiteral("MÃE UM"));
    addMember(QStringLiteral("ANA SOUZA"), QString::fromUtf8(kActiveCommunicant),
              QStringLiteral("MÃE DOIS"));
    screen.Form_Load();
    // Index 1 is the second entry of the discipline list, which the test expects to be the row
    // added second.
    choose(QStringLiteral("Option10"), {}, 1, QStringLiteral("10/10/2026"));
    screen.cmdCadMovimentacao_Click();
    // The subquery orders by Codigo, so group_concat lists the first row added first: MÃE UM=0;MÃE
    // DOIS=1.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(Mae || '=' || disciplina, ';') FROM "
                                   "(SELECT * FROM TBMembros ORDER BY Codigo)")),
              QStringLiteral("MÃE UM=0;MÃE DOIS=1"));
}

TEST_F(Movements, RefuseWithoutWritingWhenTheMemberOrTheChoiceIsMissing) {
    addMember(QStringLiteral("JOSÉ"), QString::fromUtf8(kActiveCommunicant));
    // Taken before any attempt, so the final comparison covers all three refusals together.
    const QString before =
        query(QStringLiteral("SELECT ") + kStanding + QStringLiteral(" FROM TBMembros"));
    screen.Form_Load();

    // Option3 with neither Option5 nor Option6 checked must be refused before any member is looked
    // at.
    choose(QStringLiteral("Option3"), {}, 0, QStringLiteral("10/10/2026"));
    screen.cmdCadMovimentacao_Click();
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Você precisa definir se é exclusão ou rol em separado"));

    // Index -1 leaves the transfer list's text as optionClicked left it, which this expects to
    // count as no name given.
    choose(QStringLiteral("Option2"), {}, -1, QStringLiteral("10/10/2026"));
    screen.cmdCadMovimentacao_Click();
    testing::ShownMessage noName = prompt.takeOldest();
    EXPECT_EQ(noName.text, QStringLiteral("Você deve informar o nome do Membro!"));
    EXPECT_EQ(noName.icon, MessageIcon::Exclamation);
    // takeFocusRequest gives the control the screen asked to focus, here the list that lacked a
    // name.
    EXPECT_EQ(screen.form().takeFocusRequest(), QStringLiteral("CBMembroTransferência"));

    // A typed name that no member has. The message is expected to quote it back.
    screen.form()[QStringLiteral("CBMembroTransferência")].text = QStringLiteral("NINGUÉM");
    screen.cmdCadMovimentacao_Click();
    EXPECT_TRUE(prompt.takeOldest().text.contains(QStringLiteral("NINGUÉM")));
    EXPECT_EQ(query(QStringLiteral("SELECT ") + kStanding + QStringLiteral(" FROM TBMembros")),
              before);
}

// A member who leaves by transfer, exclusion, separate roll or death leaves office too, in
// the year of the movement; exclusion from the separate roll and discipline do not touch it.
TEST_F(Movements, AnOfficerWhoLeavesTheChurchLeavesOffice) {
    // The officer field is the expected TBOficiais "Ativo|ano". Discipline leaves SIM and a null
    // year, which coalesce turns into "SIM|".
    struct Case {
        const char* option;
        const char* choice;
        const char* officer;
    } cases[] = {{"Option2", "", "NÃO|2024"},
                 {"Option3", "Option5", "NÃO|2024"},
                 {"Option3", "Option6", "NÃO|2024"},
                 {"Option8", "", "NÃO|2024"},
                 {"Option10", "", "SIM|"}};
    // Both tables are emptied each time round, so each case starts with one member and one
    // officer. The fixture's screen is reused, with Form_Load run again for each case.
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM TBMembros"));
        sql(QStringLiteral("DELETE FROM TBOficiais"));
        addMember(QStringLiteral("PAULO"), QString::fromUtf8(kActiveCommunicant));
        // The officer row is tied to the member only by the name 'PAULO' in Membro.
        sql(
            QStringLiteral("INSERT INTO TBOficiais (Membro, CargoOficial, Ativo) VALUES "
                           "('PAULO', 'PRESBÍTERO', 'SIM')"));
        screen.Form_Load();
        choose(QString::fromUtf8(c.option), QString::fromUtf8(c.choice), 0,
               QStringLiteral("20/06/2024"));
        screen.cmdCadMovimentacao_Click();
        // Streaming the option and choice names the failing case, since all five cases share one
        // test.
        EXPECT_EQ(query(QStringLiteral("SELECT Ativo || '|' || coalesce(ano, '') FROM TBOficiais")),
                  QString::fromUtf8(c.officer))
            << c.option << c.choice;
    }
}

// The member vanished after the list was filled: nothing is written, the officer record
// included, and the secretary is told so.
TEST_F(Movements, WriteTheOfficerAndTheMemberTogetherOrNotAtAll) {
    addMember(QStringLiteral("PAULO"), QString::fromUtf8(kActiveCommunicant));
    sql(QStringLiteral("INSERT INTO TBOficiais (Membro, Ativo) VALUES ('PAULO', 'SIM')"));
    screen.Form_Load();
    // The list is filled with PAULO here, before the row is deleted, so the screen still offers
    // him.
    choose(QStringLiteral("Option2"), {}, 0, QStringLiteral("20/06/2024"));
    // The member disappears after the choice, which stands for another change made between filling
    // the list and clicking.
    sql(QStringLiteral("DELETE FROM TBMembros"));
    screen.cmdCadMovimentacao_Click();
    const testing::ShownMessage told = prompt.takeOldest();
    EXPECT_EQ(told.text, QStringLiteral("Esta movimentação não se aplica mais a PAULO. A lista de "
                                        "membros foi atualizada."));
    // The stale choice is expected to be told as an ordinary message, not raised as a fault.
    EXPECT_TRUE(prompt.faults().isEmpty());
    // Still SIM: the officer's standing did not change even though the officer row itself is still
    // there.
    EXPECT_EQ(query(QStringLiteral("SELECT Ativo FROM TBOficiais")), QStringLiteral("SIM"));
}

// A stored name with blanks around it is moved whether it is chosen in the list or typed.
TEST_F(Movements, ANameWithBlanksAroundItCanBeMoved) {
    // Index 0 picks the stored name from the list. Index -1 leaves the list alone so the name can
    // be typed below without the trailing blank.
    for (const int index : {0, -1}) {
        sql(QStringLiteral("DELETE FROM TBMembros"));
        // Stored with a trailing blank, which is the case this test is about.
        addMember(QStringLiteral("MARIA SILVA "), QString::fromUtf8(kActiveCommunicant));
        screen.Form_Load();
        choose(QStringLiteral("Option2"), {}, index, QStringLiteral("20/06/2024"));
        if (index < 0) {
            screen.form()[QStringLiteral("CBMembroTransferência")].text =
                QStringLiteral("MARIA SILVA");
        }
        screen.cmdCadMovimentacao_Click();
        // Both ways of picking the member produce the same message, with the name shown without
        // its blank.
        EXPECT_EQ(prompt.takeOldest().text,
                  QStringLiteral("Transferência do MARIA SILVA efetuada com sucesso"));
        EXPECT_EQ(query(QStringLiteral("SELECT Transferido FROM TBMembros")),
                  QStringLiteral("SIM"));
    }
}

// Five members, each in a different standing, checked against the list of every kind that shows
// one.
TEST_F(Movements, ListsOfferTheMembersEachKindAppliesTo) {
    addMember(QStringLiteral("ATIVO NÃO PROFESSO"), QString::fromUtf8(kActiveNonCommunicant));
    // Written inline because no constant has Professo NÃO together with excluido SIM and falecido
    // 1.
    addMember(QStringLiteral("FALECIDO NÃO PROFESSO"),
              QStringLiteral("NÃO|NÃO|NÃO|SIM||1|0|0|2020"));
    addMember(QStringLiteral("EM DISCIPLINA"), QString::fromUtf8(kUnderDiscipline));
    addMember(QStringLiteral("NO ROL SEPARADO"), QString::fromUtf8(kSeparateRoll));
    addMember(QStringLiteral("TRANSFERIDO"), QString::fromUtf8(kTransferred));
    // Loaded once. Each kind below is then chosen in turn on the same screen.
    screen.Form_Load();
    struct Case {
        const char* option;
        const char* list;
        QStringList names;
    } cases[] = {
        {"Option1", "CBMembroProfesso", {QStringLiteral("ATIVO NÃO PROFESSO")}},
        {"Option2",
         "CBMembroTransferência",
         {QStringLiteral("ATIVO NÃO PROFESSO"), QStringLiteral("EM DISCIPLINA")}},
        {"Option4",
         "CBMembroInativo",
         {QStringLiteral("FALECIDO NÃO PROFESSO"), QStringLiteral("NO ROL SEPARADO"),
          QStringLiteral("TRANSFERIDO")}},
        {"Option7", "CBMembroRol", {QStringLiteral("NO ROL SEPARADO")}},
        {"Option12", "CbMembroExclusão", {QStringLiteral("EM DISCIPLINA")}},
    };
    for (const Case& c : cases) {
        screen.optionClicked(QString::fromUtf8(c.option));
        // at reads the control without creating it, so a misspelt list name fails rather than
        // yielding an empty control.
        const ControlState& list = screen.form().at(QString::fromUtf8(c.list));
        EXPECT_TRUE(list.visible) << c.option;
        // QStringList equality also compares order, so these lists pin the order in which the
        // screen lists names.
        EXPECT_EQ(list.items, c.names) << c.option;
    }
}

TEST_F(Movements, ClearUnchoosesTheKindsAndTheExclusionChoice) {
    screen.Form_Load();
    screen.optionClicked(QStringLiteral("Option3"));
    Form& form = screen.form();
    // The exclusion sub-choice and a minute number are set so the clear has something to undo.
    form[QStringLiteral("Option6")].checked = true;
    form.setText(QStringLiteral("Text2"), QStringLiteral("12"));
    screen.Cmdlimpar_Click();
    for (const QString& control :
         {QStringLiteral("Option3"), QStringLiteral("Option5"), QStringLiteral("Option6")}) {
        EXPECT_FALSE(form.at(control).checked) << control.toStdString();
    }
    // Frame3 is expected hidden again after the clear.
    EXPECT_FALSE(form.at(QStringLiteral("Frame3")).visible);
    EXPECT_EQ(form.text(QStringLiteral("Text2")), QString());
}

// After a transfer the letter is offered (default No) when the screen can print it; Yes
// prints the letter of the member moved, by code, even when a namesake is listed first. A
// letter that cannot be printed is reported, and the movement and the cleared screen stay.
TEST_F(Movements, TheTransferLetterIsOfferedAfterATransfer) {
    // printable decides whether a print callback is given, answer is what the Yes/No question is
    // answered, printed is whether the callback should be reached, and fails makes that callback
    // throw.
    const struct {
        const char* label;
        bool printable;
        std::optional<MessageAnswer> answer;
        bool printed;
        bool fails = false;
    } cases[] = {{"no printer, no question", false, std::nullopt, false},
                 {"answered No", true, MessageAnswer::No, false},
                 {"answered Yes", true, MessageAnswer::Yes, true},
                 {"printing fails", true, MessageAnswer::Yes, true, true}};
    // SCOPED_TRACE adds the case's label to every failure inside this loop.
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.label);
        sql(QStringLiteral("DELETE FROM TBMembros"));
        addMember(QStringLiteral("ANA"), QString::fromUtf8(kActiveCommunicant));
        addMember(QStringLiteral("ANA"), QString::fromUtf8(kActiveCommunicant));
        // The second ANA's Codigo, read as text, is the code the letter must be printed for.
        const QString second = query(QStringLiteral("SELECT max(Codigo) FROM TBMembros"));
        std::vector<qint64> printed;
        // A new screen for each case, so a callback given in one case cannot carry into the next.
        UsrMovimentacao moving{context};
        if (kase.printable) {
            // Without this call the screen has no way to print, and the test expects no question
            // about the letter.
            moving.offerTransferLetter([&printed, &kase](qint64 member) {
                printed.push_back(member);
                // The code is recorded before the throw, so a failed print still counts as reached
                // in printed.
                if (kase.fails) {
                    // A DbError stands for a letter that cannot be printed.
                    throw DbError(3021, QStringLiteral("disk I/O error"));
                }
            });
        }
        // Only the cases that show the question queue an answer for it.
        if (kase.answer) {
            prompt.queueAnswer(*kase.answer);
        }
        moving.Form_Load();
        moving.optionClicked(QStringLiteral("Option2"));
        ControlState& list = moving.form()[QStringLiteral("CBMembroTransferência")];
        // Index 1 picks the second ANA. The first one, with the same name, must not be moved or
        // printed.
        list.currentIndex = 1;
        list.text = list.items.at(1);
        // Only the transfer's date and destination are filled. Minute numbers are left empty here,
        // unlike in choose.
        moving.form().setText(QStringLiteral("DTPArrolamento"), QStringLiteral("20/06/2024"));
        moving.form().setText(QStringLiteral("Text3"), QStringLiteral("IPB DE OLINDA"));
        moving.cmdCadMovimentacao_Click();
        EXPECT_EQ(prompt.takeOldest().text,
                  QStringLiteral("Transferência do ANA efetuada com sucesso"));
        if (kase.printable) {
            const testing::ShownMessage asked = prompt.takeOldest();
            EXPECT_EQ(asked.text,
                      QStringLiteral("Deseja imprimir a carta de transferência de ANA?"));
            EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
            EXPECT_EQ(asked.defaultAnswer, MessageAnswer::No);
        }
        if (kase.fails) {
            // A failed print is reported by a message naming CartaTransferencia, and it comes
            // after the question.
            EXPECT_TRUE(prompt.takeOldest().text.contains(QStringLiteral("CartaTransferencia")));
        }
        EXPECT_TRUE(prompt.pending().empty());
        EXPECT_TRUE(prompt.faults().isEmpty());
        // Ordered by Codigo, so "NÃO;SIM" shows that only the chosen second ANA was transferred,
        // even when printing failed.
        EXPECT_EQ(query(QStringLiteral("SELECT Transferido FROM TBMembros ORDER BY Codigo")),
                  QStringLiteral("NÃO;SIM"));
        // The screen is cleared after the transfer in every case, including a failed print.
        EXPECT_FALSE(moving.form()[QStringLiteral("Option2")].checked);
        // Yes, whether or not printing fails, passes the second ANA's code. No, or having no
        // printer, passes nothing.
        EXPECT_EQ(printed,
                  kase.printed ? std::vector<qint64>{second.toLongLong()} : std::vector<qint64>{});
    }
}

}  // namespace
}  // namespace velorina
