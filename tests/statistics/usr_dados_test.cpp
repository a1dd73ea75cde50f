// The statistics sheet: what it shows on opening, and the figures kept per year.
#include "statistics/usr_dados.h"

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "statistics/statistics_sheet.h"
#include "support/quiet_navigator.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

using testing::QuietNavigator;

// Records the reports shown instead of opening previews.
struct RecordingViewer : ReportViewer {
    // Keeps the names of every report shown, in order, and the rows of the last one.
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override {
        shown << designer.name;
        lastRows = std::move(rows);
    }
    QStringList shown;
    std::vector<StagingRow> lastRows;
};

// Two communicants admitted by transfer on 10 March: Ana, a woman, in 2025, and Bruno, a man, in
// 2024, plus one church for the headings and file names.
class StatisticsSheetTest : public ::testing::Test {
  protected:
    StatisticsSheetTest() {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        // One admission by transfer in 2025 and one in 2024.
        connection.execute(QStringLiteral(
            "INSERT INTO TBMembros (Codigo, Membro, Sexo, Professo, dataCadastro) VALUES "
            "(1, 'ANA', 'F', 'SIM', '10/03/2025'), (2, 'BRUNO', 'M', 'SIM', '10/03/2024')"));
        connection.execute(QStringLiteral(
            "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Forma, Data, Comungante) VALUES "
            "(1, 'ADMISSÃO', 'TRANSFERÊNCIA', '10/03/2025', 'SIM'), "
            "(2, 'ADMISSÃO', 'TRANSFERÊNCIA', '10/03/2024', 'SIM')"));
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA PRESBITERIANA CENTRAL')"));
    }

    // A sheet opened afresh, as the window does it.
    std::unique_ptr<UsrDados> open() {
        auto sheet = std::make_unique<UsrDados>(context, viewer);
        sheet->Form_Load();
        return sheet;
    }

    // The index is set first, then the text, then the year click handler runs, as a selection in
    // the chooser would do it.
    static void chooseYear(UsrDados& sheet, const QString& year) {
        ControlState& chooser = sheet.form()[UsrDados::kYear];
        chooser.currentIndex = static_cast<int>(chooser.items.indexOf(year));
        chooser.text = year;
        sheet.CbAno_Click();
    }

    // Counts the kept figures of every year together.
    int keptRows() {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection, QStringLiteral("SELECT count(*) FROM TBEstatistica"),
                CursorUse::Lookup);
        return rs.text(0).toInt();
    }

    // Written after a sheet has been closed, to show that the next opening counts the movements
    // again.
    void addDeathOfAna() {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(
            QStringLiteral("INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Comungante) VALUES "
                           "(1, 'FALECIMENTO', '20/08/2025', 'SIM')"));
    }

    // Returns "(none)" when no row exists, which tells an absent figure apart from one kept blank.
    QString kept(const QString& year, const QString& field) {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection,
                QStringLiteral("SELECT Valor FROM TBEstatistica WHERE Ano = ? AND Campo = ?"),
                CursorUse::Lookup, {year, field});
        return rs.eof() ? QStringLiteral("(none)") : rs.text(0);
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    RecordingViewer viewer;
    // The fixed clock of 1 March 2026 makes 2026 the newest year offered and 2025, the last whole
    // year, the one chosen on opening.
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 3, 1); }};
};

