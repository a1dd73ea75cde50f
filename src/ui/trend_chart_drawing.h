#pragma once

#include <QSize>
#include <QString>

class QPainter;
class QRectF;

class QChart;

namespace velorina {

struct TrendChart;

// Builds the Qt chart that draws a trend chart, readable in black and white: each series
// has its own fill pattern (or line dash and marker) besides its colour, and the legend
// names them. With the note, the title carries it on a second line. The caller owns it.
QChart* makeTrendChart(const TrendChart& chart, bool withNote);

// Draws the chart (without its note, which the page prints above it) filling box.
void drawTrendChart(const TrendChart& chart, QPainter& painter, const QRectF& box);

// The picture a saved chart gets.
constexpr QSize kChartPictureSize(1400, 900);

// Writes the chart, its note in the title, as a PNG picture of kChartPictureSize: written
// whole to a temporary file and then put in place. False, with the reason, when it cannot.
bool writeTrendChartPng(const TrendChart& chart, const QString& path, QString* reason);

}  // namespace velorina
