/*
 * Turns a TrendChart's categories and series into a Qt chart, then draws it either into a
 * painter's box or into a PNG file. makeTrendChart sets the fonts, title and legend, then hands
 * off by kind to addBars (side by side or stacked), addPyramid (horizontal, with the first series
 * mirrored below zero) or addLine; each of these creates its series and axes and attaches them.
 * drawTrendChart and writeTrendChartPng both lay the chart out in an off-screen scene through
 * render and scale it onto their target. Only the PNG keeps the note in the title.
 */
#include "ui/trend_chart_drawing.h"

#include "statistics/trend_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace velorina {
namespace {

// Patterns first, colours second: on a black-and-white page each series keeps its pattern.
struct SeriesLook {
    Qt::BrushStyle pattern;
    QColor colour;
};
// Eight looks in all; series past the eighth reuse them from the start (see lookOf).
const SeriesLook kLooks[] = {
    {Qt::SolidPattern, QColor(0x50, 0x6e, 0x9a)},     {Qt::BDiagPattern, QColor(0xb0, 0x40, 0x30)},
    {Qt::CrossPattern, QColor(0x30, 0x80, 0x40)},     {Qt::Dense4Pattern, QColor(0x80, 0x50, 0x90)},
    {Qt::HorPattern, QColor(0xa0, 0x70, 0x10)},       {Qt::FDiagPattern, QColor(0x20, 0x70, 0x80)},
    {Qt::DiagCrossPattern, QColor(0x60, 0x60, 0x60)}, {Qt::VerPattern, QColor(0x90, 0x30, 0x60)},
};

// The index wraps around, so index 8 takes the same look as index 0.
const SeriesLook& lookOf(size_t series) {
    return kLooks[series % std::size(kLooks)];
}

QFont chartFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Plain letters, no "fi" ligature: a PDF reader then finds the words as they are typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The set takes the look of its series index, and a missing value becomes a zero-height bar. When
// negative is set, each present value has its sign flipped, so the set extends the other way from
// zero.
QBarSet* barSet(const ChartSeries& series, size_t index, bool negative) {
    auto* set = new QBarSet(series.name);
    const SeriesLook& look = lookOf(index);
    set->setBrush(QBrush(look.colour, look.pattern));
    set->setPen(QPen(Qt::black, 1));
    set->setLabelColor(Qt::black);
    set->setLabelFont(chartFont(8));
    for (const std::optional<double>& value : series.values) {
        set->append(value ? (negative ? -*value : *value) : 0);
    }
    return set;
}

// True as soon as any value of any series is empty; addBars uses it to hide the bar figures, since
// an empty value is drawn as a zero bar.
bool anyMissing(const TrendChart& chart) {
    return std::any_of(chart.series.begin(), chart.series.end(), [](const ChartSeries& series) {
        return std::any_of(series.values.begin(), series.values.end(),
                           [](const std::optional<double>& value) { return !value; });
    });
}

// Gives the top of the value axis. For each category it takes the sum of the series when stacked,
// otherwise the highest single series, and then keeps the largest of these across categories.
// Values past a series' end and empty values count as 0, and the result never drops below 0. For
// example, series values 3 and 5 in one category give 8 when stacked and 5 when side by side.
double largest(const TrendChart& chart, bool stacked) {
    double most = 0;
    for (size_t i = 0; i < static_cast<size_t>(chart.categories.size()); ++i) {
        double sum = 0;
        for (const ChartSeries& series : chart.series) {
            const double value = i < series.values.size() ? series.values[i].value_or(0) : 0;
            sum = stacked ? sum + value : std::max(sum, value);
        }
        most = std::max(most, sum);
    }
    return most;
}

// A round step that divides top into about four parts.
double niceStep(double top) {
    // Tops of 4 or less step by 1, so small counts keep whole-number ticks.
    if (top <= 4) {
        return 1;
    }
    // Example: top 37 gives rough 9.25 and power 1; the factors 1, 2 and 5 fall short, and 10
    // gives a step of 10.
    const double rough = top / 4;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

QValueAxis* valueAxis(const TrendChart& chart, double top) {
    auto* axis = new QValueAxis;
    const double step = niceStep(top);
    // The range runs from 0 to top rounded up to whole steps, with at least one step, so an
    // all-zero chart still gets an axis of 0 to 1. With top 37 and step 10 the range is 0 to 40,
    // and the tick count is 40/10 + 1 = 5.
    axis->setRange(0, std::max(step, std::ceil(top / step) * step));
    axis->setTickCount(static_cast<int>(axis->max() / step) + 1);
    // Line charts label the axis with one decimal; bar charts use whole numbers.
    axis->setLabelFormat(chart.kind == TrendChart::Kind::Line ? QStringLiteral("%.1f")
                                                              : QStringLiteral("%.0f"));
    axis->setTitleText(chart.valueCaption);
    return axis;
}

// The axis draws its labels as rich text: a line break is written as one.
QStringList axisLabels(const QStringList& categories) {
    QStringList labels;
    for (const QString& category : categories) {
        labels << category.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    }
    return labels;
}

QBarCategoryAxis* categoryAxis(const TrendChart& chart) {
    auto* axis = new QBarCategoryAxis;
    axis->append(axisLabels(chart.categories));
    // With more than 12 categories the labels are turned to read upward, which takes less width
    // per category.
    if (chart.categories.size() > 12) {
        axis->setLabelsAngle(-90);
    }
    return axis;
}

void addBars(QChart& view, const TrendChart& chart) {
    // StackedBars piles the sets in each category; Bars, the only other kind routed here, places
    // them side by side.
    QAbstractBarSeries* series = chart.kind == TrendChart::Kind::StackedBars
                                     ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                     : new QBarSeries;
    for (size_t i = 0; i < chart.series.size(); ++i) {
        series->append(barSet(chart.series[i], i, false));
    }
    // The figures on the bars, where they are few enough to read and no year lacks them.
    series->setLabelsVisible(chart.series.size() <= 2 && !anyMissing(chart));
    // Seven significant digits, so that larger counts print in full.
    series->setLabelsPrecision(7);
    // The series joins the chart before any axis is attached to it; attachAxis works on a series
    // and axis that are in the same chart.
    view.addSeries(series);
    QBarCategoryAxis* categories = categoryAxis(chart);
    QValueAxis* values =
        valueAxis(chart, largest(chart, chart.kind == TrendChart::Kind::StackedBars));
    view.addAxis(categories, Qt::AlignBottom);
    view.addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
}

// Men to the left of the middle, women to the right; the scale reads the same both ways.
void addPyramid(QChart& view, const TrendChart& chart) {
    // Only index 0 is negated, so the first series runs left of zero and the rest run right.
    // Because they sit in one stacked horizontal series, each age band shares a single bar row.
    auto* series = new QHorizontalStackedBarSeries;
    for (size_t i = 0; i < chart.series.size(); ++i) {
        series->append(barSet(chart.series[i], i, i == 0));
    }
    view.addSeries(series);
    auto* bands = new QBarCategoryAxis;
    bands->append(chart.categories);
    bands->setTitleText(QStringLiteral("Idade"));
    // The scale is symmetric about the largest single value of any series. For example, top 430
    // gives rough 107.5, power 100 and step 200; that makes 3 steps each way, a range of -600 to
    // 600, and labels 600, 400, 200, 0, 200, 400, 600.
    double top = 0;
    for (const ChartSeries& each : chart.series) {
        for (const std::optional<double>& value : each.values) {
            top = std::max(top, value.value_or(0));
        }
    }
    const double step = niceStep(top);
    // At least one step each way, so an empty pyramid still has a scale from -1 to 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(top / step)));
    auto* scale = new QCategoryAxis;
    scale->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    scale->setRange(-steps * step, steps * step);
    scale->setStartValue(-steps * step);
    for (int i = -steps; i <= steps; ++i) {
        // A category label must be unique: the men's side carries an invisible mark.
        const QString label = QString::number(std::abs(i) * step, 'f', 0);
        scale->append(i < 0 ? label + QChar(0x200B) : label, i * step);
    }
    scale->setTitleText(chart.valueCaption);
    view.addAxis(bands, Qt::AlignLeft);
    view.addAxis(scale, Qt::AlignBottom);
    series->attachAxis(bands);
    series->attachAxis(scale);
}

// Each point's x is its category index, so it falls on that category of the shared category axis.
// Empty values add no point, so the line runs straight from the year before the gap to the year
// after it.
void addLine(QChart& view, const TrendChart& chart) {
    QBarCategoryAxis* categories = categoryAxis(chart);
    view.addAxis(categories, Qt::AlignBottom);
    // Not stacked: lines are scaled to the highest single value.
    QValueAxis* values = valueAxis(chart, largest(chart, false));
    view.addAxis(values, Qt::AlignLeft);
    // The three dashes cycle independently of the eight looks; series 0 and 3 share a dash but
    // differ in colour.
    const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    for (size_t i = 0; i < chart.series.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(chart.series[i].name);
        series->setPen(QPen(lookOf(i).colour.darker(150), 2.5, dashes[i % std::size(dashes)]));
        series->setPointsVisible(true);
        for (size_t at = 0; at < chart.series[i].values.size(); ++at) {
            if (const std::optional<double>& value = chart.series[i].values[at]) {
                series->append(static_cast<qreal>(at), *value);
            }
        }
        view.addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
    }
}

// The title is rich text. The note goes on a second line in a smaller, non-bold span, and both
// parts are escaped.
QString titleOf(const TrendChart& chart, bool withNote) {
    QString title = chart.title.toHtmlEscaped();
    if (withNote && !chart.note.isEmpty()) {
        title += QStringLiteral("<br><span style=\"font-size:9pt; font-weight:normal\">") +
                 chart.note.toHtmlEscaped() + QStringLiteral("</span>");
    }
    return title;
}

// Renders a chart laid out at size into box, keeping its proportions.
void render(QChart* chart, const QSizeF& size, QPainter& painter, const QRectF& box) {
    // The scene takes the chart as an item and, being local, deletes it when this function
    // returns, so the caller must not use the chart afterwards.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    // KeepAspectRatio scales the scene laid out at size into box without stretching it, so parts
    // of box may stay uncovered.
    scene.render(&painter, box, scene.sceneRect(), Qt::KeepAspectRatio);
}

}  // namespace

QChart* makeTrendChart(const TrendChart& chart, bool withNote) {
    auto* view = new QChart;
    view->setTheme(QChart::ChartThemeLight);
    view->setBackgroundRoundness(0);
    view->setAnimationOptions(QChart::NoAnimation);
    view->setTitleFont(chartFont(13, true));
    view->setTitle(titleOf(chart, withNote));
    view->legend()->setFont(chartFont(9));
    view->legend()->setAlignment(chart.kind == TrendChart::Kind::Pyramid ? Qt::AlignTop
                                                                         : Qt::AlignBottom);
    view->legend()->setVisible(chart.series.size() > 1);
    switch (chart.kind) {
        case TrendChart::Kind::StackedBars:
        case TrendChart::Kind::Bars:
            addBars(*view, chart);
            break;
        case TrendChart::Kind::Pyramid:
            addPyramid(*view, chart);
            break;
        case TrendChart::Kind::Line:
            addLine(*view, chart);
            break;
    }
    // This runs after the kind-specific builder, since only then do the axes exist.
    for (QAbstractAxis* axis : view->axes()) {
        axis->setLabelsFont(chartFont(8.5));
        axis->setTitleFont(chartFont(9));
        axis->setLabelsColor(Qt::black);
    }
    return view;
}

void drawTrendChart(const TrendChart& chart, QPainter& painter, const QRectF& box) {
    // Laid out at about a screen's size, so fonts and bars keep the proportions they have on
    // the screen, and scaled onto the box.
    const qreal width = 1000;
    // The height follows the box's proportions: a 500×250 box lays out at 1000×500 and is drawn at
    // half scale. The max guards against a box of zero width.
    const QSizeF size(width, width * box.height() / std::max<qreal>(box.width(), 1));
    QChart* drawn = makeTrendChart(chart, false);
    drawn->setTitle(QString());  // printed above it, with the note
    render(drawn, size, painter, box);
}

bool writeTrendChartPng(const TrendChart& chart, const QString& path, QString* reason) {
    // Filled white first, so any part the chart leaves uncovered is white rather than undefined.
    QImage picture(kChartPictureSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The painter is scoped to close before saving, so all drawing has finished in the image
        // by then.
        QPainter painter(&picture);
        render(makeTrendChart(chart, true), QSizeF(kChartPictureSize), painter,
               QRectF(QPointF(0, 0), QSizeF(kChartPictureSize)));
    }
    // QSaveFile writes to a temporary file; only commit puts it at path, and cancelWriting
    // discards it, so a failed save leaves any existing file at path untouched. reason is written
    // only on failure and must then be non-null.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    if (!picture.save(&file, "PNG")) {
        file.cancelWriting();
        *reason = QStringLiteral("a imagem não pôde ser gravada");
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace velorina
