// The internal societies: a membership and a board post belong to a member's code, never to
// a name; deleting a member leaves no society row behind; the statistics sheet's society
// figures.
#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"
#include "members/usr_cad_membros.h"
#include "reports/report_viewer.h"
#include "societies/member_societies.h"
#include "societies/society_report.h"
#include "societies/society_roll.h"
#include "societies/usr_sociedades.h"
#include "statistics/society_figures.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velorina {
namespace {

using testing::QuietNavigator;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Drops every report, so tests that print open no preview.
struct NoViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow>) override {}
};

// The labels the member combos are expected to show for the two namesakes: the same name, told
// apart by register number and birth date.
const QString kFirstMaria = QStringLiteral("MARIA SILVA (Nº 10, 5/MARÇO/1970)");
const QString kSecondMaria = QStringLiteral("MARIA SILVA (Nº 25, 9/JULHO/1988)");

// Two active members named MARIA SILVA (1, 2), JOÃO (3) and ANA, who left the church (4).
class SocietiesTest : public ::testing::Test {
  protected:
    // The tests refer to these members by codes 1 to 4, in insertion order.
    SocietiesTest() {
        sql("INSERT INTO TBMembros (Membro, Ativo, Sexo, OndeCongrega, registro, Dia1, Mes1, "
            "Ano1, Professo) VALUES ('MARIA SILVA', 'SIM', 'F', 'SEDE', '10', '5', 'MARÇO', "
            "'1970', 'SIM'), ('MARIA SILVA', 'SIM', 'F', 'SEDE', '25', '9', 'JULHO', '1988', "
            "'SIM'), ('JOÃO', 'SIM', 'M', 'SEDE', '30', '1', 'MAIO', '1990', 'SIM'), "
            "('ANA', 'NÃO', 'F', 'SEDE', '40', '2', 'MAIO', '1950', 'SIM')");
    }

    // Each call opens its own connection to the folder's database. The change therefore reaches
    // the database outside the screens' DataStore, as another station's would.
    void sql(const char* statement) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QString::fromUtf8(statement));
    }

    // Cells are joined by '|' and rows by ';'. For example, rows SAF/2 and UMP/1 give
    // "SAF|2;UMP|1", and no rows give an empty string.
    QString query(const char* select) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection, QString::fromUtf8(select), CursorUse::Lookup);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int column = 0; column < rs.fieldCount(); ++column) {
                cells << rs.text(column);
            }
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }

    // A society row naming a member the register no longer has, in the rolls or the boards.
    QString dangling() {
        // Gives "roll <code>" for each roll row whose member is gone and "post <year>" for each
        // board whose non-null post names a missing member. An empty result means nothing dangles.
        return query(
            "SELECT 'roll ' || s.CodigoMembro FROM TBSociedadeMembros s LEFT JOIN TBMembros m "
            "ON m.Codigo = s.CodigoMembro WHERE m.Codigo IS NULL UNION ALL "
            "SELECT 'post ' || d.Ano FROM TBSociedadeDiretoria d WHERE EXISTS (SELECT 1 FROM "
            "(SELECT d.Presidente AS c UNION ALL SELECT d.VicePresidente UNION ALL SELECT "
            "d.Secretario UNION ALL SELECT d.Tesoureiro) p WHERE p.c IS NOT NULL AND NOT EXISTS "
            "(SELECT 1 FROM TBMembros m WHERE m.Codigo = p.c))");
    }

    // Sets the combo as a choice from its list would. An entry the list lacks leaves index -1 but
    // the text still set.
    static void pick(Form& form, const QString& combo, const QString& entry) {
        ControlState& box = form[combo];
        box.currentIndex = static_cast<int>(box.items.indexOf(entry));
        box.text = entry;
    }

    // Selects the last row whose first cell is the code, then fires the row-chosen handler. When
    // no row matches, the previous selection stays and the handler still runs.
    static void chooseRow(UsrCadMembros& screen, const QString& code) {
        ControlState& list = screen.form()[QStringLiteral("LstMembros")];
        for (size_t row = 0; row < list.rows.size(); ++row) {
            if (list.rows[row].value(0) == code) {
                list.selectedRow = static_cast<int>(row);
            }
        }
        screen.listRowChosen();
    }

    // The society is set on its control and that control's event is fired, as a user's choice
    // would do.
    std::unique_ptr<UsrSociedades> societies(const QString& society) {
        auto screen = std::make_unique<UsrSociedades>(context, viewer);
        screen->Form_Load();
        screen->form().setText(UsrSociedades::kSociety, society);
        screen->controlEvent(UsrSociedades::kSociety);
        return screen;
    }

    std::unique_ptr<UsrCadMembros> memberForm() {
        auto screen = std::make_unique<UsrCadMembros>(context);
        screen->Form_Load();
        return screen;
    }

    // Members initialise in declaration order: the folder comes before the store that uses its
    // path, and the context comes last. The fixed date of 1 March 2026 makes 2026 the current year
    // for the board messages and the deletion cases.
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    NoViewer viewer;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }};
};

