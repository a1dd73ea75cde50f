// The compact rows behind every list: what goes in comes out cell for cell (accents, other
// scripts, empty and null cells, rows of any length), and copies that share the text
// buffer never see each other's edits.
#include "app/list_rows.h"

#include "app/growing_array.h"

#include <gtest/gtest.h>

#include <optional>

namespace velorina {
namespace {

const QString kEmpty = QStringLiteral("");

std::vector<QStringList> sampleRows() {
    return {
        {QStringLiteral("1"), QStringLiteral("JOSÉ D'ÁVILA"), kEmpty, QString()},
        {QStringLiteral("2"), QStringLiteral("ΑΘΗΝΑ"), QStringLiteral("ÇÃO")},
        {},
        {QString(), QStringLiteral("ZOË 😀"), QStringLiteral("x")},
        {QStringLiteral("3")},
    };
}

TEST(ListRowsTest, GivesBackEveryCellAsPutIn) {
    const std::vector<QStringList> rows = sampleRows();
    const ListRows list(rows);
    ASSERT_EQ(list.size(), rows.size());
    EXPECT_EQ(list.toVector(), rows);
    for (size_t row = 0; row < rows.size(); ++row) {
        ASSERT_EQ(list.cellCount(row), rows[row].size());
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const QString& wanted = rows[row].at(column);
            EXPECT_EQ(list.cell(row, column).isNull(), wanted.isNull()) << row << ',' << column;
            EXPECT_TRUE(list.cellEquals(row, column, wanted));
            EXPECT_FALSE(list.cellEquals(row, column, wanted + u'?'));
            QString into = QStringLiteral("left over");
            list.cellInto(row, column, into);
            EXPECT_EQ(into, wanted);
        }
        // Past a row's last cell: an empty text, as QStringList::value gives.
        EXPECT_EQ(list.cell(row, rows[row].size()), QString());
        EXPECT_TRUE(list.cellEquals(row, rows[row].size(), QString()));
    }
    EXPECT_THROW(static_cast<void>(list.at(rows.size())), std::out_of_range);
}

// A key cell read as a number, in rows held one byte a character and two (the second
// cell's Greek text makes its row wide).
TEST(ListRowsTest, ReadsKeyCellsAsWholeNumbersOnly) {
    struct Case {
        QString cell;
        std::optional<qint64> number;
    };
    const Case cases[] = {
        {QStringLiteral("0"), 0},
        {QStringLiteral("42"), 42},
        {QStringLiteral("-7"), -7},
        {QStringLiteral("999999999999999999"), 999999999999999999},
        {QStringLiteral("1000000000000000000"), std::nullopt},  // past what is read
        {QString(), std::nullopt},
        {kEmpty, std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral(" 1"), std::nullopt},
        {QStringLiteral("1.234"), std::nullopt},
        {QStringLiteral("١٢"), std::nullopt},  // digits of another script
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.cell.toStdString());
        const ListRows rows(std::vector<QStringList>{{each.cell, QStringLiteral("ANA")},
                                                     {each.cell, QStringLiteral("ΑΘΗΝΑ")}});
        EXPECT_EQ(rows.cellNumber(0, 0), each.number);
        EXPECT_EQ(rows.cellNumber(1, 0), each.number);
        EXPECT_EQ(rows.cellNumber(0, 5), std::nullopt);  // past the row's cells
    }
}

TEST(ListRowsTest, CopiesSharingTheBufferKeepTheirOwnRows) {
    ListRows form(sampleRows());
    ListRows window = form;
    form.replace(1, {QStringLiteral("2"), QStringLiteral("ATENAS")});
    form.insert(0, {QStringLiteral("0"), QStringLiteral("ÚRSULA")});
    form.erase(4);
    window.push_back({QStringLiteral("9"), QStringLiteral("ŁUKASZ")});
    window.reorder({5, 0, 1, 2, 3, 4});

    std::vector<QStringList> wantedForm = sampleRows();
    wantedForm[1] = {QStringLiteral("2"), QStringLiteral("ATENAS")};
    wantedForm.insert(wantedForm.begin(), {QStringLiteral("0"), QStringLiteral("ÚRSULA")});
    wantedForm.erase(wantedForm.begin() + 4);
    EXPECT_EQ(form.toVector(), wantedForm);

    std::vector<QStringList> wantedWindow = sampleRows();
    wantedWindow.insert(wantedWindow.begin(), {QStringLiteral("9"), QStringLiteral("ŁUKASZ")});
    EXPECT_EQ(window.toVector(), wantedWindow);
}

