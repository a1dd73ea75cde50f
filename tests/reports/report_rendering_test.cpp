// Reports rendered to PDF and read back with pdftotext: captions, rows in order, the page
// footer, long texts cut short in the one font, the captions on every page, room to write
// on the sheets filled in by hand, and a 10,000-member report across many pages.
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"
#include "reports/church_list_rows.h"
#include "reports/recovery_sheet.h"
#include "reports/report_designer.h"
#include "reports/report_engine.h"
#include "reports/report_rows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace velorina {
namespace {

const ChurchHeader kChurch{
    QStringLiteral("IGREJA PRESBITERIANA DO BRASIL"), QStringLiteral("SÍNODO PERNAMBUCO"),
    QStringLiteral("PRESBITÉRIO DO RECIFE"), QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA")};

// A birthday preview-list row: code, name, mobile, month number, congregation, day, month.
QStringList birthdayItem(const QString& name, const QString& day, const QString& month) {
    return {QStringLiteral("1"),
            name,
            QStringLiteral("(81)98888-7777"),
            QStringLiteral("3"),
            QStringLiteral("SEDE"),
            day,
            month};
}

// A word as pdftotext -bbox places it: its box in points from the page's top-left corner.
struct PlacedWord {
    QString text;
    double left = 0;
    double top = 0;
    double bottom = 0;
};

constexpr double kPointsPerMm = 72 / 25.4;

class PdfText : public ::testing::Test {
  protected:
    // Writes the report as a PDF in the test's folder and returns its path.
    QString writePdf(const ReportDesigner& designer, std::vector<StagingRow> rows) {
        const QString pdf = folder.filePath(QStringLiteral("relatorio.pdf"));
        ReportEngine engine(designer, std::move(rows), QDate(2026, 12, 13));
        QString reason;
        EXPECT_TRUE(engine.writePdf(pdf, &reason)) << reason.toStdString();
        return pdf;
    }

    // What pdftotext prints for the PDF with the given options.
    static QString pdftotext(const QString& pdf, QStringList options) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty()) {
            ADD_FAILURE() << "pdftotext is missing (package poppler-utils)";
            return {};
        }
        options << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdf << QStringLiteral("-");
        QProcess process;
        process.start(tool, options);
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Renders and reads the PDF back; the text of each page in turn.
    QStringList render(const ReportDesigner& designer, std::vector<StagingRow> rows) {
        QStringList pages =
            pdftotext(writePdf(designer, std::move(rows)), {QStringLiteral("-layout")})
                .split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
    }

    // The text of one page (counted from 1), read on its own.
    static QString pageText(const QString& pdf, int page) {
        return pdftotext(pdf, {QStringLiteral("-layout"), QStringLiteral("-f"),
                               QString::number(page), QStringLiteral("-l"), QString::number(page)});
    }

    // The words of the first page with their boxes.
    static std::vector<PlacedWord> words(const QString& pdf) {
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        std::vector<PlacedWord> placed;
        const QString html =
            pdftotext(pdf, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                            QStringLiteral("-l"), QStringLiteral("1")});
        for (auto match = word.globalMatch(html); match.hasNext();) {
            const auto found = match.next();
            placed.push_back({found.captured(4), found.captured(1).toDouble(),
                              found.captured(2).toDouble(), found.captured(3).toDouble()});
        }
        return placed;
    }

