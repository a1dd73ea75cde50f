// The figures a year's movements give, counted from the history that the member register,
// the movements screen and the officers register write.
#include "statistics/movement_figures.h"

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/sqlite_connection.h"
#include "members/usr_cad_membros.h"
#include "members/usr_movimentacao.h"
#include "registers/usr_cad_oficiais.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Dates may be written day first, with or without leading zeros and with spaces around them, or
// year first, with or without a time. A day the calendar lacks, such as 31 February, an empty
// text, a bare year or words all give a null QDate.
TEST(DateOfText, ReadsTheStoredDateForms) {
    struct Case {
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"07/07/2024", QDate(2024, 7, 7)},
        {"7/7/2024", QDate(2024, 7, 7)},
        {" 31/12/2024 ", QDate(2024, 12, 31)},
        {"2024-07-07", QDate(2024, 7, 7)},
        {"2024-07-07 00:00:00", QDate(2024, 7, 7)},
        {"31/02/2024", QDate()},
        {"", QDate()},
        {"2024", QDate()},
        {"julho de 2024", QDate()},
    };
    // Each case's text is streamed into the failure, so a wrong date names the form that broke.
    for (const Case& each : cases) {
        EXPECT_EQ(dateOfText(QString::fromUtf8(each.text)), each.date) << each.text;
    }
}

using testing::QuietNavigator;

// A roll typed in and moved through the screens, as the secretary does it in 2025.
class RollOf2025 : public ::testing::Test {
  protected:
    // Every member is registered through the member screen itself, born 2 May 1990 and at
    // "Optsede". The one date `admitted` goes into both the registration and the admission
    // pickers. A failed ASSERT here ends only this helper, so the test then fails at its later
    // checks.
    void registerMember(const QString& name, bool male, bool communicant, const QString& form,
                        const QString& admitted) {
        UsrCadMembros screen(context);
        screen.Form_Load();
        Form& f = screen.form();
        f.setText(QStringLiteral("CbMembro"), name);
        // Sex and standing are chosen by clicking their options, as the screen expects, rather
        // than by setting the fields.
        screen.optionClicked(male ? QStringLiteral("OptionM") : QStringLiteral("OptionF"));
        screen.optionClicked(communicant ? QStringLiteral("Opt1professo")
                                         : QStringLiteral("Opt2professo"));
        screen.optionClicked(QStringLiteral("Optsede"));
        f.setText(QStringLiteral("Cbdia1"), QStringLiteral("2"));
        f.setText(QStringLiteral("CBMes1"), QStringLiteral("MAIO"));
        f.setText(QStringLiteral("CBAno1"), QStringLiteral("1990"));
        f.setText(QStringLiteral("CBFormaAdmissao"), form);
        f.setText(QStringLiteral("DTPCadastro"), admitted);
        f.setText(QStringLiteral("DTAdmissao"), admitted);
        screen.Cadastrar_Click();
        // The success text is compared whole, so any other message, an error included, stops the
        // helper at this member.
        ASSERT_EQ(lastMessage(),
                  QStringLiteral("Cadastro de ") + name + QStringLiteral(" efetuado com sucesso"));
    }

    // A movement chosen by its option on the member of that name, dated in its picker.
    void move(const QString& option, const QString& list, const QString& picker,
              const QString& name, const QString& date, const QString& choice = QString()) {
        // A new movements screen is opened for each movement. The option is clicked before
        // anything is filled, and then the extra choice, the date and the member are set. The
        // member is picked by text and by index; `indexOf` gives -1 when the name is not in the
        // list the option loaded.
        UsrMovimentacao screen(context);
        screen.Form_Load();
        screen.optionClicked(option);
        Form& f = screen.form();
        if (!choice.isEmpty()) {
            f[choice].checked = true;
        }
        f.setText(picker, date);
        f.setText(list, name);
        f[list].currentIndex = static_cast<int>(f[list].items.indexOf(name));
        // Text3 is filled on every movement, whether or not the chosen option reads it.
        f.setText(QStringLiteral("Text3"), QStringLiteral("IGREJA PRESBITERIANA BETEL"));
        screen.cmdCadMovimentacao_Click();
        // Three checks in turn: something was shown, it does not carry the error report's title,
        // and it names the member.
        ASSERT_FALSE(prompt.all().empty());
        ASSERT_NE(prompt.all().back().title, errorReportTitle()) << lastMessage().toStdString();
        ASSERT_TRUE(lastMessage().contains(name)) << lastMessage().toStdString();
    }

