// The report console's behaviour beyond the staged rows: opening, the month numbers, the
// totals and the quorum, the empty-list messages, sorting, printing twice, a failed print,
// printing while another station holds the writer lock, and the spreadsheet export.
#include "report_console_fixture.h"

#include "data/export_folder.h"
#include "data/sqlite_connection.h"
#include "reports/report_counts.h"
#include "reports/staging_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velorina::testing {
namespace {

// Totals are padded to two digits and grouped by thousands with dots: 7 gives "07" and 1234567
// gives "1.234.567". formatCount groups the same way but does not pad, so 0 stays "0".
TEST(ReportCounts, MemberTotalsAndCounts) {
    const std::pair<double, const char*> totals[]{
        {0, "00"}, {1, "01"}, {7, "07"}, {10, "10"}, {1234, "1.234"}, {1234567, "1.234.567"}};
    for (const auto& [total, shown] : totals) {
        EXPECT_EQ(formatMemberTotal(total), QString::fromUtf8(shown)) << total;
    }
    EXPECT_EQ(formatCount(1234), QStringLiteral("1.234"));
    EXPECT_EQ(formatCount(0), QStringLiteral("0"));
}

TEST(ReportCounts, QuorumIsAThirdOfTheSedeRounded) {
    const std::pair<const char*, const char*> quorums[]{
        {"10", "3"}, {"11", "4"}, {"12", "4"}, {"0", "0"}, {"", "0"}, {"7", "2"}, {"1.500", "500"}};
    // A third rounded to the nearest whole: 10 gives 3.33, so 3; 11 gives 3.67, so 4; 7 gives
    // 2.33, so 2. The text "1.500" counts as 1500, giving 500, and an empty count gives 0.
    for (const auto& [sede, quorum] : quorums) {
        EXPECT_EQ(quorumOf(QString::fromUtf8(sede), QStringLiteral("3")), QString::fromUtf8(quorum))
            << sede;
    }
}

TEST_F(ReportConsoleTest, OpeningFillsTheCombosAndRefreshesMonthNumbers) {
    openConsole();
    const Form& form = console->form();
    // The date field shows the day from the context's fixed clock, not the machine's.
    EXPECT_EQ(form.text(QStringLiteral("Caption")), QStringLiteral("Relatórios"));
    EXPECT_EQ(form.text(QStringLiteral("DtpAssembleia")), QStringLiteral("13/12/2026"));
    EXPECT_EQ(form.text(QStringLiteral("CBIGREJA")),
              QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA"));
    EXPECT_EQ(form.text(QStringLiteral("CBIPB")), QStringLiteral("IGREJA PRESBITERIANA DO BRASIL"));
    // The congregations come in this order from the fixture register.
    EXPECT_EQ(form.at(QStringLiteral("Combo1")).items,
              (QStringList{QStringLiteral("VILA NOVA"), QStringLiteral("JARDIM D'ÁGUA")}));
    EXPECT_EQ(form.at(QStringLiteral("CBMes")).items.size(), 12);
    EXPECT_EQ(form.at(QStringLiteral("CBMes")).items.value(2), QStringLiteral("MARÇO"));
    // DANIEL ROCHA, who is listed among the transferred members in a later test, is left out of
    // this combo, though his month number is still refreshed below.
    EXPECT_FALSE(
        form.at(QStringLiteral("CBMembro3")).items.contains(QStringLiteral("DANIEL ROCHA")));
    // Both lists stay empty and hidden until one of the loaders fills them.
    for (const QString& list :
         {UsrRelAniversarioSede::kLstAniversario, UsrRelAniversarioSede::kLstMembros}) {
        EXPECT_TRUE(form.at(list).rows.empty()) << list.toStdString();
        EXPECT_FALSE(form.at(list).visible) << list.toStdString();
    }
    // "MARÇO" becomes 3, inactive members too; a month name that is none keeps its number.
    EXPECT_EQ(
        tableText(QStringLiteral(
            "(SELECT Membro, NumeroMes FROM TBMembros WHERE Membro IN ('ANA MARIA D''ÁVILA', "
            "'DANIEL ROCHA', 'GABRIELA MOTA', 'CARLOS LIMA') ORDER BY Membro)")),
        QStringLiteral("ANA MARIA D'ÁVILA|3\nCARLOS LIMA|12\nDANIEL ROCHA|4\nGABRIELA MOTA|9\n"));
}

// The month numbers are already right after the first opening, so the second writes
// nothing: the database file keeps every byte and its time.
TEST_F(ReportConsoleTest, OpeningAgainWritesNothing) {
    // The first opening does the writing; what follows checks that a second opening leaves the
    // file alone.
    openConsole();
    store.releaseFile();
    const QString path = store.databasePath();
    // Takes the whole file and its modification time, so a write that restored the same bytes
    // would still show up as a newer time.
    const auto snapshot = [&path] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return std::make_pair(file.readAll(), QFileInfo(path).lastModified());
    };
    const auto before = snapshot();

    openConsole();
    store.releaseFile();
    const auto after = snapshot();
    // Compared with EXPECT_TRUE so that a failure does not print both copies of the database file.
    EXPECT_TRUE(before.first == after.first);
    EXPECT_EQ(before.second, after.second);
    // No March member is left without a month number, so the unchanged file cannot come from an
    // opening that skipped the refresh.
    EXPECT_EQ(tableText(QStringLiteral("(SELECT count(*) FROM TBMembros WHERE NumeroMes IS NULL "
                                       "AND Mes1 LIKE 'MAR%')")),
              QStringLiteral("0\n"));
}

TEST_F(ReportConsoleTest, ListsShowPhonesMaskedAndCountTheirMembers) {
    openConsole();
    // Loads the whole year's birthdays into the birthday list.
    console->cmdniversede_Click();
    const ControlState& birthdays = console->form().at(UsrRelAniversarioSede::kLstAniversario);
    ASSERT_FALSE(birthdays.rows.empty());
    EXPECT_TRUE(birthdays.visible);
    // January first; the order is month number, day, congregation, name.
    EXPECT_EQ(birthdays.rows.front().value(1), QStringLiteral("JOSÉ D'ÁVILA"));
    EXPECT_EQ(birthdays.rows.front().value(2), QStringLiteral("(81)97777-6666"));
    // Column 3 holds the month number, here 1 for January.
    EXPECT_EQ(birthdays.rows.front().value(3), QStringLiteral("1"));
    EXPECT_EQ(birthdays.headers.value(6), QStringLiteral("MÊS NIVER"));

    // Loads the member list and resets its filters to SEDE, every member and every professing
    // state, hiding the birthday list.
    console->relcr_Click();
    const Form& form = console->form();
    EXPECT_EQ(form.text(QStringLiteral("CBCongregacao")), QStringLiteral("SEDE"));
    EXPECT_TRUE(form.at(QStringLiteral("OptTodos")).checked);
    EXPECT_TRUE(form.at(QStringLiteral("OptTodosProfessos")).checked);
    EXPECT_FALSE(form.at(UsrRelAniversarioSede::kLstAniversario).visible);
    // ANA, JOSÉ, CARLOS, GABRIELA and HELENA ("Sede" is the same place to the query).
    EXPECT_EQ(form.at(UsrRelAniversarioSede::kLstMembros).rows.size(), 5u);
    // The count is shown in two digits, as formatMemberTotal pads it: 5 becomes "05".
    EXPECT_EQ(form.text(QStringLiteral("qUANTOS")), QStringLiteral("05"));

    // The option is checked first, as a click on it would do, and its handler then reads the form.
    console->form()[QStringLiteral("OptMulheres")].checked = true;
    console->memberFilterClicked(QStringLiteral("OptMulheres"));
    // Women together with OptNão leave GABRIELA MOTA alone; the export test shows her PROFESSO as
    // NÃO.
    console->memberFilterClicked(QStringLiteral("OptNão"));
    EXPECT_FALSE(console->form().at(QStringLiteral("OptTodos")).checked);
    ASSERT_EQ(console->form().at(UsrRelAniversarioSede::kLstMembros).rows.size(), 1u);
    EXPECT_EQ(console->form().at(UsrRelAniversarioSede::kLstMembros).rows.front().value(1),
              QStringLiteral("GABRIELA MOTA"));
    EXPECT_EQ(console->form().text(QStringLiteral("qUANTOS")), QStringLiteral("01"));

    // Changing the congregation runs the same filter handler; VILA NOVA still gives one member.
    choose(QStringLiteral("CBCongregacao"), QStringLiteral("VILA NOVA"));
    console->memberFilterClicked(QStringLiteral("CBCongregacao"));
    EXPECT_EQ(console->form().text(QStringLiteral("qUANTOS")), QStringLiteral("01"));
    // NINGUÉM is not an entry, so choose selects no index, no member matches, and the count shows
    // as "00".
    choose(QStringLiteral("CBCongregacao"), QStringLiteral("NINGUÉM"));
    console->memberFilterClicked(QStringLiteral("CBCongregacao"));
    EXPECT_EQ(console->form().text(QStringLiteral("qUANTOS")), QStringLiteral("00"));
}

TEST_F(ReportConsoleTest, AttendanceCountsEveryProfessingMemberAndTheSedeQuorum) {
    // Starts from no members, so every count below comes only from the twelve rows inserted here.
    runSql(QStringLiteral("DELETE FROM TBMembros"));
    QString inserts;
    // Members 0 to 6 congregate at SEDE and 7 to 11 at VILA NOVA: twelve professing members in
    // all, seven of them at the sede.
    for (int i = 0; i < 12; ++i) {
        inserts += QStringLiteral(
                       "INSERT INTO TBMembros (Membro, Professo, Ativo, OndeCongrega, "
                       "contagem) VALUES ('MEMBRO %1', 'SIM', 'SIM', '%2', '1');")
                       .arg(i)
                       .arg(i < 7 ? QStringLiteral("SEDE") : QStringLiteral("VILA NOVA"));
    }
    // All twelve inserts go in one call to execute.
    runSql(inserts);
    openConsole();
    // Loads the attendance view.
    console->ChameleonBtn10_Click();
    const Form& form = console->form();
    EXPECT_EQ(form.text(QStringLiteral("Text1")), QStringLiteral("12"));
    EXPECT_EQ(form.text(QStringLiteral("Text4")), QStringLiteral("7"));
    // Seven at the sede give a third of 2.33, rounded to 2, as in the quorumOf cases.
    EXPECT_EQ(form.text(QStringLiteral("quorum")), QStringLiteral("2"));
    EXPECT_TRUE(form.at(QStringLiteral("Frame2")).visible);
    EXPECT_FALSE(form.at(UsrRelAniversarioSede::kLstMembros).visible);
}

TEST_F(ReportConsoleTest, EmptyListsAndMissingMinutesPrintNothing) {
    // Each staging table gets one earlier row, so the checks below can tell that no failed print
    // touched it.
    for (const char* table : {"TBRelNiver", "TBRelLista", "TBRelDados"}) {
        replaceStagingRows(store, QString::fromLatin1(table), {QStringLiteral("Membro")},
                           {{QStringLiteral("anterior")}});
    }
    openConsole();
    struct Case {
        std::function<void()> steps;
        const char* message;
    };
    UsrRelAniversarioSede& c = *console;
    // Every case prints with nothing loaded, except the last, which loads the attendance list but
    // types no minutes number. The wedding print shares the birthday message.
    const Case cases[]{
        {[&c] { c.ImprimirAniversarios_Click(); },
         "Não há relatório na lista. Clique no ícone Aniversários."},
        {[&c] { c.ImprimeCasamentos_Click(); },
         "Não há relatório na lista. Clique no ícone Aniversários."},
        {[&c] { c.Imprimilista_Click(); },
         "Não há relatório na lista. Clique no ícone Lista de Presença."},
        {[&c] { c.ImprimirFicha_Click(); },
         "Não há relatório na lista. Defina o membro ou se deseja ficha em branco."},
        {[&c] {
             c.ChameleonBtn10_Click();
             c.Imprimilista_Click();
         },
         "Você precisa informar o número da ata."},
    };
    for (const Case& kase : cases) {
        kase.steps();
        // Each case shows exactly one message; taking it empties the queue for the next case.
        ASSERT_EQ(prompt.pending().size(), 1u) << kase.message;
        const ShownMessage shown = prompt.takeOldest();
        EXPECT_EQ(shown.text, QString::fromUtf8(kase.message));
        EXPECT_EQ(shown.title, QStringLiteral("KESTRAMUND VADUDIRA"));
        EXPECT_EQ(shown.icon, MessageIcon::Information);
    }
    // No report reached the viewer.
    EXPECT_TRUE(viewer.shown.isEmpty());
    const std::pair<const char*, const char*> untouched[]{{"TBRelNiver", "anterior||||\n"},
                                                          {"TBRelLista", "anterior|\n"},
                                                          {"TBRelDados", "anterior|\n"}};
    // Each table still holds only its earlier row, with its remaining cells empty.
    for (const auto& [table, rows] : untouched) {
        EXPECT_EQ(stagedText(QString::fromLatin1(table)), QString::fromUtf8(rows)) << table;
    }
    // With no minutes number the cursor goes to the field.
    EXPECT_EQ(console->form().takeFocusRequest(), QStringLiteral("txtata"));
}

TEST_F(ReportConsoleTest, SortingTheBirthdayListFlipsOnTheSameColumn) {
    openConsole();
    console->cmdniversede_Click();
    // Reads the name column afresh from the form each time it is called.
    const auto names = [this] {
        QStringList shown;
        for (const QStringList& row :
             console->form().at(UsrRelAniversarioSede::kLstAniversario).rows) {
            shown << row.value(1);
        }
        return shown;
    };
    // The first click on the name column sorts it ascending.
    console->LstAniversario_ColumnClick(1);
    QStringList ascending = names();
    EXPECT_EQ(ascending.first(), QStringLiteral("ANA MARIA D'ÁVILA"));
    EXPECT_EQ(ascending.last(), QStringLiteral("JOSÉ D'ÁVILA"));
    // A second click on the same column gives the same rows in reverse.
    console->LstAniversario_ColumnClick(1);
    QStringList descending = names();
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    // Column 5 holds the day.
    console->LstAniversario_ColumnClick(5);
    EXPECT_EQ(names().first(), QStringLiteral("HELENA RAMOS"));  // day "1"
}

TEST_F(ReportConsoleTest, PrintingTwiceReplacesTheRowsAndClearsTheFilters) {
    openConsole();
    console->cmdniversede_Click();
    // Stages the whole year's birthdays first, as the baseline the second print must replace.
    console->ImprimirAniversarios_Click();
    const QString first = stagedText(QStringLiteral("TBRelNiver"));
    // July at JARDIM D'ÁGUA narrows the list to one member, FÁBIO NUNES.
    choose(QStringLiteral("CBMes"), QStringLiteral("JULHO"));
    console->CBMes_Click();
    choose(QStringLiteral("CBCongregacao2"), QStringLiteral("JARDIM D'ÁGUA"));
    console->CBCongregacao2_Click();
    ASSERT_EQ(console->form().at(UsrRelAniversarioSede::kLstAniversario).rows.size(), 1u);
    console->ImprimirAniversarios_Click();
    const QString second = stagedText(QStringLiteral("TBRelNiver"));
    EXPECT_NE(first, second);
    // stagedText ends every line in "\n", so twelve of them mean twelve staged lines, with the one
    // member's row last.
    EXPECT_EQ(second.count(u'\n'), 11 + 1);
    EXPECT_TRUE(second.contains(QStringLiteral("ANIVERSARIANTES DO MÊS DE JULHO|")));
    EXPECT_TRUE(
        second.endsWith(QStringLiteral("FÁBIO NUNES|(81)95555-4444|JARDIM D'ÁGUA|7|JULHO\n")));
    // Printing empties both filter combos.
    EXPECT_EQ(console->form().text(QStringLiteral("CBMes")), QString());
    EXPECT_EQ(console->form().text(QStringLiteral("CBCongregacao2")), QString());
}

// A print that fails part-way (its list cannot be read) leaves the station's previous report
// whole and goes to the error report.
TEST_F(ReportConsoleTest, AFailedPrintKeepsThePreviousReport) {
    openConsole();
    console->cmdniversede_Click();
    console->ImprimirAniversarios_Click();
    const QString previous = stagedText(QStringLiteral("TBRelNiver"));
    // The wedding list loads while TBMembros exists; renaming the table afterwards makes the print
    // fail while reading.
    console->Casamentos_Click();
    runSql(QStringLiteral("ALTER TABLE TBMembros RENAME TO TBMembrosFora"));
    console->ImprimeCasamentos_Click();
    // The failed wedding print leaves the earlier birthday rows in TBRelNiver as they were.
    EXPECT_EQ(stagedText(QStringLiteral("TBRelNiver")), previous);
    EXPECT_EQ(viewer.shown, QStringList{QStringLiteral("DRNiver")});
    ASSERT_EQ(prompt.pending().size(), 1u);
    const ShownMessage shown = prompt.takeOldest();
    // This message comes from the error report, with its own title, and it names the form, the
    // handler and the missing table.
    EXPECT_EQ(shown.title, QStringLiteral("KESTRAMUND VADUDIRA!"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("Formulário UsrRelAniversarioSede")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("ImprimeCasamentos_Click")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("TBMembros")));
    // The console goes on: the list loads again and the next print stages its rows.
    runSql(QStringLiteral("ALTER TABLE TBMembrosFora RENAME TO TBMembros"));
    // With the table's name restored, reloading and printing work again and show no message.
    console->Casamentos_Click();
    console->ImprimeCasamentos_Click();
    EXPECT_TRUE(prompt.pending().empty());
    EXPECT_EQ(viewer.shown.size(), 2);
    // The wedding print also stages into TBRelNiver, now with the wedding list's members.
    EXPECT_TRUE(stagedText(QStringLiteral("TBRelNiver")).contains(QStringLiteral("CARLOS LIMA")));
}

// Printing writes nothing to the database: while another station holds the file's writer
// lock, every printout of the console is shown at once, with no message.
TEST_F(ReportConsoleTest, PrintingWaitsForNoOtherStation) {
    openConsole();
    SqliteConnection other(folder.databasePath(), DataStore::defaultPassword());
    // BEGIN IMMEDIATE makes the other connection hold SQLite's reserved lock until the ROLLBACK
    // below, so any write by a print would be blocked.
    other.execute(QStringLiteral("BEGIN IMMEDIATE"));
    UsrRelAniversarioSede& c = *console;
    c.cmdniversede_Click();
    c.ImprimirAniversarios_Click();
    c.Casamentos_Click();
    c.ImprimeCasamentos_Click();
    c.relcr_Click();
    c.ImprimirMembros_Click();
    c.ChameleonBtn10_Click();
    // A minutes number lets the attendance print pass its check.
    c.form().setText(QStringLiteral("txtata"), QStringLiteral("45"));
    c.Imprimilista_Click();
    // Choosing the blank record sheet gives the record print something to stage.
    c.form()[QStringLiteral("OptFichaEm")].checked = true;
    c.ImprimirFicha_Click();
    other.execute(QStringLiteral("ROLLBACK"));
    // The streamed text is evaluated only when the expectation fails, so front() is never read
    // from an empty queue.
    EXPECT_TRUE(prompt.pending().empty())
        << "unexpected message: " << prompt.pending().front().text.toStdString();
    // The viewer shows one report per print, in the order they were asked for.
    EXPECT_EQ(viewer.shown, (QStringList{QStringLiteral("DRNiver"), QStringLiteral("DRCasamentos"),
                                         QStringLiteral("DRMembros"), QStringLiteral("DRLista"),
                                         QStringLiteral("DRDados")}));
}

// The lines of an exported spreadsheet, after its byte-order mark.
QStringList csvLines(const QString& path) {
    QFile file(path);
    // A missing file gives an empty list, whose value() calls then return empty strings, so the
    // checks fail instead of crashing.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << path.toStdString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three mark bytes are dropped before decoding, and the lines are split on CRLF.
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
}

TEST_F(ReportConsoleTest, ExportsTheShownListForBrazilianSpreadsheets) {
    openConsole();
    console->Casamentos_Click();
    // The chosen name has no extension; both the message and the file show ".csv" added.
    const QString path = folder.filePath(QStringLiteral("casamentos"));
    prompt.queueFile(path);
    console->cmdExportarCsv_Click();
    ASSERT_EQ(prompt.pending().size(), 1u);
    EXPECT_EQ(prompt.takeOldest().text,
              QStringLiteral("Lista exportada para ") + path + QStringLiteral(".csv"));
    const QStringList lines = csvLines(path + QStringLiteral(".csv"));
    // Fields are separated by semicolons.
    EXPECT_EQ(lines.value(0), QStringLiteral("NOME DO MEMBRO;CÔNJUGE;CELULAR;ONDE CONGREGA;"
                                             "DIA DO CASAMENTO;MÊS DO CASAMENTO"));
    EXPECT_EQ(lines.value(1),
              QStringLiteral("JOSÉ D'ÁVILA;ANA MARIA D'ÁVILA;(81)97777-6666;SEDE;10;JUNHO"));
    // A text holding the separator is quoted.
    runSql(QStringLiteral(
        "UPDATE TBMembros SET CIDADE = 'RECIFE; PE' WHERE Membro = 'GABRIELA MOTA'"));
    console->relcr_Click();
    // A name that already ends in ".csv" is used as given, as the read below shows.
    prompt.queueFile(folder.filePath(QStringLiteral("membros.csv")));
    console->cmdExportarCsv_Click();
    // Discards the export's confirmation message.
    prompt.takeOldest();
    const QStringList members = csvLines(folder.filePath(QStringLiteral("membros.csv")));
    EXPECT_EQ(members.value(0),
              QStringLiteral("NOME DO MEMBRO;ONDE MORA;ONDE CONGREGA;CELULAR;PROFESSO"));
    // The field holding the separator is quoted, and the empty mobile leaves two separators
    // together.
    EXPECT_TRUE(members.contains(QStringLiteral("GABRIELA MOTA;\"RECIFE; PE\";SEDE;;NÃO")))
        << members.join(u'\n').toStdString();
}

// Each list's header line names what its columns hold, whichever loader filled it.
TEST_F(ReportConsoleTest, ExportedHeadersNameTheirColumns) {
    struct Case {
        const char* what;
        std::function<void()> choose;
        const char* header;
        const char* row;  // a whole line of the file
        const char* offered;
    };
    // One console serves every case, and each loader replaces the list the case before left.
    openConsole();
    // The March list drops the month-number column and adds TELEFONE; transferred members come
    // with an empty date, minutes and destination.
    const std::vector<Case> cases{
        {"birthdays of the year", [this] { console->cmdniversede_Click(); },
         "NOME DO MEMBRO;CELULAR;ONDE CONGREGA;DIA;MÊS;Nº DO MÊS",
         "JOSÉ D'ÁVILA;(81)97777-6666;SEDE;2;JANEIRO;1", "aniversariantes-2026-12-13.csv"},
        {"birthdays of March",
         [this] {
             console->cmdniversede_Click();
             choose(QStringLiteral("CBMes"), QStringLiteral("MARÇO"));
             console->CBMes_Click();
         },
         "NOME DO MEMBRO;CELULAR;TELEFONE;ONDE CONGREGA;DIA;MÊS",
         "ANA MARIA D'ÁVILA;(81)98888-7777;(08)13222-3333;SEDE;15;MARÇO",
         "aniversariantes-2026-12-13.csv"},
        {"transferred members",
         [this] {
             console->ChameleonBtn12_Click();
             console->inactiveOptionClicked(QStringLiteral("Option3"));
         },
         "NOME DO MEMBRO;DATA DA TRANSFERÊNCIA;ATA DA TRANSFERÊNCIA;DESTINO", "DANIEL ROCHA;;;",
         "membros-transferidos-2026-12-13.csv"},
    };
    for (const Case& c : cases) {
        c.choose();
        // Every case writes to the same path, which is read back before the next case overwrites
        // it.
        const QString path = folder.filePath(QStringLiteral("lista.csv"));
        prompt.queueFile(path);
        console->cmdExportarCsv_Click();
        prompt.takeOldest();
        // The name offered in the latest save dialog.
        EXPECT_EQ(prompt.fileDialogs().back().suggestedName, QString::fromUtf8(c.offered));
        const QStringList lines = csvLines(path);
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.header)) << c.what;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.row))) << c.what << ":\n"
                                                              << lines.join(u'\n').toStdString();
    }
}

