/*
 * Builds the Sunday school's printouts as rows for the staging table TBRelEscola, with Nome first
 * and then C1 onward. Each report pairs a designer (name, table, caption, column widths, file
 * name) with a row builder. Every row builder starts with the shared heading from addHeading and
 * fills the rest from an already read SchoolData. The attendance sheet's designer is sized by a
 * date count, which a caller can take from attendanceSheetDates. The summary and birthday
 * designers are fixed and built once, as function-local statics.
 */
#include "sundayschool/school_reports.h"

#include "data/brazilian_format.h"

#include <algorithm>
#include <set>

namespace velorina {
namespace {

// The empty box printed in each day column, to be ticked by hand.
const QString kBox = QStringLiteral("☐");

// The church's name and the school's, with an empty line under them.
void addHeading(std::vector<StagingRow>& rows, const QString& church) {
    rows.push_back({QString()});
    rows.push_back({church.trimmed()});
    rows.push_back({QStringLiteral("ESCOLA DOMINICAL")});
    rows.push_back({QString()});
}

}  // namespace

// Nome followed by C1 to C15, in the staging table's column order.
QStringList schoolStagingColumns() {
    QStringList columns{QStringLiteral("Nome")};
    for (int i = 1; i <= kStagedColumns; ++i) {
        columns << QStringLiteral("C%1").arg(i);
    }
    return columns;
}

ReportDesigner attendanceSheetDesigner(int dates) {
    ReportDesigner designer{.name = QStringLiteral("DREscolaChamada"),
                            .table = QStringLiteral("TBRelEscola"),
                            .caption = QStringLiteral("FOLHA DE CHAMADA"),
                            .columns = {},
                            .lineHeightMm = 6,
                            .fileName = QStringLiteral("chamada")};
    // Clamped to 1..14. A quarter with no dates still gets one column, and a quarter with more
    // dates uses 14 columns, because its further blocks reuse the same columns.
    const int shown = std::clamp(dates, 1, kSheetDates);
    // A day's box fits a column of 8.5 mm; its caption ("29/3", "12/10") shows whole, in
    // smaller type where the column is too narrow for it.
    constexpr double kDayWidthMm = 8.5;
    // The name column takes what is left of 180 mm. With 14 dates that is 180 − 14 × 8.5 = 61 mm;
    // with 13 dates it is 69.5 mm.
    designer.columns.push_back({QStringLiteral("Nome"), 180.0 - shown * kDayWidthMm});
    for (int i = 1; i <= shown; ++i) {
        designer.columns.push_back({QStringLiteral("C%1").arg(i), kDayWidthMm, true});
    }
    return designer;
}

std::vector<QDate> attendanceSheetDates(const SchoolData& data, qint64 schoolClass, int year,
                                        int quarter) {
    const QDate from = quarterStart(year, quarter);
    const QDate to = quarterEnd(year, quarter);
    // A set keeps the dates in order and merges a lesson held on a Sunday with that Sunday's own
    // entry.
    std::set<QDate> dates;
    // Every Sunday of the quarter gets a column whether or not a lesson is recorded on it.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday) {
            dates.insert(day);
        }
    }
    for (const Lesson* lesson : data.lessonsOf(schoolClass, from, to)) {
        dates.insert(lesson->date);
    }
    return {dates.begin(), dates.end()};
}

std::vector<StagingRow> attendanceSheetRows(const SchoolData& data, const QString& church,
                                            qint64 schoolClass, int year, int quarter) {
    std::vector<StagingRow> rows;
    addHeading(rows, church);
    const SchoolClass* found = data.schoolClass(schoolClass);
    // An unknown class yields only the heading rows.
    if (found == nullptr) {
        return rows;
    }
    rows.push_back(
        {QStringLiteral("CLASSE: ") + found->name.trimmed() +
         (found->room.trimmed().isEmpty() ? QString()
                                          : QStringLiteral("   SALA: ") + found->room.trimmed())});
    QStringList teachers;
    if (const auto list = data.teachers.find(schoolClass); list != data.teachers.end()) {
        for (const qint64 member : list->second) {
            // Teachers come in entry order. Each listed member must have an entry in teacherNames,
            // since at() throws otherwise.
            teachers << data.teacherNames.at(member);
        }
    }
    rows.push_back({QStringLiteral("PROFESSORES: ") + teachers.join(QStringLiteral("; "))});
    rows.push_back({quarterCaption(year, quarter).toUpper() +
                    (found->magazine.trimmed().isEmpty()
                         ? QString()
                         : QStringLiteral("   REVISTA: ") + found->magazine.trimmed())});
    rows.push_back({QString()});
    const std::vector<QDate> dates = attendanceSheetDates(data, schoolClass, year, quarter);
    // Takes the students enrolled on any day of the quarter, so one who joined or left mid-quarter
    // still gets a line.
    const std::vector<const SchoolStudent*> students =
        data.studentsOf(schoolClass, quarterStart(year, quarter), quarterEnd(year, quarter));
    // Cuts the dates into blocks of 14. For example, 30 dates give blocks 0–13, 14–27 and 28–29,
    // and each block repeats the caption, the students' lines and the total lines.
    for (size_t first = 0; first < dates.size(); first += kSheetDates) {
        const size_t last = std::min(dates.size(), first + kSheetDates);
        StagingRow caption{QStringLiteral("ALUNO")};
        for (size_t i = first; i < last; ++i) {
            // "d/M" gives short captions such as "5/1" and "12/10".
            caption << dates[i].toString(QStringLiteral("d/M"));
        }
        rows.push_back(caption);
        // The labels are recomputed for each block, but the student list is the same for every
        // block.
        for (const QString& name : studentLabels(students)) {
            StagingRow line{name};
            for (size_t i = first; i < last; ++i) {
                line << kBox;
            }
            rows.push_back(line);
        }
        for (const QString& total : {QStringLiteral("VISITANTES"), QStringLiteral("BÍBLIAS"),
                                     QStringLiteral("OFERTA (R$)")}) {
            StagingRow line{total};
            for (size_t i = first; i < last; ++i) {
                // Blank rules where visitors, Bibles and the offering are written in by hand for
                // each date.
                line << QStringLiteral("____");
            }
            rows.push_back(line);
        }
        rows.push_back({QString()});
    }
    return rows;
}

