// Each report's staging rows, compared with a reference text kept beside this test: the
// church header, titles, captions, underscore rules with their lengths and the data rows.
// A reference is changed by hand only; a mismatch prints what was staged.
#include "report_console_fixture.h"

#include <functional>

namespace velorina::testing {
namespace {

struct StagingCase {
    const char* name;  // also the reference file's name, with ".txt"
    const char* table;
    const char* designer;
    std::function<void(UsrRelAniversarioSede&, ReportConsoleTest&)> steps;
};

class Staging : public ReportConsoleTest, public ::testing::WithParamInterface<StagingCase> {};

// Sets the combo's text and its index together, as a choice would, but fires no event, so each
// case follows it with the combo's own click where the console must react. A text missing from
// items gives index -1.
void chooseOn(UsrRelAniversarioSede& console, const QString& combo, const QString& text) {
    ControlState& state = console.form()[combo];
    state.text = text;
    state.currentIndex = static_cast<int>(state.items.indexOf(text));
}

// Each case names a reference text, the staging table the console fills, the designer it must
// show, and the clicks that get there. The steps run after the console is opened.
const StagingCase kCases[] = {
    {"birthdays_year", "TBRelNiver", "DRNiver",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         // Loads the birthday list first, since printing stages what that list holds.
         c.cmdniversede_Click();
         c.ImprimirAniversarios_Click();
     }},
    {"birthdays_march_sede", "TBRelNiver", "DRNiver",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.cmdniversede_Click();
         chooseOn(c, QStringLiteral("CBMes"), QStringLiteral("MARÇO"));
         c.CBMes_Click();
         chooseOn(c, QStringLiteral("CBCongregacao2"), QStringLiteral("SEDE"));
         c.CBCongregacao2_Click();
         c.ImprimirAniversarios_Click();
     }},
    {"birthdays_sorted_by_name", "TBRelNiver", "DRNiver",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.cmdniversede_Click();
         // The column is clicked twice. The reference text fixes whatever row order two clicks
         // leave.
         c.LstAniversario_ColumnClick(1);
         c.LstAniversario_ColumnClick(1);
         c.ImprimirAniversarios_Click();
     }},
    {"weddings_all", "TBRelNiver", "DRCasamentos",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.Casamentos_Click();
         c.ImprimeCasamentos_Click();
     }},
    // The list shows birthdays: printing reloads it with the married members of June.
    {"weddings_june", "TBRelNiver", "DRCasamentos",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.cmdniversede_Click();
         // Only the combo's state is set here; no Combo2 event fires, so the month reaches the
         // print through the combo's text and index alone.
         chooseOn(c, QStringLiteral("Combo2"), QStringLiteral("JUNHO"));
         c.ImprimeCasamentos_Click();
     }},
    {"members_sede", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.relcr_Click();
         c.ImprimirMembros_Click();
     }},
    // A congregation with an apostrophe, men who profess.
    {"members_jardim_men_professing", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.relcr_Click();
         chooseOn(c, QStringLiteral("CBCongregacao"), QStringLiteral("JARDIM D'ÁGUA"));
         c.memberFilterClicked(QStringLiteral("CBCongregacao"));
         // The men's option is marked checked before its click is reported, so the filter reads it
         // as chosen.
         c.form()[QStringLiteral("OptHomens")].checked = true;
         c.memberFilterClicked(QStringLiteral("OptHomens"));
         c.memberFilterClicked(QStringLiteral("OptSIM"));
         c.ImprimirMembros_Click();
     }},
    {"attendance", "TBRelLista", "DRLista",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.ChameleonBtn10_Click();
         // The minute number and the assembly date are typed straight into the form; the print
         // reads them from there.
         c.form().setText(QStringLiteral("txtata"), QStringLiteral("45"));
         c.form().setText(QStringLiteral("DtpAssembleia"), QStringLiteral("20/12/2026"));
         c.Imprimilista_Click();
     }},
    {"record_sheet", "TBRelDados", "DRDados",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         chooseOn(c, QStringLiteral("CBMembro3"), QStringLiteral("ANA MARIA D'ÁVILA"));
         c.CBMembro3_Click();
         c.ImprimirFicha_Click();
     }},
    // Two active members of the same name: each label twice, the chosen one's day and month.
    {"record_sheet_same_name", "TBRelDados", "DRDados",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         // The doubled apostrophe is the SQL escape inside a quoted literal, so the stored name is
         // JOSÉ D'ÁVILA, the very text chosen below.
         t.runSql(QStringLiteral(
             "INSERT INTO TBMembros (Membro, Dia1, Mes1, Ano1, Sexo, Telefone, Celular, Ativo, "
             "OndeCongrega) VALUES ('JOSÉ D''ÁVILA', 9, 'MAIO', '2003', 'M', '', '8133334444', "
             "'SIM', 'VILA NOVA')"));
         chooseOn(c, QStringLiteral("CBMembro3"), QStringLiteral("JOSÉ D'ÁVILA"));
         c.CBMembro3_Click();
         c.ImprimirFicha_Click();
     }},
    {"record_sheet_blank", "TBRelDados", "DRDados",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         // Only the option is checked and no member is chosen, so the sheet is printed with
         // nothing filled in.
         c.form()[QStringLiteral("OptFichaEm")].checked = true;
         c.ImprimirFicha_Click();
     }},
    // The tithes sheet of the main church, offered first in CBDizimos.
    {"tithes_sede", "TBRelDizimistas", "DRDizimos",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.ChameleonBtn1_Click();
         chooseOn(c, QStringLiteral("CBDizimos"), QStringLiteral("SEDE"));
         c.CBDizimos_Click();
         c.imprimirdizimistas_Click();
     }},
    // A congregation whose name has an apostrophe; one member, the same closing lines.
    {"tithes_jardim", "TBRelDizimistas", "DRDizimos",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         c.ChameleonBtn1_Click();
         chooseOn(c, QStringLiteral("CBDizimos"), QStringLiteral("JARDIM D'ÁGUA"));
         c.CBDizimos_Click();
         c.imprimirdizimistas_Click();
     }},
    {"inactive_expastors", "TBRelPastores", "DRPastores",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         // The lists' fixture is loaded after the console opened and before its button is pressed.
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         // Option1 is the one inactive choice staged into TBRelPastores; the other options below
         // stage into TBRelMembros.
         c.inactiveOptionClicked(QStringLiteral("Option1"));
         c.imprimirinativos_Click();
     }},
    {"inactive_transferred", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         c.inactiveOptionClicked(QStringLiteral("Option3"));
         c.imprimirinativos_Click();
     }},
    {"inactive_excluded", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         c.inactiveOptionClicked(QStringLiteral("Option4"));
         c.imprimirinativos_Click();
     }},
    {"inactive_separate_roll", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         c.inactiveOptionClicked(QStringLiteral("Option6"));
         c.imprimirinativos_Click();
     }},
    {"inactive_deceased", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         c.inactiveOptionClicked(QStringLiteral("Option7"));
         c.imprimirinativos_Click();
     }},
    {"inactive_discipline", "TBRelMembros", "DRMembros",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn12_Click();
         c.inactiveOptionClicked(QStringLiteral("Option8"));
         c.imprimirinativos_Click();
     }},
    {"officers_all", "TBRelOficiais", "DROficiais",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn2_Click();
         c.imprimioficiais_Click();
     }},
    {"officers_elders", "TBRelOficiais", "DROficiais",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn2_Click();
         chooseOn(c, QStringLiteral("CBTipo"), QStringLiteral("PRESBÍTERO"));
         c.CBTipo_Click();
         c.imprimioficiais_Click();
     }},
    {"pastors_all", "TBRelPastores", "DRPastores",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn4_Click();
         c.imprimipastores_Click();
     }},
    {"pastors_vila_nova", "TBRelPastores", "DRPastores",
     [](UsrRelAniversarioSede& c, ReportConsoleTest& t) {
         t.loadFixture(QStringLiteral("church_lists.sql"));
         c.ChameleonBtn4_Click();
         chooseOn(c, QStringLiteral("CBCampo"), QStringLiteral("VILA NOVA"));
         c.CBCampo_Click();
         c.imprimipastores_Click();
     }},
    // Without a church record the header block is six empty rows.
    {"birthdays_no_church", "TBRelNiver", "DRNiver",
     [](UsrRelAniversarioSede& c, ReportConsoleTest&) {
         // The steps match birthdays_year; the difference is made in the test body, which empties
         // TbIgrejas for this case name.
         c.cmdniversede_Click();
         c.ImprimirAniversarios_Click();
     }},
};

