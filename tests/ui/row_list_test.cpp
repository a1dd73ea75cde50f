// The register and preview lists: rows reloaded under a header that keeps its layout, and
// the one chosen row, set by the program without a word to the screen or moved by the user.
#include "ui/row_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace velorina {
namespace {

class RowListTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "velorina-test";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

    static std::vector<QStringList> rowsOf(int count) {
        std::vector<QStringList> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back({QString::number(i + 1), QStringLiteral("NOME %1").arg(i + 1)});
        }
        return rows;
    }

  private:
    static QApplication* application_;
};

QApplication* RowListTest::application_ = nullptr;

TEST_F(RowListTest, ReloadedRowsKeepCaptionsHiddenColumnsAndWidths) {
    RowList list(3, nullptr);
    list.setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("MEMBRO")});
    list.setColumnHidden(0, true);
    list.header()->resizeSection(1, 321);
    list.show();

    list.rows().setRows(rowsOf(50));
    list.rows().setRows(std::vector<QStringList>{
        {QStringLiteral("7"), QStringLiteral("ÁUREA"), QStringLiteral("x")},
        {QStringLiteral("8")}});

    EXPECT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->columnCount(), 3);
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_EQ(list.header()->sectionSize(1), 321);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), u"MEMBRO");
    EXPECT_EQ(list.model()->headerData(2, Qt::Horizontal).toString(), u"3");
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), u"ÁUREA");
    // A row shorter than the list shows empty cells.
    EXPECT_EQ(list.model()->index(1, 2).data().toString(), u"");
}

// A grid whose columns are its captions (one per day) loses the days of the last class
// when a class with fewer days is shown.
TEST_F(RowListTest, ColumnsThatFollowCaptionsShrinkWithThem) {
    RowList list(1, nullptr);
    list.rows().setColumnsFollowCaptions(true);
    list.setHeaderLabels({QStringLiteral("ALUNO"), QStringLiteral("02/03"), QStringLiteral("09/03"),
                          QStringLiteral("16/03")});
    list.rows().setRows(std::vector<QStringList>{
        {QStringLiteral("ANA"), QStringLiteral("P"), QString(), QStringLiteral("P")}});
    EXPECT_EQ(list.model()->columnCount(), 4);

    list.setHeaderLabels({QStringLiteral("ALUNO"), QStringLiteral("05/01")});
    list.rows().setRows(std::vector<QStringList>{{QStringLiteral("BIA"), QStringLiteral("P")}});
    EXPECT_EQ(list.model()->columnCount(), 2);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), u"05/01");
    EXPECT_EQ(list.header()->count(), 2);

    list.setHeaderLabels({QStringLiteral("ALUNO")});
    EXPECT_EQ(list.model()->columnCount(), 1);
}

TEST_F(RowListTest, ChosenRowIsSilentForTheProgramAndHeardFromTheKeyboard) {
    RowList list(2, nullptr);
    list.rows().setRows(rowsOf(30));
    list.show();
    QSignalSpy changes(&list, &RowList::rowSelectionChanged);

    {
        const QSignalBlocker blocker(&list);
        list.chooseRow(20);
    }
    EXPECT_EQ(list.selectedRow(), 20);
    EXPECT_EQ(changes.count(), 0);

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.selectedRow(), 21);
    EXPECT_EQ(changes.count(), 1);

    // Out of range or -1: no row stays chosen.
    for (const int row : {-1, 30}) {
        list.chooseRow(21);
        list.chooseRow(row);
        EXPECT_EQ(list.selectedRow(), -1) << row;
        EXPECT_FALSE(list.selectionModel()->hasSelection()) << row;
    }
}

}  // namespace
}  // namespace velorina