// Seven columns: the class name, then C1 to C6 for the six figures.
const ReportDesigner& quarterSummaryDesigner() {
    static const ReportDesigner designer{.name = QStringLiteral("DREscolaResumo"),
                                         .table = QStringLiteral("TBRelEscola"),
                                         .caption = QStringLiteral("RESUMO DO TRIMESTRE"),
                                         .columns = {{QStringLiteral("Nome"), 52},
                                                     {QStringLiteral("C1"), 18},
                                                     {QStringLiteral("C2"), 14},
                                                     {QStringLiteral("C3"), 26},
                                                     {QStringLiteral("C4"), 22},
                                                     {QStringLiteral("C5"), 18},
                                                     {QStringLiteral("C6"), 30}},
                                         .fileName = QStringLiteral("resumo-escola-dominical")};
    return designer;
}

std::vector<StagingRow> quarterSummaryRows(const SchoolData& data, const QString& church, int year,
                                           int quarter) {
    std::vector<StagingRow> rows;
    addHeading(rows, church);
    rows.push_back({quarterCaption(year, quarter).toUpper()});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("CLASSE"), QStringLiteral("MATRIC."), QStringLiteral("AULAS"),
                    QStringLiteral("FREQ. MÉDIA"), QStringLiteral("VISITANTES"),
                    QStringLiteral("BÍBLIAS"), QStringLiteral("OFERTAS (R$)")});
    const QDate from = quarterStart(year, quarter);
    const QDate to = quarterEnd(year, quarter);
    // Shared by the class lines and the school line. The average gets one decimal with a comma and
    // the offering is money; the other figures print as whole numbers.
    const auto line = [](const QString& name, const ClassFigures& figures) {
        return StagingRow{name,
                          QString::number(figures.enrolled),
                          QString::number(figures.lessons),
                          averageText(figures.average),
                          QString::number(figures.visitors),
                          QString::number(figures.bibles),
                          moneyText(figures.offering)};
    };
    for (const SchoolClass& each : data.classes) {
        const ClassFigures figures = classFigures(data, each.code, from, to);
        // An inactive class still gets a line when it held lessons in the quarter. An active class
        // gets one even with no lessons.
        if (each.active || figures.lessons > 0) {
            rows.push_back(line(each.name.trimmed(), figures));
        }
    }
    rows.push_back({QString()});
    // The school line comes from schoolFigures over the same period, not from adding up the lines
    // above.
    rows.push_back(line(QStringLiteral("TOTAL DA ESCOLA"), schoolFigures(data, from, to)));
    return rows;
}

const ReportDesigner& studentBirthdaysDesigner() {
    static const ReportDesigner designer{
        .name = QStringLiteral("DREscolaNiver"),
        .table = QStringLiteral("TBRelEscola"),
        .caption = QStringLiteral("ANIVERSARIANTES DA ESCOLA DOMINICAL"),
        .columns = {{QStringLiteral("Nome"), 90},
                    {QStringLiteral("C1"), 60},
                    {QStringLiteral("C2"), 30}},
        .fileName = QStringLiteral("aniversariantes-escola-dominical")};
    return designer;
}

std::vector<StagingRow> studentBirthdayRows(const SchoolData& data, const QString& church,
                                            int month) {
    std::vector<StagingRow> rows;
    addHeading(rows, church);
    // value() gives an empty string for a month outside 1..12, so the caption then reads only
    // "MÊS: ".
    rows.push_back({QStringLiteral("MÊS: ") + rollMonthNames().value(month - 1)});
    rows.push_back({QString()});
    rows.push_back({QStringLiteral("ALUNO"), QStringLiteral("CLASSE"), QStringLiteral("DIA")});
    // Each row is paired with its birth day, the key for the sort below.
    std::vector<std::pair<int, StagingRow>> found;
    for (const SchoolStudent& student : data.students) {
        const Enrolment* open = data.openEnrolment(student.code);
        // Keeps only students enrolled now (with an open enrolment) who have a valid birth date in
        // the chosen month.
        if (open == nullptr || !student.birth.isValid() || student.birth.month() != month) {
            continue;
        }
        // A class missing from the data leaves the class cell empty.
        const SchoolClass* schoolClass = data.schoolClass(open->schoolClass);
        found.push_back({student.birth.day(),
                         {student.name, schoolClass ? schoolClass->name.trimmed() : QString(),
                          QString::number(student.birth.day())}});
    }
    // stable_sort keeps students born on the same day in data.students order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [day, row] : found) {
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace velorina
