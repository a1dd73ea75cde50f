// The quarter's and the year's figures of the Sunday school, from a school held in memory.
#include "statistics/sunday_school_figures.h"
#include "sundayschool/school_data.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

QDate day(int d, int m, int y = 2026) {
    return QDate(y, m, d);
}

// Two classes: JUNIORES (1, teachers 10 and 11) and ADULTOS (2, teacher 10; closed in the
// second case). Students 1 to 3 in JUNIORES since December; student 3 moves to ADULTOS on
// 1 February. JUNIORES met on 4/1 (students 1, 2, 3), 7/1 (1) and 5/4 (1, 2); ADULTOS on
// 8/2 (3).
SchoolData school() {
    SchoolData data;
    data.classes = {{1, QStringLiteral("JUNIORES"), {}, {}, {}, true},
                    {2, QStringLiteral("ADULTOS"), {}, {}, {}, true}};
    data.teachers = {{1, {10, 11}}, {2, {10}}};
    for (qint64 code = 1; code <= 3; ++code) {
        data.students.push_back({code, 0, QStringLiteral("ALUNO %1").arg(code), {}, {}, {}});
    }
    data.enrolments = {{1, 1, 1, day(1, 12, 2025), {}},
                       {2, 2, 1, day(1, 12, 2025), {}},
                       {3, 3, 1, day(1, 12, 2025), day(1, 2)},
                       {4, 3, 2, day(1, 2), {}}};
    data.lessons = {{1, 1, day(4, 1), 2, 5, 10.5, {1, 2, 3}},
                    {2, 1, day(7, 1), 0, 1, 0, {1}},
                    {3, 1, day(5, 4), 1, 2, 4, {1, 2}},
                    {4, 2, day(8, 2), 3, 1, 20, {3}}};
    return data;
}

struct QuarterCase {
    const char* label;
    qint64 schoolClass;  // 0: the whole school
    int quarter;
    int enrolled;
    int lessons;
    QString average;
    int visitors;
    QString offering;
};

void PrintTo(const QuarterCase& c, std::ostream* out) {
    *out << c.label;
}

class QuarterFigures : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuarterFigures, CountTheQuarterAlone) {
    const QuarterCase& c = GetParam();
    const SchoolData data = school();
    const QDate from = quarterStart(2026, c.quarter);
    const QDate to = quarterEnd(2026, c.quarter);
    const ClassFigures figures = c.schoolClass == 0 ? schoolFigures(data, from, to)
                                                    : classFigures(data, c.schoolClass, from, to);
    EXPECT_EQ(figures.enrolled, c.enrolled);
    EXPECT_EQ(figures.lessons, c.lessons);
    EXPECT_EQ(averageText(figures.average), c.average);
    EXPECT_EQ(figures.visitors, c.visitors);
    EXPECT_EQ(moneyText(figures.offering), c.offering);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuarterFigures,
    ::testing::Values(
        // 4 presences over 2 days; the student who moved out is not enrolled at the end.
        QuarterCase{"ClassWithAStudentMovedOut", 1, 1, 2, 2, QStringLiteral("2,0"), 2,
                    QStringLiteral("10,50")},
        QuarterCase{"ClassTheStudentMovedTo", 2, 1, 1, 1, QStringLiteral("1,0"), 3,
                    QStringLiteral("20,00")},
        // The school's usual day: the classes' averages added.
        QuarterCase{"School", 0, 1, 3, 3, QStringLiteral("3,0"), 5, QStringLiteral("30,50")},
        QuarterCase{"NextQuarterHoldsOnlyItsDay", 1, 2, 2, 1, QStringLiteral("2,0"), 1,
                    QStringLiteral("4,00")},
        QuarterCase{"NoLessonNoAverage", 2, 2, 1, 0, QStringLiteral("0,0"), 0,
                    QStringLiteral("0,00")}),
    [](const auto& info) { return std::string(info.param.label); });

struct YearCase {
    const char* label;
    int year;
    bool adultsClosedAndEmpty;
    SheetFigures figures;
};

void PrintTo(const YearCase& c, std::ostream* out) {
    *out << c.label;
}

class YearFigures : public ::testing::TestWithParam<YearCase> {};

TEST_P(YearFigures, CountClassesTeachersStudentsAndAttendance) {
    SchoolData data = school();
    if (GetParam().adultsClosedAndEmpty) {
        data.classes[1].active = false;
        data.enrolments.pop_back();
        data.enrolments[2].end = QDate();
        data.lessons.pop_back();
    }
    EXPECT_EQ(sundaySchoolFigures(data, GetParam().year), GetParam().figures);
}

SheetFigures sheet(const char* classes, const char* teachers, const char* students,
                   const char* average) {
    return {{QStringLiteral("txtEDClasses"), QString::fromUtf8(classes)},
            {QStringLiteral("txtEDProfessores"), QString::fromUtf8(teachers)},
            {QStringLiteral("txtEDAlunos"), QString::fromUtf8(students)},
            {QStringLiteral("txtEDFrequencia"), QString::fromUtf8(average)}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YearFigures,
    ::testing::Values(
        // JUNIORES: 6 presences over 3 days; ADULTOS: 1 over 1. Teacher 10 counted once.
        YearCase{"BothClasses", 2026, false, sheet("2", "2", "3", "3,0")},
        // A class with nobody and no lesson in the year is not counted, nor its teachers.
        YearCase{"ClassWithoutActivity", 2026, true, sheet("1", "2", "3", "2,0")},
        // December 2025: enrolled, no lesson yet.
        YearCase{"YearBefore", 2025, false, sheet("1", "2", "3", "0,0")},
        YearCase{"YearWithNothing", 2024, false, sheet("0", "0", "0", "0,0")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TypedAmount, ReadsBrazilianFiguresAndNothingElse) {
    const std::pair<const char*, double> cases[] = {
        {"45", 45},    {"45,50", 45.5}, {"1.234,50", 1234.5}, {"R$ 10,00", 10}, {"", 0},
        {"trinta", 0}, {"-5", 0}};
    for (const auto& [text, amount] : cases) {
        EXPECT_DOUBLE_EQ(typedAmount(QString::fromUtf8(text)), amount) << text;
    }
}

}  // namespace
}  // namespace velorina
