// Deleting a member the Sunday school counts on is refused with the classes named; a former
// student is deleted and the student's history keeps the name. No class is ever left
// pointing at a member who is gone.
#include "members/usr_cad_membros.h"
#include "school_fixture.h"

namespace velorina {
namespace {

struct DeletionCase {
    const char* label;
    const char* setup;    // on members ANA LIMA (1) and PAULO MOTA (2), deleting member 1
    const char* message;  // the first message shown
    bool deleted;
};

void PrintTo(const DeletionCase& c, std::ostream* out) {
    *out << c.label;
}

class MemberDeletion : public SchoolFixture, public ::testing::TestWithParam<DeletionCase> {};

TEST_P(MemberDeletion, NeverLeavesAClassPointingAtNothing) {
    const DeletionCase& c = GetParam();
    // ANA LIMA gets code 1 and PAULO MOTA code 2 by insert order, and JUNIORES is class 1 and
    // ADULTOS class 2, the latter closed ('NÃO'). The setup text is appended right after the
    // closing semicolon, so an empty setup leaves just these inserts.
    run(QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Dia1, Mes1, Ano1) VALUES "
                       "('ANA LIMA', 'SIM', '15', 'JANEIRO', '2014'), ('PAULO MOTA', 'SIM', '', "
                       "'', '');"
                       "INSERT INTO TBEDClasses (Classe, Ativa) VALUES ('JUNIORES', 'SIM'), "
                       "('ADULTOS', 'NÃO');") +
        QString::fromUtf8(c.setup));
    UsrCadMembros screen(context);
    screen.Form_Load();
    // A reference into the form, so that the selectedRow set below is what the screen reads. The
    // row is found by its text, so the test does not depend on the list's order.
    ControlState& list = screen.form()[QStringLiteral("LstMembros")];
    for (size_t i = 0; i < list.rows.size(); ++i) {
        if (list.rows[i].contains(QStringLiteral("ANA LIMA"))) {
            list.selectedRow = static_cast<int>(i);
        }
    }
    // Loads the chosen member into the screen; Excluir_Click acts on the member loaded here.
    screen.listRowChosen();
    // Queued before the click, so that a confirmation question, if one is asked, gets Yes and the
    // deletion goes ahead.
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.Excluir_Click();
    // takeOldest gives the first message shown. In refusal cases this is the refusal, which names
    // each class the member is tied to, closed ones included.
    EXPECT_EQ(prompt.takeOldest().text.toStdString(), c.message);
    // Code 1 is ANA LIMA. The row must stay when deletion is refused and be gone otherwise.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros WHERE Codigo = 1")),
              c.deleted ? "0" : "1");
    // Every teacher and every linked student is a member still on the roll.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT count(*) FROM TBEDProfessores p LEFT JOIN TBMembros m ON m.Codigo = "
                  "p.CodigoMembro WHERE m.Codigo IS NULL")),
              "0");
    // Students with a NULL member code are allowed: that is how a deleted former student's history
    // stays in place. Only students still linked must point at an existing member.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT count(*) FROM TBEDAlunos a LEFT JOIN TBMembros m ON m.Codigo = "
                  "a.CodigoMembro WHERE a.CodigoMembro IS NOT NULL AND m.Codigo IS NULL")),
              "0");
}

// In Teacher, PAULO MOTA also teaches JUNIORES, but only member 1's ties are named. In
// TeacherOfAClosedClassAndStudent, a closed class and an open enrolment both block deletion. In
// FormerStudent, an enrolment that has ended blocks nothing, so the usual question is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberDeletion,
    ::testing::Values(
        DeletionCase{"Teacher",
                     "INSERT INTO TBEDProfessores (CodigoClasse, CodigoMembro) VALUES (1, 2), "
                     "(1, 1)",
                     "Este membro não pode ser excluído: é professor da classe JUNIORES da "
                     "Escola Dominical. Tire-o da classe na tela da Escola Dominical (Classes "
                     "ou Alunos) antes de excluí-lo.",
                     false},
        DeletionCase{"TeacherOfAClosedClassAndStudent",
                     "INSERT INTO TBEDProfessores (CodigoClasse, CodigoMembro) VALUES (2, 1);"
                     "INSERT INTO TBEDAlunos (CodigoMembro, Nome) VALUES (1, 'ANA LIMA');"
                     "INSERT INTO TBEDMatriculas (CodigoAluno, CodigoClasse, Inicio, Fim) "
                     "VALUES (1, 1, '01/12/2025', '')",
                     "Este membro não pode ser excluído: é professor da classe ADULTOS e aluno "
                     "da classe JUNIORES da Escola Dominical. Tire-o da classe na tela da "
                     "Escola Dominical (Classes ou Alunos) antes de excluí-lo.",
                     false},
        DeletionCase{"FormerStudent",
                     "INSERT INTO TBEDAlunos (CodigoMembro, Nome) VALUES (1, 'ANA');"
                     "INSERT INTO TBEDMatriculas (CodigoAluno, CodigoClasse, Inicio, Fim) "
                     "VALUES (1, 1, '01/12/2025', '01/01/2026')",
                     "Tem certeza que deseja excluir este Membro?", true},
        DeletionCase{"NoTie", "", "Tem certeza que deseja excluir este Membro?", true}),
    [](const auto& info) { return std::string(info.param.label); });

class MemberDeletionHistory : public SchoolFixture, public ::testing::Test {};

TEST_F(MemberDeletionHistory, FormerStudentKeepsNameBirthAndStays) {
    // ANA's student row is named only 'ANA' and has no birth date, while the member row carries
    // the full name and the birth day in Dia1/Mes1/Ano1.
    run(
        QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Dia1, Mes1, Ano1) VALUES "
                       "('ANA LIMA', 'SIM', '15', 'JANEIRO', '2014');"
                       "INSERT INTO TBEDClasses (Classe, Ativa) VALUES ('JUNIORES', 'SIM');"
                       "INSERT INTO TBEDAlunos (CodigoMembro, Nome) VALUES (1, 'ANA');"
                       "INSERT INTO TBEDMatriculas (CodigoAluno, CodigoClasse, Inicio, Fim) "
                       "VALUES (1, 1, '01/12/2025', '01/01/2026')"));
    UsrCadMembros screen(context);
    screen.Form_Load();
    // With a single member on the roll, row 0 is ANA LIMA.
    screen.form()[QStringLiteral("LstMembros")].selectedRow = 0;
    screen.listRowChosen();
    prompt.queueAnswer(MessageAnswer::Yes);
    screen.Excluir_Click();
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros")), "0");
    // After deletion the student is unlinked (NULL shows as 'nenhum'), and the name and birth are
    // copied from the member: 'ANA' becomes 'ANA LIMA', and 15, JANEIRO, 2014 becomes 15/01/2014.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT coalesce(CodigoMembro, 'nenhum'), Nome, Nascimento FROM TBEDAlunos")),
              "nenhum|ANA LIMA|15/01/2014");
    // The ended enrolment is kept unchanged, so the class history still counts the student.
    EXPECT_EQ(query(QStringLiteral("SELECT CodigoAluno, CodigoClasse, Fim FROM TBEDMatriculas")),
              "1|1|01/01/2026");
}

}  // namespace
}  // namespace velorina