TEST_F(StatisticsSheetTest, OpensOnLastYearWithItsMovementsFiguresAndSideCaptions) {
    const std::unique_ptr<UsrDados> sheet = open();
    const Form& form = sheet->form();
    EXPECT_EQ(form.text(QStringLiteral("Caption")),
              QStringLiteral("Estatísticas para o Presbitério"));
    const ControlState& chooser = form.at(UsrDados::kYear);
    EXPECT_EQ(chooser.items.value(0), QStringLiteral("2026"));
    EXPECT_EQ(chooser.items.value(chooser.currentIndex), QStringLiteral("2025"));
    EXPECT_EQ(sheet->shownYear(), QStringLiteral("2025"));

    // Only Ana's 2025 transfer counts in that year: one woman and no men.
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfF")), QStringLiteral("1"));
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfM")), QStringLiteral("0"));
    EXPECT_EQ(form.text(QStringLiteral("txtCEJurisM")), QString());  // typed, never computed
    EXPECT_EQ(form.text(StatisticsSheet::kComments), QString());

    const struct {
        const char* label;
        const char* caption;
    } sides[] = {
        {"LblAdmissaoCom", "A\r\nD\r\nM\r\nI\r\nS\r\nS\r\nÃ\r\nO\r\n"},
        {"LblEliminacaoCom", "E\r\nL\r\nI\r\nM\r\nI\r\nN\r\nA\r\nÇ\r\nÃ\r\nO\r\n"},
        {"LblAdmissaoNaoCom", "A\r\nD\r\nM\r\nI\r\nS\r\nS\r\nÃ\r\nO\r\n"},
        {"LblEliminacaoNaoCom", "E\r\nL\r\nI\r\nM\r\nI\r\nN\r\nA\r\nÇ\r\nÃ\r\nO\r\n"},
    };
    // The side captions spell their words one letter per line, each letter followed by CRLF.
    for (const auto& side : sides) {
        EXPECT_EQ(form.text(QString::fromUtf8(side.label)), QString::fromUtf8(side.caption))
            << side.label;
    }
    // Bruno was on the roll on 1 January; Ana came in during the year.
    EXPECT_EQ(form.text(QStringLiteral("txtCTotalInicio")), QStringLiteral("1"));
    EXPECT_EQ(form.text(QStringLiteral("txtCTotalFim")), QStringLiteral("2"));
    EXPECT_EQ(form.text(UsrDados::kCheck),
              QStringLiteral("Comungantes: 1 + 1 − 0 = 2 (confere)\n"
                             "Não comungantes: 0 + 0 − 0 = 0 (confere)"));
    EXPECT_FALSE(form.at(UsrDados::kWarning).visible);
    EXPECT_TRUE(prompt.all().empty());
    // Loading leaves the data store closed.
    EXPECT_FALSE(store.isOpen());
    // Opening, choosing years and closing with nothing typed write nothing.
    chooseYear(*sheet, QStringLiteral("2024"));
    sheet->Form_Unload();
    // Leaving 2025 and closing on 2024 with nothing typed keeps no row.
    EXPECT_EQ(keptRows(), 0);
}

// Carla and Dora are added, so three women came in by transfer in 2025: Ana, Carla and Dora.
TEST_F(StatisticsSheetTest, EachCountedFigureNamesTheMinutesBehindIt) {
    {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(
            QStringLiteral("INSERT INTO TBMembros (Codigo, Membro, Sexo, Professo) VALUES "
                           "(3, 'CARLA', 'F', 'SIM'), (4, 'DORA', 'F', 'SIM');"));
        connection.execute(QStringLiteral(
            "INSERT INTO TBMovimentos (CodigoMembro, Tipo, Forma, Data, Comungante, Ata) VALUES "
            "(3, 'ADMISSÃO', 'TRANSFERÊNCIA', '11/04/2025', 'SIM', '12'), "
            "(4, 'ADMISSÃO', 'TRANSFERÊNCIA', '12/05/2025', 'SIM', ' 7 '), "
            "(4, 'FALECIMENTO', '', '20/08/2025', 'SIM', '')"));
    }
    const std::unique_ptr<UsrDados> sheet = open();
    const Form& form = sheet->form();
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfF")), QStringLiteral("3"));
    // Minutes are trimmed and listed in movement order, so '12' and ' 7 ' give "12, 7". Ana's
    // admission has no minutes and adds nothing to the list.
    EXPECT_EQ(sheet->minutesHint(QStringLiteral("txtCATransfF")),
              QStringLiteral("Atas do Conselho nº 12, 7"));
    // Dora's death was counted but names no minutes, which gives the fixed sentence instead of a
    // list.
    EXPECT_EQ(sheet->minutesHint(QStringLiteral("txtCEFalecF")),
              QStringLiteral("Nenhuma ata informada nas movimentações contadas."));
    // A figure of zero, with no counted movements behind it, has no hint, and neither has a typed
    // figure such as txtCEJurisM.
    EXPECT_EQ(sheet->minutesHint(QStringLiteral("txtCATransfM")), QString());
    EXPECT_EQ(sheet->minutesHint(QStringLiteral("txtCEJurisM")), QString());
}

// The history is completed when the database is opened, never by the sheet: a member
// without an admission row gains none when a year is opened.
TEST_F(StatisticsSheetTest, OpeningAYearWritesNoHistory) {
    // Counts every movement row; the fixture inserted two.
    const auto historyRows = [this] {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        RecordSet rs;
        rs.open(&connection, QStringLiteral("SELECT count(*) FROM TBMovimentos"),
                CursorUse::Lookup);
        return rs.text(0).toInt();
    };
    {
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        // Carlos is an active member with no admission movement at all.
        connection.execute(QStringLiteral(
            "INSERT INTO TBMembros (Codigo, Membro, Sexo, Professo, Ativo, dataCadastro) "
            "VALUES (3, 'CARLOS', 'M', 'SIM', 'SIM', '01/01/2010')"));
    }
    const std::unique_ptr<UsrDados> sheet = open();
    chooseYear(*sheet, QStringLiteral("2024"));
    sheet->Form_Unload();
    EXPECT_EQ(historyRows(), 2);
    EXPECT_TRUE(prompt.all().empty());
}