TEST_F(SocietiesTest, MembershipAndPostsFollowTheChosenNamesake) {
    const std::unique_ptr<UsrSociedades> screen = societies(QStringLiteral("SAF"));
    Form& form = screen->form();
    // ANA, who left, is missing, and the namesakes appear under their distinct labels.
    EXPECT_EQ(form.at(UsrSociedades::kMember).items,
              QStringList({QStringLiteral("JOÃO"), kFirstMaria, kSecondMaria}));

    // The name both bear, typed, is refused: the secretary picks one.
    form.setText(UsrSociedades::kMember, QStringLiteral("MARIA SILVA"));
    screen->Cadastrar_Click();
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Há mais de um membro com o nome MARIA SILVA. Escolha na lista o "
                             "membro certo."));
    // Choosing the second label makes the inclusion store code 2, as the query below checks.
    pick(form, UsrSociedades::kMember, kSecondMaria);
    screen->Cadastrar_Click();
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Inclusão de MARIA SILVA na sociedade SAF efetuada com sucesso"));
    EXPECT_EQ(query("SELECT Sociedade, CodigoMembro FROM TBSociedadeMembros"), u"SAF|2");

    // The first president entry is taken. Since only the second MARIA is on the SAF roll, the
    // stored "2" confirms it is her.
    pick(form, UsrSociedades::kPresident, form.at(UsrSociedades::kPresident).items.value(0));
    screen->controlEvent(UsrSociedades::kSaveBoard);
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Diretoria da sociedade SAF de 2026 gravada com sucesso"));
    EXPECT_EQ(query("SELECT Presidente FROM TBSociedadeDiretoria"), u"2");
    // The stored code is shown back as the member's full label.
    EXPECT_EQ(form.text(UsrSociedades::kPresident), kSecondMaria);

    // The member form shows each namesake's own societies, and writes them by its key.
    const std::unique_ptr<UsrCadMembros> members = memberForm();
    // Member 1 has no SAF row and member 2 has one, so the box must follow the chosen row's code,
    // not the shared name.
    chooseRow(*members, QStringLiteral("1"));
    EXPECT_FALSE(members->form().at(societyCheckBox(QStringLiteral("SAF"))).checked);
    chooseRow(*members, QStringLiteral("2"));
    EXPECT_TRUE(members->form().at(societyCheckBox(QStringLiteral("SAF"))).checked);
    chooseRow(*members, QStringLiteral("1"));
    // Ticking UMP for member 1 and altering writes UMP under code 1. The box is expected to read
    // unticked after the alteration.
    members->form()[societyCheckBox(QStringLiteral("UMP"))].checked = true;
    members->Alterar_Click();
    EXPECT_FALSE(members->form().at(societyCheckBox(QStringLiteral("UMP"))).checked);
    EXPECT_EQ(query("SELECT Sociedade, CodigoMembro FROM TBSociedadeMembros ORDER BY Codigo"),
              u"SAF|2;UMP|1");
    // None of the steps above may have raised a fault report.
    EXPECT_TRUE(prompt.faults().isEmpty());
}

struct BoardCase {
    const char* label;
    const char* field;  // set to value on a board otherwise left empty
    const char* value;
    const char* message;  // what Gravar diretoria says; a refusal keeps nothing
};

// Makes gtest print the case's label rather than the raw bytes of the struct.
void PrintTo(const BoardCase& c, std::ostream* out) {
    *out << c.label;
}

class BoardChecks : public SocietiesTest, public ::testing::WithParamInterface<BoardCase> {};

