// Reports rendered to PDF and read back as text with pdftotext: captions, rows in order,
// the page footer, long texts kept whole, and a 10,000-member report across many pages.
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

class PdfText : public ::testing::Test {
  protected:
    // Renders and reads the PDF back; the text of each page in turn.
    QStringList render(const ReportDesigner& designer, std::vector<StagingRow> rows) {
        const QString pdf = folder.filePath(QStringLiteral("relatorio.pdf"));
        ReportEngine engine(designer, std::move(rows), QDate(2026, 12, 13));
        QString reason;
        EXPECT_TRUE(engine.writePdf(pdf, &reason)) << reason.toStdString();
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty()) {
            ADD_FAILURE() << "pdftotext is missing (package poppler-utils)";
            return {};
        }
        QProcess process;
        process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"),
                             QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(60000));
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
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

TEST_F(PdfText, LongTextsAreNarrowedNotCut) {
    const QString longName =
        QStringLiteral("MARIA APARECIDA DOS SANTOS NASCIMENTO DE OLIVEIRA CAVALCANTI ALBUQUERQUE");
    std::vector<StagingRow> rows{{longName, QStringLiteral("(81)98888-7777"),
                                  QStringLiteral("CONGREGAÇÃO PRESBITERIANA DO JARDIM SÃO PAULO"),
                                  QStringLiteral("15"), QStringLiteral("SETEMBRO")}};
    const QStringList pages = render(designerDRNiver(), rows);
    ASSERT_EQ(pages.size(), 1);
    QString flat = pages.first();
    flat.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(flat.contains(longName)) << pages.first().toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("CONGREGAÇÃO PRESBITERIANA DO JARDIM SÃO PAULO")));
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

}  // namespace
}  // namespace velorina
