// The whole roll: every place's members in one list in the register's name order, and the
// totals of each place and of the church, as printed and as saved.
#include "reports/member_roll.h"

#include "app/error_report.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "report_console_fixture.h"
#include "reports/report_designer.h"
#include "reports/usr_rol_membros.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::RecordingViewer;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Seeds one church and seven members split between SEDE and ESPERANÇA, including two namesakes
// that differ only by an accent.
class WholeRoll : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows go in through a separate connection to the same file, closed when SetUp
        // returns, before any test reads them through store.
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja, Presbiterio, Sinodo, Nacional) VALUES "
            "('IGREJA PRESBITERIANA DE VILA NOVA', 'PRESBITÉRIO DO RECIFE', "
            "'SÍNODO PERNAMBUCO', 'IGREJA PRESBITERIANA DO BRASIL');"
            "INSERT INTO TBMembros (Membro, registro, OndeCongrega, Professo, Ativo, "
            "Transferido, excluido, falecido, disciplina, RolSeparado) VALUES "
            "('ZULMIRA COSTA', '12', 'SEDE', 'SIM', 'SIM', 'NÃO', 'NÃO', '0', '0', 'NÃO'),"
            "('ÉDSON MELO', '1.204', 'ESPERANÇA', 'NÃO', 'SIM', 'NÃO', 'NÃO', '0', '1', 'NÃO'),"
            "('edna alves', '7', 'SEDE', 'SIM', 'SIM', 'NÃO', 'NÃO', '0', '0', 'NÃO'),"
            "('ÁLVARO DIAS', '30', 'ESPERANÇA', 'SIM', 'SIM', 'NÃO', 'NÃO', '0', '0', 'NÃO'),"
            "('BRUNO REIS', '31', 'ESPERANÇA', 'SIM', 'NÃO', 'SIM', 'NÃO', '0', '0', 'NÃO'),"
            "('CÉLIA NUNES', '32', 'SEDE', 'NÃO', 'NÃO', 'NÃO', 'SIM', '1', '0', 'NÃO'),"
            "('ALVARO DIAS', '3', 'SEDE', 'SIM', 'NÃO', 'NÃO', 'SIM', '0', '0', 'SIM')"));
    }

    // Declaration order is construction order: prompt and folder must exist before store, and
    // store before report and context, which are built from them.
    ScriptedPrompt prompt;
    TemporaryProgramFolder folder;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    testing::QuietNavigator navigator;
    // A fixed today of 13 December 2026 for the screens.
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    RecordingViewer viewer;
};

// Name and standing in one string, so a whole filter's result compares as one list.
QStringList names(const std::vector<RollMember>& members) {
    QStringList list;
    for (const RollMember& member : members) {
        list << member.name + u'/' + member.standing;
    }
    return list;
}