TEST_F(StatisticsSheetTest, CountsAfreshOnEveryOpeningAndKeepsCorrectionsMarked) {
    {
        const std::unique_ptr<UsrDados> sheet = open();
        EXPECT_EQ(sheet->form().text(QStringLiteral("txtCEFalecF")), QStringLiteral("0"));
        // Typing over a counted figure records a correction that keeps the counted value, 0 here.
        sheet->form().setText(QStringLiteral("txtCATransfM"), QStringLiteral("4"));
        EXPECT_EQ(sheet->corrections(),
                  (SheetFigures{{QStringLiteral("txtCATransfM"), QStringLiteral("0")}}));
        sheet->figureEdited();
        // After the edit the communicants read 1 + (4 + 1) − 0 = 6 against an end total of 2, so
        // the warning shows.
        EXPECT_TRUE(sheet->form().at(UsrDados::kWarning).visible);  // 1 + 5 − 0 is not 2
        sheet->cmdGravar_Click();
        EXPECT_EQ(prompt.takeOldest().text,
                  QStringLiteral("Estatística do ano de 2025 gravada com sucesso"));
    }
    // Only the correction is kept: counted figures are counted again.
    EXPECT_EQ(keptRows(), 1);
    addDeathOfAna();
    const std::unique_ptr<UsrDados> sheet = open();
    Form& form = sheet->form();
    // Ana's death is now counted: one elimination, and the end total falls from 2 to 1.
    EXPECT_EQ(form.text(QStringLiteral("txtCEFalecF")), QStringLiteral("1"));
    EXPECT_EQ(form.text(QStringLiteral("txtCTotalFim")), QStringLiteral("1"));
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfM")), QStringLiteral("4"));
    EXPECT_EQ(sheet->corrections().count(QStringLiteral("txtCATransfM")), 1U);

    // Recalcular asks before discarding: No keeps the correction, Yes discards it.
    prompt.queueAnswer(MessageAnswer::No);
    sheet->cmdRecalcular_Click();
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfM")), QStringLiteral("4"));
    prompt.queueAnswer(MessageAnswer::Yes);
    sheet->cmdRecalcular_Click();
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfM")), QStringLiteral("0"));
    EXPECT_TRUE(sheet->corrections().empty());
    EXPECT_EQ(prompt.all().size(), 3U);
    EXPECT_TRUE(prompt.faults().empty());
}

// Two typed figures: txtCATransfM over a counted value, which becomes a correction, and txtUPHM,
// which is a typed figure.
TEST_F(StatisticsSheetTest, ExportsOneLinePerFigureNamedAfterTheChurchAndYear) {
    const std::unique_ptr<UsrDados> sheet = open();
    sheet->form().setText(QStringLiteral("txtCATransfM"), QStringLiteral("4"));
    sheet->form().setText(QStringLiteral("txtUPHM"), QStringLiteral("25"));
    const QString path = folder.path() + QStringLiteral("/saida");
    prompt.queueFile(path);
    sheet->cmdExportar_Click();
    ASSERT_EQ(prompt.fileDialogs().size(), 1U);
    // The save dialog is offered a file named after the church and the year shown.
    EXPECT_TRUE(prompt.fileDialogs().front().startFolder.endsWith(
        QStringLiteral("/Estatística IGREJA PRESBITERIANA CENTRAL 2025.csv")));
    QFile file(path + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with a UTF-8 byte order mark and its lines end in CRLF.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("Ano;Bloco;Linha;Coluna;Valor;Origem"));
    // The last column tells the origin: CORRIGIDO for a correction, CALCULADO for a counted figure
    // and DIGITADO for a typed one.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2025;Comungantes - ADMISSÃO;Transferência:;MASC;4;CORRIGIDO")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2025;Comungantes - ADMISSÃO;Transferência:;FEM;1;CALCULADO")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("2025;Sociedades Internas:;UPH Nº Membros:;;25;DIGITADO")));
    // The header, one line per figure, and the closing line break.
    EXPECT_EQ(lines.size(), StatisticsSheet::fields().size() + 2);
}

