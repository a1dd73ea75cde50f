#pragma once

#include "statistics/movement_figures.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class DataStore;

// Men and women of one ten-year age band.
struct AgeBand {
    QString caption;  // "0 a 9", "10 a 19"... "90 ou mais"
    int men = 0;
    int women = 0;
};

// The Sunday school's average attendance of one quarter: the sum of the classes' averages
// over the quarter's lessons, as the sheet sums them over a year.
struct QuarterAttendance {
    int year = 0;
    int quarter = 0;
    double average = 0;
};

// The roll's last ten years and its state today, as the statistics sheet counts them.
struct TrendFigures {
    QDate today;
    std::vector<int> years;            // the ten years before today's, oldest first
    std::vector<YearFigures> figures;  // the sheet's counted figures of each year
    // The year of the first history row recorded when it happened (not taken from the roll);
    // 0 when there is none. The years before it are not covered by the history.
    int firstRecordedYear = 0;
    // The members on the roll today by age band, then those without a birth date.
    std::vector<AgeBand> ages;
    int withoutBirth = 0;
    // The members on the roll today by the congregation they attend, in name order, the
    // headquarters ("SEDE") first.
    std::vector<std::pair<QString, int>> congregations;
    std::vector<QuarterAttendance> quarters;  // the forty quarters of the ten years

    // Whether the history covers year: it does from the first recorded year on.
    bool complete(int year) const { return firstRecordedYear > 0 && year >= firstRecordedYear; }
};

// How many years the trends look back.
constexpr int kTrendYears = 10;

// Counts the trends from the rows the counting reads, the members' birth dates and
// congregations and the Sunday school. Reads only.
TrendFigures trendFigures(DataStore& store, const QDate& today);

}  // namespace velorina
