// The printed statistics sheet: its rows against a reference text, and the church's names
// read for its header.
#include "statistics/statistics_report.h"

#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// The rows as the reference files hold them: one row a line, cells joined by '|', empty
// cells at the end left out.
QString asText(const std::vector<QStringList>& rows) {
    // Each row is taken by copy, so trimming its empty trailing cells leaves the caller's rows as
    // they are. A row with no cells left becomes an empty line.
    QString text;
    for (QStringList row : rows) {
        while (!row.isEmpty() && row.last().isEmpty()) {
            row.removeLast();
        }
        // Every row, the last included, ends with a newline, so the reference file must end with
        // one too.
        text += row.join(u'|') + u'\n';
    }
    return text;
}

// A missing reference gives a text naming the file rather than throwing, so the comparison fails
// and shows which file it looked for.
QString reference(const char* name) {
    QFile file(QStringLiteral(VELORINA_FIXTURES_DIR "/statistics/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(missing reference ") + file.fileName() + u')';
    }
    return QString::fromUtf8(file.readAll());
}

TEST(StatisticsReport, PrintsEveryCaptionWithItsFiguresAndLinesForTheBlankOnes) {
    // The figures mix a zero, a count padded with spaces, an empty value, a free text and a
    // multi-line comment ending in blank lines, so the reference fixes how each of them is
    // printed.
    const SheetFigures figures{
        {QStringLiteral("txtCAProfFeM"), QStringLiteral("1")},
        {QStringLiteral("txtCAProfFeF"), QStringLiteral("0")},
        {QStringLiteral("txtCATransfF"), QStringLiteral("2")},
        {QStringLiteral("txtCEFalecF"), QStringLiteral(" 1 ")},
        {QStringLiteral("txtNEExclM"), QStringLiteral("1")},
        {QStringLiteral("txtespecificar"), QStringLiteral("MAIORIDADE SEM PROFISSÃO")},
        {QStringLiteral("txtOrdenacao"), QStringLiteral("1")},
        {QStringLiteral("txtUPHM"), QStringLiteral("25")},
        {QStringLiteral("txtUPHD"), QStringLiteral("")},
        {QStringLiteral("txtCriancas"), QStringLiteral("40")},
        {QStringLiteral("txtcomentarios"),
         QStringLiteral("Ano de crescimento.\nA congregação do bairro novo recebeu muitas "
                        "famílias vindas de outras cidades, e a escola dominical dobrou de "
                        "tamanho.\n\n")},
    };
    // The names come in the same order that `churchNames` returns them, the church's own name
    // last.
    const QStringList church{QStringLiteral("IGREJA PRESBITERIANA DO BRASIL"),
                             QStringLiteral("SÍNODO CENTRAL"), QStringLiteral("PRESBITÉRIO SUL"),
                             QStringLiteral("IGREJA PRESBITERIANA CENTRAL")};
    EXPECT_EQ(
        asText(statisticsReportRows(church, QStringLiteral("2024"), figures, QDate(2025, 2, 10)))
            .toStdString(),
        reference("statistics_2024.txt").toStdString());
}

// With no church rows, the four names come back empty. With two rows, those of the row inserted
// last are read.
TEST(StatisticsReport, ReadsTheChurchsNamesFromItsLastRecord) {
    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    EXPECT_EQ(churchNames(store), QStringList({QString(), QString(), QString(), QString()}));
    {
        // The connection is opened in its own block so that it closes before `churchNames` reads.
        SqliteConnection connection(folder.databasePath(), DataStore::defaultPassword());
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja, Presbiterio, Sinodo, Nacional) VALUES "
            "('ANTIGA', 'P1', 'S1', 'N1'), ('IGREJA CENTRAL', 'PRESBITÉRIO SUL', 'SÍNODO "
            "CENTRAL', 'IGREJA PRESBITERIANA DO BRASIL')"));
    }
    EXPECT_EQ(churchNames(store),
              QStringList({QStringLiteral("IGREJA PRESBITERIANA DO BRASIL"),
                           QStringLiteral("SÍNODO CENTRAL"), QStringLiteral("PRESBITÉRIO SUL"),
                           QStringLiteral("IGREJA CENTRAL")}));
    // `churchNames` leaves the store closed after reading.
    EXPECT_FALSE(store.isOpen());
}

}  // namespace
}  // namespace velorina