TEST_F(StatisticsSheetTest, FiguresTypedAreKeptForTheirYearAndShownWhenReopened) {
    {
        const std::unique_ptr<UsrDados> sheet = open();
        Form& form = sheet->form();
        form.setText(QStringLiteral("txtCEJurisM"), QStringLiteral("3"));
        // Typed over Ana's counted 1, which makes it a correction for 2025.
        form.setText(QStringLiteral("txtCATransfF"), QStringLiteral("2"));  // over a computed one
        form.setText(QStringLiteral("txtUPHM"), QStringLiteral("25"));
        form.setText(StatisticsSheet::kComments, QStringLiteral("Linha um\nLinha dois"));

        // Changing the year keeps 2025's entries first. 2024 then shows Bruno's transfer, blank
        // typed fields and no carried-over correction.
        chooseYear(*sheet, QStringLiteral("2024"));  // the year shown is kept on the way
        EXPECT_EQ(form.text(QStringLiteral("txtCEJurisM")), QString());
        EXPECT_EQ(form.text(QStringLiteral("txtCATransfM")), QStringLiteral("1"));
        EXPECT_EQ(form.text(QStringLiteral("txtCATransfF")), QStringLiteral("0"));
        form.setText(QStringLiteral("txtSAFM"), QStringLiteral("40"));
        sheet->Form_Unload();
    }
    // Closing the sheet keeps the year it was on, 2024, as well as 2025, kept earlier on the way.
    EXPECT_EQ(kept(QStringLiteral("2025"), QStringLiteral("txtCATransfF")), QStringLiteral("2"));
    EXPECT_EQ(kept(QStringLiteral("2024"), QStringLiteral("txtSAFM")), QStringLiteral("40"));

    const std::unique_ptr<UsrDados> sheet = open();
    const Form& form = sheet->form();
    EXPECT_EQ(form.text(QStringLiteral("txtCEJurisM")), QStringLiteral("3"));
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfF")), QStringLiteral("2"));
    EXPECT_EQ(form.text(QStringLiteral("txtUPHM")), QStringLiteral("25"));
    // txtSAFM was typed only for 2024.
    EXPECT_EQ(form.text(QStringLiteral("txtSAFM")), QString());
    EXPECT_EQ(form.text(StatisticsSheet::kComments), QStringLiteral("Linha um\nLinha dois"));

    chooseYear(*sheet, QStringLiteral("2024"));
    EXPECT_EQ(form.text(QStringLiteral("txtSAFM")), QStringLiteral("40"));
    EXPECT_EQ(form.text(QStringLiteral("txtUPHM")), QString());

    // Recalcular, its corrections discarded, puts back what the movements give and leaves
    // the typed figures.
    chooseYear(*sheet, QStringLiteral("2025"));
    prompt.queueAnswer(MessageAnswer::Yes);
    // Answering Yes drops the correction, so Ana's counted 1 returns, while the typed txtCEJurisM
    // stays. The question is the only message asked.
    sheet->cmdRecalcular_Click();
    EXPECT_EQ(form.text(QStringLiteral("txtCATransfF")), QStringLiteral("1"));
    EXPECT_EQ(form.text(QStringLiteral("txtCEJurisM")), QStringLiteral("3"));
    EXPECT_EQ(prompt.all().size(), 1U);
}

TEST_F(StatisticsSheetTest, KeepingAYearAgainReplacesItsFigures) {
    // The year is kept twice, with 0 and then 1 typed; the second pass must replace the first
    // rather than add to it.
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<UsrDados> sheet = open();
        sheet->form().setText(QStringLiteral("txtOM"), QString::number(i));
        sheet->Form_Unload();
    }
    SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
    RecordSet rs;
    rs.open(&connection,
            QStringLiteral("SELECT count(*), count(DISTINCT Campo) FROM TBEstatistica"),
            CursorUse::Lookup);
    EXPECT_EQ(rs.text(0).toLongLong(), 1);
    EXPECT_EQ(rs.text(1).toLongLong(), 1);
    EXPECT_EQ(kept(QStringLiteral("2025"), QStringLiteral("txtOM")), QStringLiteral("1"));
}

TEST_F(StatisticsSheetTest, PrintingKeepsTheFiguresAndShowsTheSheetAsStaged) {
    const std::unique_ptr<UsrDados> sheet = open();
    sheet->form().setText(QStringLiteral("txtSAFM"), QStringLiteral("40"));
    // Printing keeps the typed figure before the report is shown.
    sheet->Imprimilista_Click();
    EXPECT_EQ(kept(QStringLiteral("2025"), QStringLiteral("txtSAFM")), QStringLiteral("40"));
    ASSERT_EQ(viewer.shown, QStringList{QStringLiteral("DREstatistica")});
    QStringList lines;
    for (const StagingRow& row : viewer.lastRows) {
        lines << row.join(u'|');
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Estatísticas para o Presbitério - Ano: 2025||")));
    // Rows are checked as their cells joined by '|': the caption, then the men's and the women's
    // figures, here 0 and 1 for the 2025 transfers.
    EXPECT_TRUE(lines.contains(QStringLiteral("Transferência:|0|1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SAF|40|______")));
    // The print date comes from the fixed clock of 1 March 2026.
    EXPECT_TRUE(lines.contains(QStringLiteral("Impresso em 01/03/2026||")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Secretário do Conselho||")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Pastor||")));
    EXPECT_TRUE(prompt.all().empty());
}

}  // namespace
}  // namespace velorina