// "Salvar PDF" and "Exportar CSV" start in the documents folder with the report's name and
// the day's date, and then in the folder last saved to, which velorina.ini keeps.
TEST_F(ReportConsoleTest, ExportStartsInTheDocumentsFolderAndThenWhereTheLastFileWent) {
    openConsole();
    console->cmdniversede_Click();
    const QString chosen = folder.filePath(QStringLiteral("planilhas"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The file goes into a subfolder, which the next export should start from.
    prompt.queueFile(chosen + QStringLiteral("/aniversarios.csv"));
    console->cmdExportarCsv_Click();
    prompt.takeOldest();
    ASSERT_EQ(prompt.fileDialogs().size(), 1u);
    // Nothing is remembered yet, so the first dialog opens in the documents folder.
    EXPECT_EQ(prompt.fileDialogs().back().startFolder, documentsFolder());
    EXPECT_EQ(prompt.fileDialogs().back().suggestedName,
              QStringLiteral("aniversariantes-2026-12-13.csv"));

    // Loads another list, whose suggested name begins with dizimistas.
    console->ChameleonBtn1_Click();
    prompt.queueFile(QString());  // cancelled: nothing is written or remembered
    console->cmdExportarCsv_Click();
    ASSERT_EQ(prompt.fileDialogs().size(), 2u);
    // The second dialog starts where the first file went, even though this one is cancelled.
    EXPECT_EQ(prompt.fileDialogs().back().startFolder, chosen);
    EXPECT_EQ(prompt.fileDialogs().back().suggestedName,
              QStringLiteral("dizimistas-2026-12-13.csv"));
    EXPECT_TRUE(prompt.pending().empty());
    // exportFolder gives the remembered folder while it exists and the second argument otherwise.
    EXPECT_EQ(exportFolder(folder.path(), QStringLiteral("/documentos")), chosen);

    // A remembered folder that is gone gives way to the documents folder again.
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(exportFolder(folder.path(), QStringLiteral("/documentos")),
              QStringLiteral("/documentos"));
}

}  // namespace
}  // namespace velorina::testing
