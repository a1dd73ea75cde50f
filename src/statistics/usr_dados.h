#pragma once

#include "app/screen.h"
#include "statistics/trend_charts.h"
#include "statistics/yearly_figures.h"

#include <QStringList>

#include <functional>
#include <map>

class QPainter;
class QRectF;

namespace velorina {

class ReportViewer;

// The statistics sheet for the presbytery. The secretary chooses a year (last year at
// first). Opening a year writes nothing: the figures the movements give are counted afresh
// each time, and a figure typed over a counted one is a correction, kept for that year
// (with the sheet's other typed figures) by "Gravar", and also when the sheet moves to
// another year, prints, exports or closes with something changed. A correction stays
// through reopening and Recalcular; Recalcular offers to discard the corrections.
//
// Beside the sheet, the "Gráficos" tab shows the last ten years and the roll today as
// charts (see trendCharts), counted afresh each time the tab is shown; the chosen chart
// prints through the report preview and saves as a PNG picture.
class UsrDados : public Screen {
  public:
    UsrDados(ProgramContext& context, ReportViewer& viewer);

    static const QString kYear;          // the year chooser
    static const QString kRecompute;     // counts the figures again from the movements
    static const QString kSave;          // "Gravar"
    static const QString kPrint;         // "Imprimir"
    static const QString kExport;        // "Exportar"
    static const QString kCheck;         // the label that shows the totals' check
    static const QString kWarning;       // the label that warns when the check fails
    static const QString kChartChooser;  // the chart shown on the "Gráficos" tab
    static const QString kChartNote;     // what the shown chart's reader must know
    static const QString kChartPrint;    // prints the shown chart
    static const QString kChartSave;     // saves the shown chart as a PNG picture

    // Draws the shown chart in a box of a page.
    using ChartPicture = std::function<void(QPainter&, const QRectF&)>;
    // Writes the shown chart as a PNG file at a path; false, with the reason, when it cannot.
    using ChartFile = std::function<bool(const QString&, QString*)>;

    void Form_Load();
    void CbAno_Click();
    void cmdRecalcular_Click();
    void cmdGravar_Click();
    // Prints the sheet: the church, the year, every caption, the print date and the lines
    // for the clerk's and the pastor's signatures.
    void Imprimilista_Click();
    // Writes the sheet as a CSV file, one line per figure.
    void cmdExportar_Click();
    // The sheet closes: what was changed is kept for its year. When it cannot be kept, the
    // user is told and asked whether to close anyway; false keeps the sheet open.
    bool Form_Unload();
    // A figure was typed: the check follows.
    void figureEdited();

    // The "Gráficos" tab is shown: the charts are counted from the history as it is now,
    // the chosen one stays chosen.
    void TabGraficos_Click();
    void CbGrafico_Click();
    // Prints the shown chart under the church's names and the chart's title and note.
    void cmdImprimirGrafico_Click(const ChartPicture& picture);
    // Asks where to save the shown chart and writes it there as a PNG picture.
    void cmdSalvarGrafico_Click(const ChartFile& write);
    // The charts last counted, and the one shown (none before the tab was shown).
    const std::vector<TrendChart>& charts() const { return charts_; }
    const TrendChart* shownChart() const;

    // The year whose figures the sheet shows; empty before the sheet is loaded.
    const QString& shownYear() const { return shownYear_; }
    // The figures the sheet shows, by field.
    SheetFigures shownFigures() const;
    // The counted figures of the shown year, by field.
    const SheetFigures& computedFigures() const { return computed_; }
    // The counted fields whose shown figure differs from the counted one: the corrections,
    // each with its counted figure.
    SheetFigures corrections() const;
    // For a figure the movements gave (more than none) in the year shown: the council's
    // minutes of those movements, or that none was given; empty for any other field.
    QString minutesHint(const QString& field) const;

  private:
    void keepShown();
    void keepIfChanged();
    void showYear(const QString& year);
    void count(const QString& year);
    void showCheck();
    QString exportFileName() const;

    ReportViewer& viewer_;
    QString shownYear_;
    SheetFigures computed_;
    // By counted field: the council's minutes of the movements behind it.
    std::map<QString, QStringList> computedMinutes_;
    SheetFigures loaded_;  // what the sheet showed when the year was opened or kept
    std::vector<TrendChart> charts_;
};

}  // namespace velorina
