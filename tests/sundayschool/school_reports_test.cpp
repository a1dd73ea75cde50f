// The attendance sheet: a column per Sunday of the quarter and per other day the class met,
// in blocks that fit across the page, each with its captions, students and totals lines.
#include "sundayschool/school_reports.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

struct SheetCase {
    const char* label;
    bool wednesdays;            // the class also met every Wednesday of the quarter
    std::vector<int> perBlock;  // the days of each block, in order
};

void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.label;
}

class AttendanceSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(AttendanceSheet, SplitsTheDaysIntoBlocksThatFitThePage) {
    SchoolData data;
    data.classes = {{1, QStringLiteral("JUNIORES"), {}, QStringLiteral("3"), {}, true}};
    data.students = {{1, 0, QStringLiteral("BETO"), {}, {}, {}},
                     {2, 0, QStringLiteral("ANA"), {}, {}, {}}};
    data.enrolments = {{1, 1, 1, QDate(2025, 12, 1), {}}, {2, 2, 1, QDate(2025, 12, 1), {}}};
    // Q1 2026 has 13 Sundays (4 January to 29 March) and 12 Wednesdays (7 January to 25 March).
    for (QDate day(2026, 1, 7); GetParam().wednesdays && day.month() <= 3; day = day.addDays(7)) {
        data.lessons.push_back({static_cast<qint64>(data.lessons.size() + 1), 1, day, 0, 0, 0, {}});
    }
    const std::vector<StagingRow> rows =
        attendanceSheetRows(data, QStringLiteral("IGREJA"), 1, 2026, 1);
    std::vector<int> blocks;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].value(0) != u"ALUNO") {
            continue;
        }
        const int days = static_cast<int>(rows[i].size()) - 1;
        blocks.push_back(days);
        ASSERT_LT(i + 5, rows.size());
        // Students by name, a box a day; then the lines to fill in by hand.
        EXPECT_EQ(rows[i + 1].value(0), QStringLiteral("ANA"));
        EXPECT_EQ(rows[i + 2].value(0), QStringLiteral("BETO"));
        EXPECT_EQ(rows[i + 1].size(), days + 1);
        EXPECT_EQ(rows[i + 1].count(QStringLiteral("☐")), days);
        EXPECT_EQ(rows[i + 3].value(0), QStringLiteral("VISITANTES"));
        EXPECT_EQ(rows[i + 5].value(0), QStringLiteral("OFERTA (R$)"));
    }
    EXPECT_EQ(blocks, GetParam().perBlock);
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [](const StagingRow& row) { return row.value(0) == u"ALUNO"; });
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(first->value(1), QStringLiteral("4/1"));
    EXPECT_EQ(first->value(2),
              GetParam().wednesdays ? QStringLiteral("7/1") : QStringLiteral("11/1"));
    // Namesakes are told apart on the sheet to tick by hand.
    data.students[0].name = QStringLiteral("ANA");
    data.students[0].birth = QDate(2015, 3, 2);
    const std::vector<StagingRow> namesakes =
        attendanceSheetRows(data, QStringLiteral("IGREJA"), 1, 2026, 1);
    const auto caption = std::find_if(namesakes.begin(), namesakes.end(),
                                      [](const auto& row) { return row.value(0) == u"ALUNO"; });
    ASSERT_LT(caption + 2, namesakes.end());
    EXPECT_EQ((caption + 1)->value(0), QStringLiteral("ANA (NASC. 02/03/2015)"));
    EXPECT_EQ((caption + 2)->value(0), QStringLiteral("ANA"));
    // With nothing else to tell them apart, the code does, as in every list.
    data.students[0].birth = QDate();
    const std::vector<StagingRow> alike =
        attendanceSheetRows(data, QStringLiteral("IGREJA"), 1, 2026, 1);
    const auto alikeCaption = std::find_if(
        alike.begin(), alike.end(), [](const auto& row) { return row.value(0) == u"ALUNO"; });
    ASSERT_LT(alikeCaption + 2, alike.end());
    QStringList alikeNames{(alikeCaption + 1)->value(0), (alikeCaption + 2)->value(0)};
    alikeNames.sort();
    EXPECT_EQ(alikeNames,
              (QStringList{QStringLiteral("ANA (CÓD. 1)"), QStringLiteral("ANA (CÓD. 2)")}));
    EXPECT_EQ(attendanceSheetDesigner(blocks.front()).columns.size(),
              static_cast<size_t>(blocks.front() + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, AttendanceSheet,
                         ::testing::Values(SheetCase{"SundaysOnly", false, {13}},
                                           SheetCase{"SundaysAndWednesdays", true, {14, 11}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velorina