// The SAF has the second MARIA and ANA, who left the church, on its roll.
TEST_P(BoardChecks, KeepOnlyActiveMembersAndWholeNumbers) {
    // The roll holds member 2, who is active, and member 4, who has left.
    sql("INSERT INTO TBSociedadeMembros (Sociedade, CodigoMembro) VALUES ('SAF', 2), ('SAF', 4)");
    const std::unique_ptr<UsrSociedades> screen = societies(QStringLiteral("SAF"));
    screen->form().setText(QString::fromUtf8(GetParam().field),
                           QString::fromUtf8(GetParam().value));
    screen->controlEvent(UsrSociedades::kSaveBoard);
    EXPECT_EQ(prompt.takeOldest().text, QString::fromUtf8(GetParam().message));
    // Only the success message means a board was kept. Every other case must leave the board table
    // empty.
    const bool kept = QString::fromUtf8(GetParam().message).endsWith(u"gravada com sucesso");
    EXPECT_EQ(query("SELECT count(*) FROM TBSociedadeDiretoria"), kept ? u"1" : u"0");
}

// A lowercase name of a rostered active member is accepted. ANA, who left, and JOÃO, who is on no
// SAF roll, are refused. A non-numeric department count and an empty year are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChecks,
    ::testing::Values(
        BoardCase{"ActiveMemberByTheirName", "CBPresidente", "maria silva",
                  "Diretoria da sociedade SAF de 2026 gravada com sucesso"},
        BoardCase{"MemberWhoLeftTheChurch", "CBVice", "ANA",
                  "O nome ANA não está entre os membros ativos da sociedade SAF. Escolha o "
                  "membro na lista."},
        BoardCase{"MemberOfNoSociety", "CBSecretario", "JOÃO",
                  "O nome JOÃO não está entre os membros ativos da sociedade SAF. Escolha o "
                  "membro na lista."},
        BoardCase{"DepartmentsInWords", "txtDepartamentos", "dois",
                  "O número de departamentos deve ser um número inteiro."},
        BoardCase{"NoYear", "CBAno", "", "Escolha o ano da diretoria."}),
    [](const auto& info) { return std::string(info.param.label); });

struct DeletionCase {
    const char* label;
    const char* postYear;  // the year of member 2's SAF presidency
    bool refused;
};

void PrintTo(const DeletionCase& c, std::ostream* out) {
    *out << c.label;
}

class MemberDeletion : public SocietiesTest, public ::testing::WithParamInterface<DeletionCase> {};

// Member 2 is in the SAF and the UMP, presided the SAF in the case's year and has two
// movements; JOÃO stays.
TEST_P(MemberDeletion, LeavesNoSocietyOrHistoryRowPointingAtNothing) {
    // JOÃO (3) is in the UMP so that his row must survive member 2's deletion.
    sql("INSERT INTO TBSociedadeMembros (Sociedade, CodigoMembro) VALUES ('SAF', 2), "
        "('UMP', 2), ('UMP', 3)");
    sql("INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data) VALUES (2, 'ADMISSÃO', "
        "'01/02/2020'), (2, 'DISCIPLINA', '01/03/2021'), (3, 'ADMISSÃO', '01/02/2020')");
    // Member 2 presides and JOÃO is treasurer, so a kept board must lose only the president.
    SqliteConnection(folder.databasePath(), DataStore::defaultPassword())
        .execute(QStringLiteral("INSERT INTO TBSociedadeDiretoria (Sociedade, Ano, Presidente, "
                                "Tesoureiro, Departamentos) VALUES ('SAF', '%1', 2, 3, '2')")
                     .arg(QString::fromUtf8(GetParam().postYear)));
    const std::unique_ptr<UsrCadMembros> members = memberForm();
    chooseRow(*members, QStringLiteral("2"));
    // The Yes is queued only for the allowed deletion; the refused cases expect the refusal as the
    // first message.
    if (!GetParam().refused) {
        prompt.queueAnswer(MessageAnswer::Yes);
    }
    members->Excluir_Click();
    if (GetParam().refused) {
        EXPECT_EQ(prompt.takeOldest().text,
                  QStringLiteral("Este membro não pode ser excluído: é presidente da sociedade "
                                 "SAF em %1. Escolha outra diretoria na tela Sociedades Internas "
                                 "antes de excluí-lo.")
                      .arg(QString::fromUtf8(GetParam().postYear)));
        // A refused deletion leaves the member, all three roll rows and the movements untouched.
        EXPECT_EQ(query("SELECT count(*) FROM TBMembros WHERE Codigo = 2"), u"1");
        EXPECT_EQ(query("SELECT count(*) FROM TBSociedadeMembros"), u"3");
        EXPECT_EQ(query("SELECT count(*) FROM TBMovimentos WHERE CodigoMembro IN (2, 3)"), u"3");
        return;
    }
    EXPECT_EQ(query("SELECT count(*) FROM TBMembros WHERE Codigo = 2"), u"0");
    EXPECT_EQ(dangling(), QString());
    // Both of member 2's roll rows go; JOÃO's UMP row stays.
    EXPECT_EQ(query("SELECT Sociedade, CodigoMembro FROM TBSociedadeMembros"), u"UMP|3");
    // The members without history gain their admission from the roll when the register
    // opens; only member 2's rows go.
    EXPECT_EQ(query("SELECT CodigoMembro, Tipo FROM TBMovimentos WHERE CodigoMembro <> 2 "
                    "ORDER BY CodigoMembro"),
              u"1|ADMISSÃO;3|ADMISSÃO;4|ADMISSÃO");
    // The past board stays with its president cleared to null, while its treasurer and departments
    // remain.
    EXPECT_EQ(query("SELECT coalesce(Presidente, ''), Tesoureiro, Departamentos FROM "
                    "TBSociedadeDiretoria"),
              u"|3|2");
}