TEST_P(Staging, RowsMatchTheReference) {
    const StagingCase& kase = GetParam();
    const QString name = QString::fromLatin1(kase.name);
    // Runs before openConsole, so the console opens on a database that already has no church rows.
    if (name == u"birthdays_no_church") {
        runSql(QStringLiteral("DELETE FROM TbIgrejas"));
    }
    openConsole();
    kase.steps(*console, *this);
    // The streamed text is only evaluated when the expectation fails, that is when a message is
    // pending, so front() is never called on an empty queue.
    EXPECT_TRUE(prompt.pending().empty())
        << "unexpected message: " << prompt.pending().front().text.toStdString();
    // Exactly one report must have been shown, and it must be this designer. A second show, or
    // none, stops the case here before the rows are compared.
    ASSERT_EQ(viewer.shown, QStringList{QString::fromLatin1(kase.designer)});
    const QString staged = stagedText(QString::fromLatin1(kase.table));
    // Both sides are compared as std::string so that a mismatch prints readable text, followed by
    // the whole staged text.
    EXPECT_EQ(staged.toStdString(), reference(name + QStringLiteral(".txt")).toStdString())
        << "staged rows of " << kase.name << ":\n"
        << staged.toStdString();
    // The rows stay with the station: the database's staging table is never written.
    EXPECT_EQ(tableText(QString::fromLatin1(kase.table)), QStringLiteral("\n"));
    // The report shown is what the table holds, in the same order, column by column of the
    // designer's detail line (which need not follow the table's column order).
    const ReportDesigner* designer = nullptr;
    // The case's designer is found by name among the eight designers.
    for (const ReportDesigner* each :
         {&designerDRNiver(), &designerDRCasamentos(), &designerDRMembros(), &designerDRLista(),
          &designerDRDados(), &designerDRDizimos(), &designerDRPastores(), &designerDROficiais()}) {
        if (each->name == QString::fromLatin1(kase.designer)) {
            designer = each;
        }
    }
    // A designer name missing from the list above stops the case, rather than dereferencing null
    // on the next line.
    ASSERT_NE(designer, nullptr);
    // The rows are read back from the store in the designer's field order, so a designer whose
    // detail line reorders columns is compared as shown.
    EXPECT_EQ(viewer.lastRows, readStagingRows(store, designer->table, designer->fields()));
}

// Each case is named after its name field. GoogleTest needs these names to be unique and made of
// letters, digits and underscores, which the names above keep.
INSTANTIATE_TEST_SUITE_P(Reports, Staging, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velorina::testing
