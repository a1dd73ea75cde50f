// The students register moves a student between classes keeping the history, and the
// attendance grid marks only the days a student was in the class.
#include "reports/report_viewer.h"
#include "school_fixture.h"
#include "sundayschool/usr_escola_alunos.h"
#include "sundayschool/usr_escola_dominical.h"

namespace velorina {
namespace {

// One student, DAVI COSTA, with code 1 and no member link. The student has an open enrolment
// (empty Fim) in JUNIORES from 01/12/2025, and both classes are active.
const QString kSchool = QStringLiteral(
    "INSERT INTO TBEDClasses (Classe, Ativa) VALUES ('JUNIORES', 'SIM'), ('ADULTOS', 'SIM');"
    "INSERT INTO TBEDAlunos (Nome) VALUES ('DAVI COSTA');"
    "INSERT INTO TBEDMatriculas (CodigoAluno, CodigoClasse, Inicio, Fim) "
    "VALUES (1, 1, '01/12/2025', '')");

struct MoveCase {
    const char* label;
    const char* schoolClass;  // typed in the class box
    const char* date;
    const char* enrolments;  // class|start|end of every enrolment afterwards
    const char* message;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.label;
}

class StudentMove : public SchoolFixture, public ::testing::TestWithParam<MoveCase> {};

// The test loads the student, retypes the class box and the change date, saves, and then checks
// the message and every enrolment row.
TEST_P(StudentMove, KeepsEveryStayInAClass) {
    const MoveCase& c = GetParam();
    run(kSchool);
    UsrEscolaAlunos screen(context);
    screen.Form_Load();
    screen.form()[QStringLiteral("LstAlunos")].selectedRow = 0;
    screen.listRowChosen();
    // Loading the student fills the class box with the class of the open enrolment.
    EXPECT_EQ(screen.form().text(QStringLiteral("CbClasse")), QStringLiteral("JUNIORES"));
    screen.form().setText(QStringLiteral("CbClasse"), QString::fromUtf8(c.schoolClass));
    // Clears the list choice, so only the typed text names the class, which is how the unlisted
    // BERÇÁRIO reaches the screen.
    screen.form()[QStringLiteral("CbClasse")].currentIndex = -1;
    screen.form().setText(QStringLiteral("DtpMatricula"), QString::fromUtf8(c.date));
    screen.Alterar_Click();
    EXPECT_EQ(messages(), c.message);
    // coalesce turns an open end into ''. The expected text has one class|start|end per row, with
    // rows joined by ';'.
    EXPECT_EQ(query(QStringLiteral("SELECT CodigoClasse, Inicio, coalesce(Fim, '') FROM "
                                   "TBEDMatriculas ORDER BY Codigo")),
              c.enrolments);
}

// A move ends the old enrolment on the given day and opens the new one on that same day. An empty
// class ends the enrolment with no new one. Saving the same class succeeds without touching the
// rows. Both refusals leave the enrolment as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudentMove,
    ::testing::Values(
        MoveCase{"MovesOnTheDay", "ADULTOS", "01/02/2026", "1|01/12/2025|01/02/2026;2|01/02/2026|",
                 "Alteração do Aluno efetuada com sucesso"},
        MoveCase{"LeavesTheSchool", "", "01/03/2026", "1|01/12/2025|01/03/2026",
                 "Alteração do Aluno efetuada com sucesso"},
        MoveCase{"SameClassChangesNothing", "JUNIORES", "01/03/2026", "1|01/12/2025|",
                 "Alteração do Aluno efetuada com sucesso"},
        MoveCase{"DayBeforeTheEnrolment", "ADULTOS", "30/11/2025", "1|01/12/2025|",
                 "A data da mudança não pode ser anterior à matrícula atual (01/12/2025)."},
        MoveCase{"ClassNotOffered", "BERÇÁRIO", "01/02/2026", "1|01/12/2025|",
                 "A classe BERÇÁRIO não está na lista. Escolha a classe na lista."}),
    [](const auto& info) { return std::string(info.param.label); });

// A viewer that drops every report, because UsrEscolaDominical needs one to be built.
struct NoViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow>) override {}
};

class AttendanceGridTest : public SchoolFixture, public ::testing::Test {};

TEST_F(AttendanceGridTest, MarksOnlyTheDaysTheStudentWasInTheClass) {
    // The start is moved to 05/01/2026, so the 04/01 lesson comes before the enrolment. The 11/01
    // lesson of JUNIORES is inserted first and so gets lesson code 1. The ADULTOS lesson (code 3)
    // must not show in the JUNIORES grid.
    run(kSchool +
        QStringLiteral(";UPDATE TBEDMatriculas SET Inicio = '05/01/2026';"
                       "INSERT INTO TBEDAulas (CodigoClasse, Data) VALUES (1, '11/01/2026'), "
                       "(1, '04/01/2026'), (2, '11/01/2026')"));
    NoViewer viewer;
    UsrEscolaDominical screen(context, viewer);
    screen.Form_Load();
    const ControlState& grid = screen.form()[UsrEscolaDominical::kGrid];
    // The columns come in date order even though 04/01 was inserted after 11/01.
    EXPECT_EQ(grid.headers, QStringList({QStringLiteral("ALUNO"), QStringLiteral("04/01"),
                                         QStringLiteral("11/01")}));
    ASSERT_EQ(grid.rows.size(), 1u);
    // The day before the enrolment carries the kNotEnrolled mark, and the enrolled day starts
    // empty.
    EXPECT_EQ(grid.rows[0], QStringList({QStringLiteral("DAVI COSTA"),
                                         UsrEscolaDominical::kNotEnrolled, QString()}));

    // Toggling a not-enrolled day is refused with a message naming the student and the full date,
    // and no presence is stored.
    screen.cellToggled(0, 1);
    EXPECT_EQ(messages(), "DAVI COSTA não estava matriculado nesta classe em 04/01/2026.");
    screen.cellToggled(0, 2);
    EXPECT_EQ(grid.rows[0].value(2), UsrEscolaDominical::kPresent);
    // Presence of student 1 at lesson 1, the 11/01 lesson, so the grid column maps to the right
    // lesson despite the insert order.
    EXPECT_EQ(query(QStringLiteral("SELECT CodigoAula, CodigoAluno FROM TBEDPresencas")), "1|1");
    screen.cellToggled(0, 2);
    EXPECT_EQ(grid.rows[0].value(2), QString());
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBEDPresencas")), "0");
    // The two toggles of the 11/01 cell show no message.
    EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace velorina
