#pragma once

#include "statistics/trend_figures.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velorina {

// One series of a chart: its legend and its value at each category; no value where the
// history does not cover the category's year.
struct ChartSeries {
    QString name;
    std::vector<std::optional<double>> values;
};

// A chart of the statistics screen as data: what it draws, not how. The window draws it,
// the printout and the PNG file draw the same.
struct TrendChart {
    enum class Kind {
        StackedBars,  // one bar per category, the series stacked
        Bars,         // one bar per category and series
        Pyramid,      // horizontal bars, the first series to the left, the second to the right
        Line,
    };
    QString name;   // the chart's part of a file name: "rol", "admissoes"...
    QString title;  // "Membros no rol em 31 de dezembro"...
    Kind kind = Kind::StackedBars;
    QString valueCaption;    // what the values count: "Membros", "Alunos"...
    QStringList categories;  // the years (an incomplete one says so), bands, congregations
    std::vector<ChartSeries> series;
    QString note;  // what the reader must know: the incomplete years, members left out
};

// The charts of the statistics screen, in the order the chooser offers them:
// - the roll on 31 December, communicants and non-communicants;
// - admissions by form and eliminations by kind, as the sheet's lines add up (men and women,
//   communicants and non-communicants together);
// - the members' ages in ten-year bands, men and women;
// - the members of each congregation;
// - the Sunday school's average attendance per quarter.
// The yearly charts have no values for the years the history does not cover, and say so.
std::vector<TrendChart> trendCharts(const TrendFigures& trends);

// What an admissions or eliminations series adds up: the stems of the sheet's lines (each
// counted for men and women).
struct ChartLine {
    QString caption;
    QStringList stems;
};
const std::vector<ChartLine>& admissionLines();
const std::vector<ChartLine>& eliminationLines();

}  // namespace velorina
