/*
 * Lays out the sheet that shows the church's recovery code. The church name, the date and the code
 * come first as label and value pairs, followed by five fixed explanation paragraphs. Each
 * paragraph is greedily word-wrapped to a fixed width and set off by a blank row. The rows go
 * straight to the viewer under a designer that names no staging table.
 */
#include "reports/recovery_sheet.h"

#include "data/brazilian_format.h"
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"
#include "reports/report_viewer.h"

#include <QStringList>

namespace velorina {
namespace {

// Characters of the explanation per printed line: the detail font fits this many across
// the page with room to spare.
constexpr int kLineWidth = 100;

// Five paragraphs printed in this order, each after a blank row.
const char16_t* const kExplanation[] = {
    u"O que é: este código abre as cópias de segurança do banco de dados da igreja (e o próprio "
    u"banco, quando ele fica neste computador), em qualquer computador, mesmo sem nenhuma "
    u"senha de usuário.",
    u"Para que serve: num computador novo (depois de um defeito no disco, por exemplo), "
    u"instale o Velorina, clique em \"Restaurar uma cópia\" na tela de entrada, escolha a "
    u"cópia de segurança e digite este código. Ele também refaz as senhas dos usuários "
    u"quando o arquivo de chaves (BDAROLVASTRA.chaves) se perde ou se danifica.",
    u"Onde guardar: fora do computador, em lugar seguro e fechado (um cofre ou o arquivo da "
    u"secretaria), e nunca junto com o pen drive das cópias. Não fotografe esta folha nem "
    u"envie o código por e-mail ou mensagem: quem tiver o código e uma cópia lê todo o rol "
    u"de membros.",
    u"Se a folha se perder ou for vista por quem não deveria: use \"Trocar a chave da "
    u"igreja\" e imprima a nova folha. As cópias feitas antes da troca continuam abrindo "
    u"só com esta folha.",
    u"Se o código se perder: nenhuma cópia tirada deste computador pode ser aberta em outro. "
    u"Enquanto o Velorina ainda abre neste computador, imprima a folha de novo na tela "
    u"\"Cópia de segurança\".",
};

}  // namespace

// Two columns, labels in the narrow one, widths totalling 180, with the date in the footer and no
// page number.
const ReportDesigner& designerFolhaRecuperacao() {
    static const ReportDesigner designer{
        .name = QStringLiteral("DRFolhaRecuperacao"),
        .table = QString(),
        .caption = QStringLiteral("FOLHA DE RECUPERAÇÃO"),
        .headerRules = 2,
        .columns = {{QStringLiteral("Item"), 45}, {QStringLiteral("Texto"), 135}},
        .footerDate = true,
        .footerPageNumber = false,
        .lineHeightMm = 0,
        .fillInLine = QString(),
        .picture = true,
        .writingLineMm = 0,
        .repeatCaptions = false,
        .fileName = QStringLiteral("folha-de-recuperacao")};
    return designer;
}

// Greedy wrapping: a word moves to a new line only when the current line is not empty and adding a
// space and the word would pass width. Runs of spaces collapse, and a word longer than width
// stands alone unbroken. Example at width 10 with "aa bbb cccc dd": "aa bbb" is 6 long, adding "
// cccc" makes 11, so the result is "aa bbb" and "cccc dd". Empty text gives no lines.
QStringList wrappedLines(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

std::vector<StagingRow> recoverySheetRows(const QString& church, const QDate& day,
                                          const RecoveryCode& code) {
    // The code's characters are read from its secret buffer by explicit size and only once, to
    // fill the code row.
    const SecretBytes codeText = code.text();
    std::vector<StagingRow> rows{
        {QStringLiteral("Igreja:"), church},
        {QStringLiteral("Data:"), formatShortDate(day)},
        {QString(), QString()},
        {QStringLiteral("Código de recuperação:"),
         QString::fromLatin1(codeText.chars(), static_cast<qsizetype>(codeText.size()))},
    };
    for (const char16_t* paragraph : kExplanation) {
        rows.push_back({QString()});
        // Each wrapped line becomes a row with a single value.
        for (const QString& line : wrappedLines(QString::fromUtf16(paragraph), kLineWidth)) {
            rows.push_back({line});
        }
    }
    return rows;
}

void showRecoverySheet(ReportViewer& viewer, const QString& church, const QDate& day,
                       const RecoveryCode& code) {
    // The rows are handed to the viewer as they are built, with nothing stored in between.
    viewer.showReport(designerFolhaRecuperacao(), recoverySheetRows(church, day, code));
}

}  // namespace velorina