// Against the fixed year 2026, a post in a past year allows the deletion, while a post this year
// or later refuses it.
INSTANTIATE_TEST_SUITE_P(Cases, MemberDeletion,
                         ::testing::Values(DeletionCase{"PastYearPost", "2025", false},
                                           DeletionCase{"ThisYearsPost", "2026", true},
                                           DeletionCase{"NextYearsPost", "2027", true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct FiguresCase {
    int year;
    SheetFigures expected;  // the society fields counted, beside the members' counts
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.year;
}

class SocietyFigures : public SocietiesTest, public ::testing::WithParamInterface<FiguresCase> {};

// SAF: both MARIAs and ANA, who left; UMP: JOÃO. Departments kept for the SAF in 2024 and
// 2026, and for the UMP in 2026 left empty.
TEST_P(SocietyFigures, CountActiveMembersAndTakeTheLatestDepartments) {
    sql("INSERT INTO TBSociedadeMembros (Sociedade, CodigoMembro) VALUES ('SAF', 1), "
        "('SAF', 2), ('SAF', 4), ('UMP', 3)");
    sql("INSERT INTO TBSociedadeDiretoria (Sociedade, Ano, Departamentos) VALUES "
        "('SAF', '2024', '3'), ('SAF', '2026', '4'), ('UMP', '2026', '')");
    // The base figures have one member count per society. SAF counts 2 because ANA, who left, is
    // not counted, and societies with no roll count 0.
    SheetFigures expected{{QStringLiteral("txtUPHM"), QStringLiteral("0")},
                          {QStringLiteral("txtSAFM"), QStringLiteral("2")},
                          {QStringLiteral("txtUMPM"), QStringLiteral("1")},
                          {QStringLiteral("txtUPAM"), QStringLiteral("0")},
                          {QStringLiteral("txtUCPM"), QStringLiteral("0")},
                          {QStringLiteral("txtOM"), QStringLiteral("0")}};
    // The department figure added is the SAF's from the latest board year not after the asked
    // year: none for 2023, 3 from 2024 for 2025, and 4 for 2026. The UMP's empty departments add
    // no field.
    expected.insert(GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(societyFigures(store, GetParam().year), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Years, SocietyFigures,
    ::testing::Values(FiguresCase{2023, {}},
                      FiguresCase{2025, {{QStringLiteral("txtSAFD"), QStringLiteral("3")}}},
                      FiguresCase{2026, {{QStringLiteral("txtSAFD"), QStringLiteral("4")}}}),
    [](const auto& info) { return std::to_string(info.param.year); });

// With no roll rows, the result has no fields at all, not even zero counts.
TEST_F(SocietiesTest, NothingIsCountedWhileNoSocietyKeepsItsRoll) {
    EXPECT_TRUE(societyFigures(store, 2026).empty());
}

// A member taken off the roll on another station while this one shows the row: "Retirar"
// claims no success and the roll is read again.
TEST_F(SocietiesTest, TakingOffARowTakenOffElsewhereClaimsNoSuccess) {
    // Codigo is fixed at 5 so that the deletion made "elsewhere" can name this row.
    sql("INSERT INTO TBSociedadeMembros (Codigo, Sociedade, CodigoMembro) VALUES (5, 'SAF', 2)");
    const std::unique_ptr<UsrSociedades> screen = societies(QStringLiteral("SAF"));
    ControlState& list = screen->form()[UsrSociedades::kList];
    ASSERT_EQ(list.rows.size(), 1u);
    list.selectedRow = 0;
    screen->listRowChosen();
    // The row is removed after the screen has shown and selected it.
    sql("DELETE FROM TBSociedadeMembros WHERE Codigo = 5");
    prompt.queueAnswer(MessageAnswer::Yes);
    screen->Excluir_Click();
    // The last message must be the removed-elsewhere one, and the list read again must now be
    // empty.
    ASSERT_FALSE(prompt.all().empty());
    EXPECT_EQ(prompt.all().back().text, removedElsewhereMessage());
    EXPECT_TRUE(screen->form()[UsrSociedades::kList].rows.empty());
}

// The board shown for a year is kept only while it is still the stored one: a board kept
// meanwhile on another station (a new one, or the shown one changed) is not written over but
// shown, and is then kept at once.
TEST_F(SocietiesTest, BoardKeptMeanwhileElsewhereIsShownNotWrittenOver) {
    // In "changed" the board already exists when the year is shown; in "new" it appears only
    // afterwards.
    struct Case {
        const char* label;
        const char* before;  // the board stored as the screen shows the year; empty: none
        const char* elsewhere;
    };
    const Case cases[] = {
        {"changed",
         "INSERT INTO TBSociedadeDiretoria (Sociedade, Ano, Departamentos) VALUES "
         "('SAF', '2026', '2')",
         "UPDATE TBSociedadeDiretoria SET Departamentos = '7'"},
        {"new", "",
         "INSERT INTO TBSociedadeDiretoria (Sociedade, Ano, Departamentos) VALUES "
         "('SAF', '2026', '7')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases share one fixture, so the table is emptied first, and the checks look at the
        // latest message because the prompt keeps earlier ones.
        sql("DELETE FROM TBSociedadeDiretoria");
        if (*c.before != '\0') {
            sql(c.before);
        }
        const std::unique_ptr<UsrSociedades> screen = societies(QStringLiteral("SAF"));
        Form& form = screen->form();
        form.setText(UsrSociedades::kYear, QStringLiteral("2026"));
        screen->controlEvent(UsrSociedades::kYear);
        form.setText(UsrSociedades::kDepartments, QStringLiteral("5"));
        // The other station's change lands after the screen read the year and before it saves.
        sql(c.elsewhere);
        screen->controlEvent(UsrSociedades::kSaveBoard);
        ASSERT_FALSE(prompt.all().empty());
        EXPECT_EQ(prompt.all().back().text, changedElsewhereMessage());
        // The save keeps the other station's 7 rather than the screen's 5, and the screen then
        // shows 7.
        EXPECT_EQ(query("SELECT Departamentos FROM TBSociedadeDiretoria"), u"7");
        EXPECT_EQ(form.text(UsrSociedades::kDepartments), u"7");
        // Now that the screen holds the stored board, saving 5 again succeeds.
        form.setText(UsrSociedades::kDepartments, QStringLiteral("5"));
        screen->controlEvent(UsrSociedades::kSaveBoard);
        EXPECT_EQ(prompt.all().back().text,
                  QStringLiteral("Diretoria da sociedade SAF de 2026 gravada com sucesso"));
        EXPECT_EQ(query("SELECT Departamentos FROM TBSociedadeDiretoria"), u"5");
    }
}

// The society list prints a mobile left as an empty mask as nothing, and a number as stored.
TEST(SocietyList, PrintsAnEmptyPhoneMaskAsNothing) {
    // Column 3 of each member row holds the mobile number. The last two rows are taken to be ANA's
    // and BIA's in the given order.
    const std::vector<StagingRow> rows =
        societyReportRows(ChurchHeader{}, QStringLiteral("UPH"), QStringLiteral("2026"),
                          {{QStringLiteral("ANA"), QStringLiteral("7"), QStringLiteral("SEDE"),
                            QStringLiteral("(__)_____-____"), QString()},
                           {QStringLiteral("BIA"), QStringLiteral("8"), QStringLiteral("SEDE"),
                            QStringLiteral("(81)99222-4444"), QString()}});
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows.at(rows.size() - 2).value(3), QString());
    EXPECT_EQ(rows.back().value(3), QStringLiteral("(81)99222-4444"));
}

}  // namespace
}  // namespace velorina
