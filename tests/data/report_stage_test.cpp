// The rows a station stages for its printouts: replaced whole, read back in the order they
// were staged, by column name without regard to case, empty where nothing was staged.
#include "data/report_stage.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Turns nested lists of UTF-8 literals into rows of QStrings, one QStringList per inner list and
// in the same order, so each case below can write its rows as plain text.
std::vector<QStringList> rowsOf(std::initializer_list<std::initializer_list<const char*>> rows) {
    std::vector<QStringList> result;
    for (const auto& row : rows) {
        QStringList cells;
        for (const char* cell : row) {
            cells << QString::fromUtf8(cell);
        }
        result.push_back(cells);
    }
    return result;
}

// The second staged row has only two of the three cells. The first case shows that reading it back
// fills the missing Dia1 cell with an empty text. The other cases show that columns are picked by
// name in any order and letter case, that a column never staged reads as an empty cell in every
// row, and that a table never staged reads as no rows.
TEST(ReportStage, ReadsTheStagedRowsByColumnInTheOrderTheyWereStaged) {
    ReportStage stage;
    stage.replace(QStringLiteral("TBRelNiver"),
                  {QStringLiteral("Membro"), QStringLiteral("CIDADE"), QStringLiteral("Dia1")},
                  rowsOf({{"ZULMIRA", "RECIFE", "9"}, {"ANA", "OLINDA"}, {"BIA", "", "1"}}));
    struct Case {
        const char* name;
        const char* table;
        QStringList columns;
        std::vector<QStringList> rows;
    };
    const Case cases[]{
        {"as staged",
         "TBRelNiver",
         {QStringLiteral("Membro"), QStringLiteral("CIDADE"), QStringLiteral("Dia1")},
         rowsOf({{"ZULMIRA", "RECIFE", "9"}, {"ANA", "OLINDA", ""}, {"BIA", "", "1"}})},
        {"other order and case",
         "tbrelniver",
         {QStringLiteral("DIA1"), QStringLiteral("membro")},
         rowsOf({{"9", "ZULMIRA"}, {"", "ANA"}, {"1", "BIA"}})},
        {"a column not staged",
         "TBRelNiver",
         {QStringLiteral("Membro"), QStringLiteral("Mes1")},
         rowsOf({{"ZULMIRA", ""}, {"ANA", ""}, {"BIA", ""}})},
        {"a table not staged", "TBRelLista", {QStringLiteral("Membro")}, {}},
    };
    for (const Case& kase : cases) {
        EXPECT_EQ(stage.rows(QString::fromLatin1(kase.table), kase.columns), kase.rows)
            << kase.name;
    }
    // QString's == treats a null string and an empty one as equal, so the comparisons above cannot
    // tell them apart; this loop checks that the empty cells are empty but not null.
    for (const QStringList& row : stage.rows(QStringLiteral("TBRelNiver"),
                                             {QStringLiteral("CIDADE"), QStringLiteral("Mes1")})) {
        for (const QString& cell : row) {
            EXPECT_FALSE(cell.isNull()) << "a cell is an empty text, never null";
        }
    }
}

// Restaging under TBRELNIVER replaces the TBRelNiver rows because table names ignore letter case,
// and TBRelDados keeps its row. Staging with no rows leaves the table empty, and clear() drops
// every table.
TEST(ReportStage, StagingAgainReplacesOnlyThatTableAndClearingForgetsAll) {
    ReportStage stage;
    const QStringList member{QStringLiteral("Membro")};
    stage.replace(QStringLiteral("TBRelNiver"), member, rowsOf({{"ANA"}, {"BIA"}}));
    stage.replace(QStringLiteral("TBRelDados"), member, rowsOf({{"CARLOS"}}));
    stage.replace(QStringLiteral("TBRELNIVER"), member, rowsOf({{"DANIEL"}}));
    EXPECT_EQ(stage.rows(QStringLiteral("TBRelNiver"), member), rowsOf({{"DANIEL"}}));
    EXPECT_EQ(stage.rows(QStringLiteral("TBRelDados"), member), rowsOf({{"CARLOS"}}));
    stage.replace(QStringLiteral("TBRelNiver"), member, {});
    EXPECT_EQ(stage.rows(QStringLiteral("TBRelNiver"), member), rowsOf({}));
    stage.clear();
    EXPECT_EQ(stage.rows(QStringLiteral("TBRelDados"), member), rowsOf({}));
}

}  // namespace
}  // namespace velorina
