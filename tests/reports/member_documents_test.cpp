// Letters and certificates: the fields filled as plain text, the dates each document takes
// from the member (or the reason it is refused), the church's own wording, the printed lines.
#include "report_console_fixture.h"

#include "data/history_lines.h"
#include "reports/member_documents.h"

#include "data/sqlite_connection.h"

namespace velorina::testing {
namespace {

// The code of the fixture's JOSÉ D'ÁVILA.
qint64 joseCode(const QString& database) {
    // Reads the member's code straight from the fixture's database file through its own
    // connection; 0 comes back when no row has that name.
    SqliteConnection connection(database, DataStore::defaultPassword());
    Statement select = connection.prepare(
        QStringLiteral("SELECT Codigo FROM TBMembros WHERE Membro = 'JOSÉ D''ÁVILA'"));
    select.bind({});
    return select.step() ? select.value(0).toLongLong() : 0;
}

struct FillCase {
    const char* name;
    const char16_t* text;
    const char16_t* expected;
};

// "igreja" holds the text "{membro}" to show a filled value is never scanned again, and "ata" is
// empty to show a field can be replaced by nothing.
const std::map<QString, QString> kValues{{QStringLiteral("membro"), QStringLiteral("ANA D'ÁVILA")},
                                         {QStringLiteral("data"), QStringLiteral("05/06/1991")},
                                         {QStringLiteral("igreja"), QStringLiteral("{membro}")},
                                         {QStringLiteral("ata"), QString()}};

// The rows pin the field rules: a field is a name between braces matched exactly, case included;
// unknown names, names with a blank, empty braces and a brace left open stay as written, and in
// "{{membro}}" only the inner pair is a field.
const FillCase kFillCases[] = {
    {"known_fields", u"Ao {membro}, em {data}.", u"Ao ANA D'ÁVILA, em 05/06/1991."},
    {"repeated_field", u"{membro} e {membro}", u"ANA D'ÁVILA e ANA D'ÁVILA"},
    {"unknown_field_stays", u"Para {igreja_destin}.", u"Para {igreja_destin}."},
    {"value_is_not_read_again", u"Na {igreja}.", u"Na {membro}."},
    {"empty_value", u"ata nº {ata}.", u"ata nº ."},
    {"brace_left_open", u"{membro e {data}", u"{membro e 05/06/1991"},
    {"empty_braces", u"{} {membro}", u"{} ANA D'ÁVILA"},
    {"doubled_braces", u"{{membro}}", u"{ANA D'ÁVILA}"},
    {"name_with_blank", u"{nome membro}", u"{nome membro}"},
    {"letter_case_matters", u"{Membro}", u"{Membro}"},
    {"no_fields", u"Saudações fraternas.", u"Saudações fraternas."},
};

class FillFields : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillFields, ReplacesKnownFieldsAsPlainText) {
    EXPECT_EQ(fillFields(QString::fromUtf16(GetParam().text), kValues),
              QString::fromUtf16(GetParam().expected));
}

// Each instance is named after its row, as in
// Documents/FillFields.ReplacesKnownFieldsAsPlainText/doubled_braces, so row names must stay
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, FillFields, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// unknownFields lists each unknown field once, braces kept, in first-seen order; the default
// wording of the three kinds checked uses known fields only, and dateInWords drops the day's
// leading zero and names the month, leaving an impossible date such as 31/02/2020 or an empty one
// as it was.
TEST(DocumentText, UnknownFieldsAreNamedOnceAndDatesAreWritten) {
    EXPECT_EQ(unknownFields(QStringLiteral("{membro} {x} {data} {x} {igreja_destin}")),
              QStringList({QStringLiteral("{x}"), QStringLiteral("{igreja_destin}")}));
    EXPECT_TRUE(unknownFields(documentInfo(DocumentKind::TransferLetter).defaultText).isEmpty());
    EXPECT_TRUE(
        unknownFields(documentInfo(DocumentKind::BaptismCertificate).defaultText).isEmpty());
    EXPECT_TRUE(
        unknownFields(documentInfo(DocumentKind::ProfessionCertificate).defaultText).isEmpty());
    EXPECT_EQ(dateInWords(QStringLiteral("05/06/1991")), QStringLiteral("5 de junho de 1991"));
    EXPECT_EQ(dateInWords(QStringLiteral("01/03/2026")), QStringLiteral("1 de março de 2026"));
    EXPECT_EQ(dateInWords(QStringLiteral("31/02/2020")), QStringLiteral("31/02/2020"));
    EXPECT_EQ(dateInWords(QString()), QString());
}

// With the limit of 18 passed here the body breaks between words only, and the blank line in the
// text becomes an empty row.
TEST(DocumentRows, WrapsBetweenWordsAndEndsWithTheSignatures) {
    const QString text = QStringLiteral("um dois três quatro cinco\n\nseis");
    const std::vector<StagingRow> rows = documentRows(
        {QStringLiteral("IPB"), QString(), QString(), QStringLiteral("IGREJA")}, text, 18);
    // Seven heading rows come before the body and six signature rows after it; if documentRows
    // changes either block, these offsets must change with it.
    std::vector<StagingRow> body(rows.begin() + 7, rows.end() - 6);
    EXPECT_EQ(body, (std::vector<StagingRow>{{QStringLiteral("um dois")},
                                             {QStringLiteral("três")},
                                             {QStringLiteral("quatro")},
                                             {QStringLiteral("cinco")},
                                             {QString()},
                                             {QStringLiteral("seis")}}));
    EXPECT_EQ(rows.at(1), StagingRow{QStringLiteral("IPB")});
    // The last row pairs the two signatures, one per column.
    EXPECT_EQ(rows.back(),
              (StagingRow{QStringLiteral("Secretário do Conselho"), QStringLiteral("Pastor")}));
}

// Which date each document takes from the member, or why it is refused.
struct DatesCase {
    // Also the suffix of the test's name.
    const char* name;
    const char* columns;  // set on a member of the register fixture
    DocumentKind kind;
    const char16_t* date;     // empty: refused
    const char16_t* minute;   // the act's minute
    const char16_t* refusal;  // the start of the message
};

// The rows show the rules: a baptism date comes from admission when its form includes baptism, a
// profession date from DataProfesso with its minute or else from an admission by profession, and a
// transfer from the transfer columns when Transferido is SIM.
const DatesCase kDatesCases[] = {
    {"baptism_at_admission",
     "FormaAdmissao = 'BATISMO', DataAdmissao = '05/06/1991', "
     "AtaArrolamento = '9'",
     DocumentKind::BaptismCertificate, u"05/06/1991", u"9", u""},
    {"baptism_with_profession_at_admission",
     "FormaAdmissao = 'PROFISSÃO DE FÉ E BATISMO', DataAdmissao = '02/02/2002', "
     "AtaArrolamento = '4'",
     DocumentKind::BaptismCertificate, u"02/02/2002", u"4", u""},
    {"no_baptism_when_admitted_by_transfer",
     "FormaAdmissao = 'TRANSFERÊNCIA', DataAdmissao = '02/02/2002', DataProfesso = '03/03/2003'",
     DocumentKind::BaptismCertificate, u"", u"", u"Não há data de batismo registrada para"},
    {"no_baptism_without_a_date", "FormaAdmissao = 'BATISMO', DataAdmissao = ''",
     DocumentKind::BaptismCertificate, u"", u"", u"Não há data de batismo registrada para"},
    {"profession_recorded_as_a_movement",
     "FormaAdmissao = 'BATISMO', DataAdmissao = '05/06/1991', DataProfesso = '10/10/2008', "
     "AtaProfesso = '22'",
     DocumentKind::ProfessionCertificate, u"10/10/2008", u"22", u""},
    {"profession_at_admission",
     "FormaAdmissao = 'PROFISSÃO DE FÉ', DataAdmissao = '01/04/2015', AtaArrolamento = '3', "
     "DataProfesso = ''",
     DocumentKind::ProfessionCertificate, u"01/04/2015", u"3", u""},
    {"no_profession", "FormaAdmissao = 'BATISMO', DataAdmissao = '05/06/1991', DataProfesso = ''",
     DocumentKind::ProfessionCertificate, u"", u"",
     u"Não há data de profissão de fé registrada para"},
    {"transferred",
     "Transferido = 'SIM', DataTransferecia = '05/07/2026', "
     "AtaTransferencia = '31', Destino = 'IPB DE OLINDA'",
     DocumentKind::TransferLetter, u"05/07/2026", u"31", u""},
    {"not_transferred", "Transferido = 'NÃO', DataTransferecia = ''", DocumentKind::TransferLetter,
     u"", u"", u"Não há transferência registrada para"},
};

class DocumentDates : public ReportConsoleTest, public ::testing::WithParamInterface<DatesCase> {};

TEST_P(DocumentDates, TakeTheActFromTheMember) {
    const DatesCase& kase = GetParam();
    // The case's assignments are pasted into one UPDATE limited to JOSÉ D'ÁVILA; the doubled quote
    // escapes the apostrophe in SQL.
    runSql(QStringLiteral("UPDATE TBMembros SET ") + QString::fromUtf8(kase.columns) +
           QStringLiteral(" WHERE Membro = 'JOSÉ D''ÁVILA'"));
    const qint64 code = joseCode(folder.databasePath());
    // A fixed today makes "hoje" predictable: 13 December 2026 reads "13 de dezembro de 2026".
    const DocumentValues values = documentValues(store, kase.kind, code, QDate(2026, 12, 13));
    const QString date = QString::fromUtf16(kase.date);
    // An empty expected date marks a refusal row: only the message's start is compared, and the
    // message must name the member.
    if (date.isEmpty()) {
        EXPECT_TRUE(values.refusal.startsWith(QString::fromUtf16(kase.refusal)))
            << values.refusal.toStdString();
        EXPECT_TRUE(values.refusal.contains(QStringLiteral("JOSÉ D'ÁVILA")));
        return;
    }
    EXPECT_EQ(values.refusal, QString());
    EXPECT_EQ(values.values.at(QStringLiteral("data")), date);
    EXPECT_EQ(values.values.at(QStringLiteral("ata")), QString::fromUtf16(kase.minute));
    EXPECT_EQ(values.values.at(QStringLiteral("irmao")), QStringLiteral("o irmão"));
    EXPECT_EQ(values.values.at(QStringLiteral("igreja")),
              QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA"));
    EXPECT_EQ(values.values.at(QStringLiteral("hoje")), QStringLiteral("13 de dezembro de 2026"));
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentDates, ::testing::ValuesIn(kDatesCases),
                         [](const auto& info) { return std::string(info.param.name); });

using DocumentPrinting = ReportConsoleTest;

// Saved wording is filled and printed through DRCartaTransferencia with the unknown field left as
// written, TBRelCarta holds the very rows the viewer got, blank wording falls back to the default,
// and a refused document prints nothing.
TEST_F(DocumentPrinting, KeptWordingIsPrintedAndABlankOneFallsBackToTheDefault) {
    runSql(
        QStringLiteral("UPDATE TBMembros SET Transferido = 'SIM', DataTransferecia = "
                       "'05/07/2026', Destino = 'IPB DE OLINDA' WHERE Membro = 'JOSÉ D''ÁVILA'"));
    const qint64 code = joseCode(folder.databasePath());
    saveDocumentText(store, DocumentKind::TransferLetter,
                     QStringLiteral("{membro} vai para {igreja_destino}; {desconhecido}."));
    ASSERT_TRUE(printMemberDocument(store, prompt, viewer, DocumentKind::TransferLetter, code,
                                    QDate(2026, 12, 13)));
    EXPECT_EQ(viewer.shown, QStringList{QStringLiteral("DRCartaTransferencia")});
    // Row 7 is the first body row, after the seven heading rows.
    EXPECT_EQ(viewer.lastRows.at(7).value(0),
              QStringLiteral("JOSÉ D'ÁVILA vai para IPB DE OLINDA; {desconhecido}."));
    // The viewer's rows must equal what was staged in TBRelCarta's Texto and Texto2 columns.
    EXPECT_EQ(viewer.lastRows,
              readStagingRows(store, QStringLiteral("TBRelCarta"),
                              {QStringLiteral("Texto"), QStringLiteral("Texto2")}));
    saveDocumentText(store, DocumentKind::TransferLetter, QStringLiteral("  \n"));
    EXPECT_EQ(documentText(store, DocumentKind::TransferLetter),
              documentInfo(DocumentKind::TransferLetter).defaultText);
    // A refused document leaves the table and the viewer alone.
    EXPECT_FALSE(printMemberDocument(store, prompt, viewer, DocumentKind::BaptismCertificate, code,
                                     QDate(2026, 12, 13)));
    // Still only the transfer letter: the refusal went to the prompt as its one pending message
    // instead.
    EXPECT_EQ(viewer.shown.size(), 1);
    ASSERT_EQ(prompt.pending().size(), 1u);
}

// A file from before the history and the letters: the record sheet and the letter bring
// their tables up, the sheet with the movements the roll's dates tell.
TEST_F(DocumentPrinting, AnOlderFileGetsItsTablesFirst) {
    // Dropping the movement, text and letter tables makes the fixture's file look older; the
    // console is opened only after the drop so it meets that file.
    runSql(
        QStringLiteral("DROP TABLE TBMovimentos; DROP TABLE TBTextos; DROP TABLE TBRelCarta; "
                       "UPDATE TBMembros SET Transferido = 'SIM', DataTransferecia = "
                       "'05/07/2026', Destino = 'IPB DE OLINDA' WHERE Membro = 'JOSÉ D''ÁVILA'"));
    openConsole();
    choose(QStringLiteral("CBMembro3"), QStringLiteral("ANA MARIA D'ÁVILA"));
    // Choosing the member and firing the combo's click selects it before the record sheet is
    // printed.
    console->CBMembro3_Click();
    console->ImprimirFicha_Click();
    // The sheet's history holds an admission line built from the roll's own date and minute, so
    // the movements table was rebuilt and filled.
    EXPECT_TRUE(stagedText(QStringLiteral("TBRelDados"))
                    .contains(QStringLiteral("05/03/2010  ADMISSÃO - TRANSFERÊNCIA|ATA Nº 12\n")));
    EXPECT_TRUE(printMemberDocument(store, prompt, viewer, DocumentKind::TransferLetter,
                                    joseCode(folder.databasePath()), QDate(2026, 12, 13)));
    EXPECT_EQ(viewer.shown,
              (QStringList{QStringLiteral("DRDados"), QStringLiteral("DRCartaTransferencia")}));
    // No pending prompt: the older file was brought up with no message left over.
    EXPECT_TRUE(prompt.pending().empty());
}

// Minutes hold each row's position, so the order read back shows the sort: 02/02/2021 (4) first,
// the two 15/05/2020 rows with the later-written 3 ahead of 1, then 10/01/1999 (0), and the
// undated row 2 last.
TEST(MemberHistory, NewestFirstByDateThenByWriting) {
    std::vector<HistoryRow> rows(5);
    const char16_t* dates[] = {u"10/01/1999", u"15/05/2020", u"", u"15/05/2020", u"02/02/2021"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].date = QString::fromUtf16(dates[i]);
        rows[i].minute = QString::number(i);
    }
    sortNewestFirst(rows);
    QStringList order;
    for (const HistoryRow& row : rows) {
        order << row.minute;
    }
    EXPECT_EQ(order, QStringList({QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1"),
                                  QStringLiteral("0"), QStringLiteral("2")}));
}

}  // namespace
}  // namespace velorina::testing