    static const PlacedWord* find(const std::vector<PlacedWord>& placed, const QString& text) {
        for (const PlacedWord& word : placed) {
            if (word.text == text) {
                return &word;
            }
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return nullptr;
    }

    QTemporaryDir folder;
};

TEST_F(PdfText, ASmallReportHoldsCaptionsRowsInOrderAndTheFooter) {
    const std::vector<QStringList> items{
        birthdayItem(QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("2"), QStringLiteral("MARÇO")),
        birthdayItem(QStringLiteral("ANA MARIA D'ÁVILA"), QStringLiteral("15"),
                     QStringLiteral("MARÇO")),
        birthdayItem(QStringLiteral("BEATRIZ SOUZA"), QStringLiteral("30"),
                     QStringLiteral("MARÇO"))};
    const QStringList pages =
        render(designerDRNiver(), birthdayReportRows(kChurch, QStringLiteral("MARÇO"), items));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages.first();
    qsizetype at = 0;
    // Report header, church header, title, captions, rows, then the footer.
    for (const char* expected :
         {"ANIVERSARIANTES DO MÊS", "IGREJA PRESBITERIANA DO BRASIL", "SÍNODO PERNAMBUCO",
          "PRESBITÉRIO DO RECIFE", "IGREJA PRESBITERIANA DE VILA NOVA",
          "ANIVERSARIANTES DO MÊS DE MARÇO", "NOME", "CELULAR", "CONGREGA", "DIA", "MÊS",
          "JOSÉ D'ÁVILA", "ANA MARIA D'ÁVILA", "BEATRIZ SOUZA", "13/12/2026", "Pág. 1"}) {
        const qsizetype found = page.indexOf(QString::fromUtf8(expected), at);
        ASSERT_GE(found, 0) << "missing or out of order: " << expected << "\n"
                            << page.toStdString();
        at = found + 1;
    }
    // A row's columns stay side by side on one line.
    EXPECT_TRUE(page.contains(QRegularExpression(
        QStringLiteral("ANA MARIA D'ÁVILA +\\(81\\)98888-7777 +SEDE +15 +MARÇO"))))
        << page.toStdString();
}

// A text wider than its column keeps the detail font and ends in "…"; the caption of a
// narrow column keeps it too.
TEST_F(PdfText, LongTextsKeepTheDetailFontAndEndInAnEllipsis) {
    const QStringList transferred{
        QStringLiteral("7"),
        QStringLiteral("MARIA APARECIDA DOS SANTOS NASCIMENTO DE OLIVEIRA CAVALCANTI"),
        QStringLiteral("12/05/2024"), QStringLiteral("31"),
        QStringLiteral("IGREJA PRESBITERIANA INDEPENDENTE DE CAMPINA GRANDE DO SUL")};
    const QString pdf = writePdf(
        designerDRMembros(), inactiveReportRows(kChurch, InactiveList::Transferred, {transferred}));
    const std::vector<PlacedWord> placed = words(pdf);
    const PlacedWord* name = find(placed, QStringLiteral("MARIA"));
    const PlacedWord* caption = find(placed, QStringLiteral("NOME"));
    ASSERT_TRUE(name != nullptr && caption != nullptr);
    const double height = name->bottom - name->top;
    int cut = 0;
    for (const PlacedWord& word : placed) {
        // Every word of the caption line and of the member's line has the one size.
        if (std::abs(word.top - name->top) < 1 || std::abs(word.top - caption->top) < 1) {
            EXPECT_NEAR(word.bottom - word.top, height, 0.01) << word.text.toStdString();
            cut += word.text.endsWith(u'…') ? 1 : 0;
        }
    }
    EXPECT_EQ(cut, 2) << "the name and the destination are cut short";
    EXPECT_TRUE(find(placed, QStringLiteral("DESTINO")) != nullptr);
}

// A member list of three pages: each page opens with the column captions and the rule
// under them, before its first member.
TEST_F(PdfText, EveryPageOfAListOpensWithTheColumnCaptions) {
    std::vector<QStringList> items;
    for (int i = 1; i <= 180; ++i) {
        items.push_back({QString::number(i), QStringLiteral("MEMBRO %1").arg(i, 3, 10, QChar(u'0')),
                         QStringLiteral("RECIFE"), QStringLiteral("SEDE"),
                         QStringLiteral("(81)98888-7777"), QStringLiteral("SIM")});
    }
    const QString pdf =
        writePdf(designerDRMembros(),
                 memberListReportRows(kChurch, QString(), QStringLiteral("180"), items));
    static const QRegularExpression captions(
        QStringLiteral("NOME DO MEMBRO +ONDE MORA +CONGREGA +CELULAR +PROFESSO\\?\n *_{10,}"));
    int last = 0;
    for (int page = 1; page <= 3; ++page) {
        const QString text = pageText(pdf, page);
        const auto found = captions.match(text);
        ASSERT_TRUE(found.hasMatch()) << "page " << page << "\n" << text.toStdString();
        const qsizetype firstMember = text.indexOf(QStringLiteral("MEMBRO "), found.capturedEnd());
        ASSERT_GT(firstMember, found.capturedStart()) << "page " << page;
        // The members go on where the page before left off.
        const int number = text.mid(firstMember + 7, 3).toInt();
        EXPECT_EQ(number, last + 1) << "page " << page;
        static const QRegularExpression member(QStringLiteral("MEMBRO (\\d{3})"));
        for (auto match = member.globalMatch(text); match.hasNext();) {
            last = match.next().captured(1).toInt();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Pág. %1").arg(page))) << "page " << page;
    }
    EXPECT_EQ(last, 180);
    EXPECT_EQ(render(designerDRMembros(),
                     memberListReportRows(kChurch, QString(), QStringLiteral("180"), items))
                  .size(),
              3);
}

// Sheets filled in by hand leave at least 8 mm between their lines, measured on the page:
// consecutive lines' words stand that far apart.
TEST_F(PdfText, LinesToFillInByHandAreAtLeastEightMillimetresApart) {
    const std::vector<QStringList> members{{QStringLiteral("1"), QStringLiteral("ANA")},
                                           {QStringLiteral("2"), QStringLiteral("BRUNO")},
                                           {QStringLiteral("3"), QStringLiteral("CARLA")}};
    struct Sheet {
        const char* name;
        const ReportDesigner& designer;
        std::vector<StagingRow> rows;
        QStringList lines;  // the first word of consecutive lines
    };
    const Sheet sheets[]{
        {"tithes",
         designerDRDizimos(),
         tithesReportRows(kChurch, QStringLiteral("SEDE"), members),
         {QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLA")}},
        {"blank record sheet",
         designerDRDados(),
         blankRecordSheetRows(kChurch),
         {QStringLiteral("NATURALIDADE:"), QStringLiteral("NACIONALIDADE:"), QStringLiteral("DATA"),
          QStringLiteral("PROFISSÃO:")}},
        {"attendance",
         designerDRLista(),
         attendanceReportRows(kChurch, {}, members),
         {QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLA")}},
    };
    for (const Sheet& sheet : sheets) {
        const std::vector<PlacedWord> placed = words(writePdf(sheet.designer, sheet.rows));
        for (qsizetype i = 1; i < sheet.lines.size(); ++i) {
            const PlacedWord* above = find(placed, sheet.lines.at(i - 1));
            const PlacedWord* below = find(placed, sheet.lines.at(i));
            ASSERT_TRUE(above != nullptr && below != nullptr) << sheet.name;
            EXPECT_GE(below->top - above->top, 8 * kPointsPerMm)
                << sheet.name << ": " << sheet.lines.at(i).toStdString();
        }
    }
}

TEST_F(PdfText, TenThousandMembersRunAcrossNumberedPages) {
    std::vector<QStringList> items;
    for (int i = 1; i <= 10000; ++i) {
        items.push_back(birthdayItem(QStringLiteral("MEMBRO NÚMERO %1").arg(i, 5, 10, QChar(u'0')),
                                     QString::number(i % 28 + 1), QStringLiteral("MARÇO")));
    }
    const QStringList pages =
        render(designerDRNiver(), birthdayReportRows(kChurch, QString(), items));
    ASSERT_GT(pages.size(), 100);
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages.at(p).contains(QStringLiteral("Pág. %1\n").arg(p + 1)) ||
                    pages.at(p).trimmed().endsWith(QStringLiteral("Pág. %1").arg(p + 1)))
            << "page " << p + 1;
        static const QRegularExpression member(QStringLiteral("MEMBRO NÚMERO (\\d{5})"));
        for (auto match = member.globalMatch(pages.at(p)); match.hasNext();) {
            const int number = match.next().captured(1).toInt();
            ASSERT_EQ(number, next) << "page " << p + 1;
            ++next;
        }
    }
    EXPECT_EQ(next, 10001);
    EXPECT_FALSE(pages.last().contains(QStringLiteral("Pág. %1").arg(pages.size() + 1)));
}

TEST_F(PdfText, AnUnwritableFolderGivesAReasonAndNoFile) {
    const QString pdf = folder.filePath(QStringLiteral("nao/existe/relatorio.pdf"));
    ReportEngine engine(designerDRLista(), {{QStringLiteral("ANA")}}, QDate(2026, 12, 13));
    QString reason;
    EXPECT_FALSE(engine.writePdf(pdf, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

// The recovery sheet fits one page whole: the church, the day and the code as typed, and
// every line of the explanation, none cut short.
TEST_F(PdfText, RecoverySheetHoldsTheChurchTheDayAndTheCodeUncut) {
    const RecoveryCode code = RecoveryCode::generate();
    const SecretBytes shown = code.text();
    const QString codeText =
        QString::fromLatin1(shown.chars(), static_cast<qsizetype>(shown.size()));
    const QString church = QStringLiteral("IGREJA PRESBITERIANA DE SÃO JOÃO DA BOA VISTA");
    const std::vector<StagingRow> rows = recoverySheetRows(church, QDate(2026, 12, 13), code);
    const QStringList pages = render(designerFolhaRecuperacao(), rows);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages.first();
    for (const QString& expected :
         {QStringLiteral("FOLHA DE RECUPERAÇÃO"), church, QStringLiteral("13/12/2026"), codeText}) {
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString();
    }
    EXPECT_FALSE(page.contains(u'…')) << page.toStdString();
    EXPECT_TRUE(page.simplified().contains(QStringLiteral("na tela \"Cópia de segurança\".")))
        << page.toStdString();
}

}  // namespace
}  // namespace velorina
