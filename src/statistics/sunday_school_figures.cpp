/*
 * Counts a year's Sunday school figures for the statistics sheet from the school data. The results
 * are keyed by the same field names that sundaySchool() lays out, so each counted value lands in
 * its matching box.
 */
#include "statistics/sunday_school_figures.h"

#include "statistics/statistics_sheet.h"
#include "sundayschool/school_data.h"

#include <set>

namespace velorina {
namespace {

const QString kClasses = QStringLiteral("txtEDClasses");
const QString kTeachers = QStringLiteral("txtEDProfessores");
const QString kEnrolled = QStringLiteral("txtEDAlunos");
const QString kAverage = QStringLiteral("txtEDFrequencia");

}  // namespace

const QString StatisticsSheet::kSundaySchoolCaption = QStringLiteral("Escola Dominical:");

const std::vector<SheetLine>& StatisticsSheet::sundaySchool() {
    static const std::vector<SheetLine> lines{
        {QStringLiteral("Classes:"), {kClasses}},
        {QStringLiteral("Professores:"), {kTeachers}},
        {QStringLiteral("Alunos matriculados:"), {kEnrolled}},
        {QStringLiteral("Frequência média:"), {kAverage}},
    };
    return lines;
}

const QStringList& sundaySchoolFields() {
    static const QStringList fields{kClasses, kTeachers, kEnrolled, kAverage};
    return fields;
}

SheetFigures sundaySchoolFigures(const SchoolData& data, int year) {
    const QDate from(year, 1, 1);
    const QDate to(year, 12, 31);
    int classes = 0;
    double average = 0;
    int enrolled = 0;
    std::set<qint64> teachers;
    for (const SchoolClass& each : data.classes) {
        // A class counts when it had a lesson or a student in the year; a class with neither is
        // left out of every figure.
        const bool met = !data.lessonsOf(each.code, from, to).empty();
        if (!met && data.studentsOf(each.code, from, to).empty()) {
            continue;
        }
        ++classes;
        if (const auto found = data.teachers.find(each.code); found != data.teachers.end()) {
            // The set holds member codes, so a teacher of two counted classes is counted once.
            teachers.insert(found->second.begin(), found->second.end());
        }
        // The average and enrolment figures are sums over the counted classes: two classes
        // averaging 8.5 and 11 give 19.5.
        const ClassFigures figures = classFigures(data, each.code, from, to);
        average += figures.average;
        enrolled += figures.enrolled;
    }
    return {{kClasses, QString::number(classes)},
            {kTeachers, QString::number(static_cast<int>(teachers.size()))},
            {kEnrolled, QString::number(enrolled)},
            {kAverage, averageText(average)}};
}

SheetFigures sundaySchoolFigures(DataStore& store, int year) {
    // Reads the whole school from the store, then counts as above.
    return sundaySchoolFigures(readSchool(store), year);
}

}  // namespace velorina