    // An officer is registered with `OptPresbitero` when `elder` is set, otherwise with
    // `OptDiacono`, dated at `date`.
    void invest(const QString& name, bool elder, const QString& date) {
        UsrCadOficiais screen(context);
        screen.Form_Load();
        Form& f = screen.form();
        f.setText(QStringLiteral("CbMembro"), name);
        f[elder ? QStringLiteral("OptPresbitero") : QStringLiteral("OptDiacono")].checked = true;
        f.setText(QStringLiteral("DtpInvestidura"), date);
        screen.Cadastrar_Click();
        ASSERT_EQ(lastMessage(), QStringLiteral("Cadastro do Oficial ") + name +
                                     QStringLiteral(" efetuado com sucesso"));
    }

    // Gives an empty text when nothing has been shown yet, so an ASSERT_EQ against a success
    // message still fails readably.
    QString lastMessage() const {
        return prompt.all().empty() ? QString() : prompt.all().back().text;
    }

    // Members are built in declaration order: the store needs the folder's path and the prompt
    // above it, and the context needs all of them. The clock reads 1 March 2026, after every date
    // used below.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }};
};

TEST_F(RollOf2025, GivesEveryFigureOfTheSheetAsCountedByHand) {
    // Registered on 5 January 2025 as "JÁ ERA MEMBRO", a member is on the roll at the year's start
    // and is not an admission of 2025.
    const QString firstMorning = QStringLiteral("05/01/2025");
    // The roll typed in on the first morning: members already, no admission of 2025.
    registerMember(QStringLiteral("ANTONIO"), true, true, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("BEATRIZ"), false, true, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("CARLOS"), true, true, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("DANIEL"), true, true, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("EVA"), false, false, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("OLGA"), false, false, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    registerMember(QStringLiteral("PAULO"), true, true, QStringLiteral("JÁ ERA MEMBRO"),
                   firstMorning);
    // Admitted during the year, one by each form.
    registerMember(QStringLiteral("FELIPE"), true, true, QStringLiteral("PROFISSÃO DE FÉ"),
                   QStringLiteral("01/03/2025"));
    // Gabriela's form gives its own field, txtCAProfFeBatF, apart from plain profession of faith.
    registerMember(QStringLiteral("GABRIELA"), false, true,
                   QStringLiteral("PROFISSÃO DE FÉ E BATISMO"), QStringLiteral("02/03/2025"));
    // A baptised child.
    registerMember(QStringLiteral("HEITOR"), true, false, QStringLiteral("BATISMO"),
                   QStringLiteral("03/03/2025"));
    // The same form counts by standing: Irene goes into the communicants' transfers and João into
    // the non-communicants' transfers.
    registerMember(QStringLiteral("IRENE"), false, true, QStringLiteral("TRANSFERÊNCIA"),
                   QStringLiteral("04/03/2025"));
    registerMember(QStringLiteral("JOÃO"), true, false, QStringLiteral("TRANSFERÊNCIA"),
                   QStringLiteral("05/03/2025"));
    registerMember(QStringLiteral("KARINA"), false, true, QStringLiteral("JURISDIÇÃO"),
                   QStringLiteral("06/03/2025"));
    registerMember(QStringLiteral("LUCAS"), true, true, QStringLiteral("JURISDIÇÃO EX-OFÍCIO"),
                   QStringLiteral("07/03/2025"));
    registerMember(QStringLiteral("MARTA"), false, true, QStringLiteral("RESTAURAÇÃO"),
                   QStringLiteral("08/03/2025"));
    // Nelson is admitted by designation here and is ordained deacon later, giving two different
    // figures.
    registerMember(QStringLiteral("NELSON"), true, true, QStringLiteral("DESIGNAÇÃO PRESBITERIAL"),
                   QStringLiteral("09/03/2025"));
    // Admitted in 2026: not of 2025.
    registerMember(QStringLiteral("QUITÉRIA"), false, true, QStringLiteral("TRANSFERÊNCIA"),
                   QStringLiteral("10/01/2026"));

    // The names of the movement screen's options, in the order the screen gives them.
    const QString profession = QStringLiteral("Option1");
    const QString transfer = QStringLiteral("Option2");
    const QString exclusion = QStringLiteral("Option3");
    const QString reactivation = QStringLiteral("Option4");
    const QString death = QStringLiteral("Option8");
    const QString discipline = QStringLiteral("Option10");
    const QString restoration = QStringLiteral("Option12");
    // Discipline, restoration, death and exclusion all take their member from the list of active
    // members.
    const QString activeList = QStringLiteral("CbMembroExclusão");
    // Daniel leaves by transfer and comes back.
    move(transfer, QStringLiteral("CBMembroTransferência"), QStringLiteral("DTPArrolamento"),
         QStringLiteral("DANIEL"), QStringLiteral("10/02/2025"));
    move(reactivation, QStringLiteral("CBMembroInativo"), QStringLiteral("DTPicker3"),
         QStringLiteral("DANIEL"), QStringLiteral("10/09/2025"));
    // Beatriz is disciplined twice, restored in between: the roll does not change.
    move(discipline, activeList, QStringLiteral("DTPicker2"), QStringLiteral("BEATRIZ"),
         QStringLiteral("03/03/2025"));
    move(restoration, activeList, QStringLiteral("DTPicker2"), QStringLiteral("BEATRIZ"),
         QStringLiteral("04/04/2025"));
    move(discipline, activeList, QStringLiteral("DTPicker2"), QStringLiteral("BEATRIZ"),
         QStringLiteral("05/05/2025"));
    move(death, activeList, QStringLiteral("DTPicker2"), QStringLiteral("EVA"),
         QStringLiteral("20/08/2025"));
    move(profession, QStringLiteral("CBMembroProfesso"), QStringLiteral("DTPicker1"),
         QStringLiteral("OLGA"), QStringLiteral("06/06/2025"));
    // Exclusion also needs its kind chosen, here `Option5`, which `move` checks after clicking the
    // option.
    move(exclusion, activeList, QStringLiteral("DTPicker2"), QStringLiteral("PAULO"),
         QStringLiteral("07/07/2025"), QStringLiteral("Option5"));
    // Carlos, an elder since 2020, is installed for a second term; Nelson is ordained.
    invest(QStringLiteral("CARLOS"), true, QStringLiteral("10/10/2020"));
    invest(QStringLiteral("CARLOS"), true, QStringLiteral("10/10/2025"));
    invest(QStringLiteral("NELSON"), false, QStringLiteral("15/11/2025"));

    // Read from the store, so these figures are counted from the history rows that the three
    // screens wrote.
    const YearFigures counted = figuresOfYear(store, 2025);
    std::map<QString, int> expected;
    // Starting every computed field at zero makes the map comparison also prove that every field
    // not set below stays zero, and that no field is missing or extra.
    for (const QString& field : computedFields()) {
        expected[field] = 0;
    }
    // Communicant admissions: Felipe, Gabriela, Irene, Karina, Lucas, Marta, Nelson by their
    // forms; Daniel back by transfer; Olga by her profession of faith.
    expected[QStringLiteral("txtCAProfFeM")] = 1;     // Felipe
    expected[QStringLiteral("txtCAProfFeF")] = 1;     // Olga
    expected[QStringLiteral("txtCAProfFeBatF")] = 1;  // Gabriela
    expected[QStringLiteral("txtCATransfM")] = 1;     // Daniel, back
    expected[QStringLiteral("txtCATransfF")] = 1;     // Irene
    expected[QStringLiteral("txtCAJurisF")] = 1;      // Karina
    expected[QStringLiteral("txtCAJurisExM")] = 1;    // Lucas
    expected[QStringLiteral("txtCARestaurF")] = 1;    // Marta
    expected[QStringLiteral("txtCADesigM")] = 1;      // Nelson
    // Communicant eliminations.
    expected[QStringLiteral("txtCETransfM")] = 1;  // Daniel, out
    expected[QStringLiteral("txtCEExclM")] = 1;    // Paulo
    // Non-communicants.
    expected[QStringLiteral("txtNABatismoM")] = 1;  // Heitor
    expected[QStringLiteral("txtNATransfM")] = 1;   // João
    expected[QStringLiteral("txtNEProfFeF")] = 1;   // Olga
    expected[QStringLiteral("txtNEFalecF")] = 1;    // Eva
    // Nelson's first investiture; Carlos's second term is no ordination.
    expected[QStringLiteral("txtOrdenacao")] = 1;
    // On 1 January: Antonio, Beatriz, Carlos, Daniel, Paulo communicant; Eva, Olga not.
    expected[QStringLiteral("txtCTotalInicio")] = 5;
    expected[QStringLiteral("txtNTotalInicio")] = 2;
    // On 31 December: 5 + 9 - 2 communicants; 2 + 2 - 2 non-communicants (Heitor, João).
    expected[QStringLiteral("txtCTotalFim")] = 12;
    expected[QStringLiteral("txtNTotalFim")] = 2;
    EXPECT_EQ(counted.figures, expected);

    // The four sums take every field by its prefix. The totals start with "txtCT" or "txtNT" and
    // the ordinations with "txtO", so none of them is summed.
    int admittedC = 0;
    int eliminatedC = 0;
    int admittedN = 0;
    int eliminatedN = 0;
    for (const auto& [field, value] : counted.figures) {
        admittedC += field.startsWith(u"txtCA") ? value : 0;
        eliminatedC += field.startsWith(u"txtCE") ? value : 0;
        admittedN += field.startsWith(u"txtNA") ? value : 0;
        eliminatedN += field.startsWith(u"txtNE") ? value : 0;
    }
    // The sheet must balance: 5 + 9 − 2 = 12 communicants and 2 + 2 − 2 = 2 non-communicants, the
    // same sums as the expected map.
    EXPECT_EQ(counted.start.communicants + admittedC - eliminatedC, counted.end.communicants);
    EXPECT_EQ(counted.start.nonCommunicants + admittedN - eliminatedN, counted.end.nonCommunicants);

    // The year after starts where 2025 ended.
    const YearFigures next = figuresOfYear(store, 2026);
    EXPECT_EQ(next.start.communicants, 12);
    EXPECT_EQ(next.start.nonCommunicants, 2);
    EXPECT_EQ(next.figures.at(QStringLiteral("txtCATransfF")), 1);  // Quitéria
}

// An admission taken from the roll is no admission of its year, whatever its form and date:
// the member is on the roll from before any date, with the standing the row gives. The same
// row recorded when it happened is an admission of its year.
TEST(AdmissionFromTheRoll, IsOnTheRollFromBeforeAnyDate) {
    // Each case is one admission row fed straight to the counting, with no database.
    struct Case {
        const char* label;
        const char* form;
        QDate date;
        bool communicant;
        bool fromRoll;
        const char* admissionField;  // counted in 2025, or empty
        RollTotals start;            // on 1 January 2025
        RollTotals end;              // on 31 December 2025
    };
    // One date inside 2025 and one after it; the second shows that a date from the roll past the
    // year still counts the member from the start.
    const QDate inYear(2025, 3, 10);
    const QDate afterYear(2026, 2, 1);
    // Only the recorded row counts as an admission, moving the member from 0 at the start to 1 at
    // the end. Every row from the roll has equal start and end totals.
    const Case cases[] = {
        {"profession in the year, from the roll",
         "PROFISSÃO DE FÉ",
         inYear,
         true,
         true,
         "",
         {1, 0},
         {1, 0}},
        {"profession in the year, recorded",
         "PROFISSÃO DE FÉ",
         inYear,
         true,
         false,
         "txtCAProfFeM",
         {0, 0},
         {1, 0}},
        {"transfer after the year, from the roll",
         "TRANSFERÊNCIA",
         afterYear,
         true,
         true,
         "",
         {1, 0},
         {1, 0}},
        {"baptism, a non-communicant from the roll",
         "BATISMO",
         inYear,
         false,
         true,
         "",
         {0, 1},
         {0, 1}},
        {"no form and no date, from the roll", "", QDate(), true, true, "", {1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One history fact for member 1, sex "M", type "ADMISSÃO", filled with the case's form,
        // date, standing and whether it came from the roll.
        const std::vector<HistoryFact> history{{1, QStringLiteral("M"), QStringLiteral("ADMISSÃO"),
                                                QString::fromUtf8(c.form), c.date, c.communicant,
                                                c.fromRoll}};
        const YearFigures year = figuresOfYear(2025, history, {});
        int admissions = 0;
        for (const auto& [field, value] : year.figures) {
            // Communicant and non-communicant admissions are summed together, so an admission
            // counted under a wrong field still shows here.
            const bool admission = field.startsWith(u"txtCA") || field.startsWith(u"txtNA");
            admissions += admission ? value : 0;
        }
        const QString field = QString::fromUtf8(c.admissionField);
        // Exactly one admission when the case names a field and none otherwise; the named field
        // must hold that one.
        EXPECT_EQ(admissions, field.isEmpty() ? 0 : 1);
        if (!field.isEmpty()) {
            EXPECT_EQ(year.figures.at(field), 1);
        }
        EXPECT_EQ(year.start.communicants, c.start.communicants);
        EXPECT_EQ(year.start.nonCommunicants, c.start.nonCommunicants);
        EXPECT_EQ(year.end.communicants, c.end.communicants);
        EXPECT_EQ(year.end.nonCommunicants, c.end.nonCommunicants);
    }
}

// A non-communicant taken from the roll who professes faith in the year is counted as he
// moves, and a member whose only recorded row is his death leaves a roll he was on.
TEST(AdmissionFromTheRoll, LaterMovementsCountAgainstIt) {
    // Member 1 is a woman on the roll as a non-communicant since 2010, who professes faith on 5
    // May 2025. Member 2 is a man on the roll as a communicant, with only his death recorded, on 8
    // August 2025.
    const QString admission = QStringLiteral("ADMISSÃO");
    const std::vector<HistoryFact> history{
        {1, QStringLiteral("F"), admission, QStringLiteral("BATISMO"), QDate(2010, 1, 1), false,
         true},
        {1, QStringLiteral("F"), QStringLiteral("PROFISSÃO DE FÉ"), QString(), QDate(2025, 5, 5),
         false, false},
        {2, QStringLiteral("M"), admission, QString(), QDate(2012, 1, 1), true, true},
        {2, QStringLiteral("M"), QStringLiteral("FALECIMENTO"), QString(), QDate(2025, 8, 8), true,
         false},
    };
    const YearFigures year = figuresOfYear(2025, history, {});
    // The profession counts twice: as a communicant admission (txtCAProfFeF) and as a
    // non-communicant elimination (txtNEProfFeF).
    EXPECT_EQ(year.figures.at(QStringLiteral("txtCAProfFeF")), 1);
    EXPECT_EQ(year.figures.at(QStringLiteral("txtNEProfFeF")), 1);
    EXPECT_EQ(year.figures.at(QStringLiteral("txtCEFalecM")), 1);
    // The year starts with one of each. It ends with 1 − 1 death + 1 profession = 1 communicant
    // and 1 − 1 = 0 non-communicants.
    EXPECT_EQ(year.start.communicants, 1);
    EXPECT_EQ(year.start.nonCommunicants, 1);
    EXPECT_EQ(year.end.communicants, 1);
    EXPECT_EQ(year.end.nonCommunicants, 0);
}

}  // namespace
}  // namespace velorina