// Active shows the disciplined member as EM DISCIPLINA; name order ignores case and accents (edna
// between ÁLVARO and ÉDSON) and puts the unaccented ALVARO before ÁLVARO only when the names
// otherwise tie.
TEST_F(WholeRoll, EachFilterListsItsMembersInNameOrderAcrossThePlaces) {
    struct Case {
        RollFilter filter;
        QStringList expected;
    };
    const Case cases[] = {
        {RollFilter::Active,
         {QStringLiteral("ÁLVARO DIAS/ATIVO"), QStringLiteral("edna alves/ATIVO"),
          QStringLiteral("ÉDSON MELO/EM DISCIPLINA"), QStringLiteral("ZULMIRA COSTA/ATIVO")}},
        {RollFilter::Inactive,
         {QStringLiteral("ALVARO DIAS/EXCLUÍDO"), QStringLiteral("BRUNO REIS/TRANSFERIDO"),
          QStringLiteral("CÉLIA NUNES/FALECIDO")}},
        // Namesakes but for the accent: the plain letter first.
        {RollFilter::All,
         {QStringLiteral("ALVARO DIAS/EXCLUÍDO"), QStringLiteral("ÁLVARO DIAS/ATIVO"),
          QStringLiteral("BRUNO REIS/TRANSFERIDO"), QStringLiteral("CÉLIA NUNES/FALECIDO"),
          QStringLiteral("edna alves/ATIVO"), QStringLiteral("ÉDSON MELO/EM DISCIPLINA"),
          QStringLiteral("ZULMIRA COSTA/ATIVO")}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(names(readRoll(store, each.filter)), each.expected);
    }
}

// The totals label counts active members only: SEDE has ZULMIRA and edna, ESPERANÇA has ÁLVARO and
// ÉDSON; the printed list under kAll counts all seven, SEDE 4 with 3 professed and ESPERANÇA 3
// with 2.
TEST_F(WholeRoll, PrintsTheMembersAndTheTotalsOfEachPlaceAndOfTheChurch) {
    UsrRolMembros screen(context, viewer);
    screen.Form_Load();
    EXPECT_EQ(screen.form().text(UsrRolMembros::kTotals),
              QStringLiteral("Total da igreja: 4 (SEDE: 2; ESPERANÇA: 2)"));
    screen.optionClicked(UsrRolMembros::kAll);
    screen.cmdImprimirRol_Click();
    ASSERT_EQ(viewer.shown, QStringList{QStringLiteral("DRRol")});
    QStringList lines;
    for (const StagingRow& row : viewer.lastRows) {
        lines << row.join(u'|');
    }
    // The underline row gives each column its own run of underscores: 10, 44, 24, 10 and 18.
    const QString rule = QStringLiteral("__________|%1|%2|__________|%3")
                             .arg(QString(44, u'_'), QString(24, u'_'), QString(18, u'_'));
    const QStringList expected{
        QStringLiteral("||||"),
        QStringLiteral("IGREJA PRESBITERIANA DO BRASIL||||"),
        QStringLiteral("SÍNODO PERNAMBUCO||||"),
        QStringLiteral("PRESBITÉRIO DO RECIFE||||"),
        QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA||||"),
        QStringLiteral("||||"),
        QStringLiteral("TODOS OS MEMBROS||||"),
        QStringLiteral("||||"),
        QStringLiteral("Nº DO ROL|NOME DO MEMBRO|CONGREGAÇÃO|PROFESSO|SITUAÇÃO"),
        rule,
        QStringLiteral("3|ALVARO DIAS|SEDE|SIM|EXCLUÍDO"),
        QStringLiteral("30|ÁLVARO DIAS|ESPERANÇA|SIM|ATIVO"),
        QStringLiteral("31|BRUNO REIS|ESPERANÇA|SIM|TRANSFERIDO"),
        QStringLiteral("32|CÉLIA NUNES|SEDE|NÃO|FALECIDO"),
        QStringLiteral("7|edna alves|SEDE|SIM|ATIVO"),
        QStringLiteral("1.204|ÉDSON MELO|ESPERANÇA|NÃO|EM DISCIPLINA"),
        QStringLiteral("12|ZULMIRA COSTA|SEDE|SIM|ATIVO"),
        QStringLiteral("||||"),
        QStringLiteral("|TOTAIS|MEMBROS|PROFESSOS|NÃO PROFESSOS"),
        QStringLiteral("|SEDE|4|3|1"),
        QStringLiteral("|ESPERANÇA|3|2|1"),
        QStringLiteral("|TOTAL DA IGREJA|7|5|2"),
    };
    // Joined into one text each, so a mismatch prints as a readable diff of lines.
    EXPECT_EQ(lines.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Exports under kInactive: the file starts with a UTF-8 byte-order mark and has
// semicolon-separated columns and CRLF line ends, in the same name order as the printed roll.
TEST_F(WholeRoll, SavesTheListAsASpreadsheetInTheExportFolder) {
    UsrRolMembros screen(context, viewer);
    screen.Form_Load();
    screen.optionClicked(UsrRolMembros::kInactive);
    const QString path = folder.filePath(QStringLiteral("rol.csv"));
    // The queued answer to the file question is "rol"; the export adds ".csv", the path checked
    // below.
    prompt.queueFile(folder.filePath(QStringLiteral("rol")));
    screen.cmdExportarRol_Click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              QStringLiteral("\uFEFFNº DO ROL;NOME DO MEMBRO;CONGREGAÇÃO;PROFESSO;SITUAÇÃO\r\n"
                             "3;ALVARO DIAS;SEDE;SIM;EXCLUÍDO\r\n"
                             "31;BRUNO REIS;ESPERANÇA;SIM;TRANSFERIDO\r\n"
                             "32;CÉLIA NUNES;SEDE;NÃO;FALECIDO\r\n")
                  .toUtf8()
                  .toStdString());
    // The last prompt message reports where the file went.
    EXPECT_EQ(prompt.all().back().text, QStringLiteral("Lista exportada para ") + path);
}

}  // namespace
}  // namespace velorina