TEST(ListRowsTest, ManyReplacementsKeepTheRowsWhole) {
    // Enough replaced text for a copy to move to a buffer of its own rows, while another
    // copy still reads the old buffer.
    std::vector<QStringList> wanted;
    for (int i = 0; i < 100; ++i) {
        wanted.push_back({QString::number(i), QStringLiteral("MEMBRO %1").arg(i)});
    }
    ListRows rows(wanted);
    const ListRows before = rows;
    const QString filler(2000, u'Á');
    for (int round = 0; round < 2000; ++round) {
        const int at = round % 100;
        wanted[static_cast<size_t>(at)] = {QString::number(at), filler + QString::number(round),
                                           round % 3 == 0 ? QStringLiteral("Ω") : QString()};
        rows.replace(static_cast<size_t>(at), wanted[static_cast<size_t>(at)]);
    }
    EXPECT_EQ(rows.toVector(), wanted);
    EXPECT_EQ(before.cell(42, 1), QStringLiteral("MEMBRO 42"));
}

// Rows built cell by cell from an engine's UTF-8 bytes read back as rows put in as texts:
// plain and accented Latin-1, a row that needs two bytes a character only from its third
// cell on, characters beyond the basic plane, malformed bytes (replaced as Qt's decoder
// replaces them), and empty and null cells.
TEST(ListRowsTest, RowsBuiltFromEngineBytesReadAsTheirTexts) {
    const std::vector<std::vector<QByteArray>> rowsOfBytes{
        {"12345", "JOSÉ DA SILVA CONCEIÇÃO", "", "ÁÉÍÓÚ ÀÂÊÔ ÃÕ Ç ÜÑ"},
        {"7", "MARIA", "ΑΘΗΝΑ", "D'ÁVILA"},
        {"ZOË 😀", "a longer plain text of many bytes", "x"},
        {"ab\xc3", "\xc3(", "\xff\xfe", "ok"},
        {},
    };
    ListRows built;
    std::vector<QStringList> wanted;
    for (const auto& bytes : rowsOfBytes) {
        built.startRow();
        QStringList cells;
        for (const QByteArray& cell : bytes) {
            built.appendUtf8Cell(cell);
            cells << QString::fromUtf8(cell);
        }
        built.appendCell(QStringLiteral("Ŝ"));  // a text cell after the byte cells
        built.appendUtf8Cell({}, true);
        cells << QStringLiteral("Ŝ") << QString();
        built.finishRow();
        wanted.push_back(cells);
    }
    ASSERT_EQ(built.toVector(), wanted);
    for (size_t row = 0; row < wanted.size(); ++row) {
        for (qsizetype column = 0; column < wanted[row].size(); ++column) {
            EXPECT_EQ(built.cell(row, column).isNull(), wanted[row].at(column).isNull())
                << row << ',' << column;
        }
    }
    // Put in and taken out again like any other rows.
    built.insert(1, {QStringLiteral("1")});
    built.erase(0);
    wanted.erase(wanted.begin());
    EXPECT_EQ(built.cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(ListRows(built.toVector()).cell(1, 2), wanted[0].at(2));
}

// The buffer under the rows keeps what it holds as it grows into pages of its own, is
// trimmed back below them, and grows again.
TEST(GrowingArrayTest, KeepsItsValuesAcrossEveryChangeOfSize) {
    GrowingArray<quint32> array;
    const auto fill = [&](size_t from, size_t to) {
        array.resize(to);
        for (size_t i = from; i < to; ++i) {
            array[i] = static_cast<quint32>(i * 7);
        }
    };
    const auto holds = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (array[i] != static_cast<quint32>(i * 7)) {
                return false;
            }
        }
        return true;
    };
    fill(0, 1000);
    fill(1000, 3'000'000);  // past the paged size, grown several times
    EXPECT_TRUE(holds(3'000'000));
    array.resize(500);
    array.shrink_to_fit();  // back below it
    EXPECT_TRUE(holds(500));
    fill(500, 200'000);
    array.append(array.data(), 10);
    EXPECT_EQ(array.size(), 200'010u);
    EXPECT_TRUE(holds(200'000));
    EXPECT_EQ(array[200'009], 63u);
}

}  // namespace
}  // namespace velorina
