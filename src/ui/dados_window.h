#pragma once

#include "ui/screen_window.h"

#include <memory>

class QChartView;
class QGridLayout;

namespace velorina {

class PreviewReportViewer;

class UsrDados;
struct SheetBlock;

// The statistics sheet: the year chooser, the admissions and eliminations of the
// communicant and non-communicant members with their side captions, ordinations and
// licentiates, the members on the roll with the check of the totals, the internal
// societies, the other figures and the comments, on the "Folha" tab; the charts of the last
// ten years on the "Gráficos" tab.
class DadosWindow : public ScreenWindow {
    Q_OBJECT
  public:
    DadosWindow(ProgramSession& session, QWidget* parent);
    ~DadosWindow() override;
    void load() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    DadosWindow(ProgramSession& session, QWidget* parent,
                std::unique_ptr<PreviewReportViewer> viewer);
    UsrDados& logic();
    QWidget* buildMembers();
    QWidget* buildBlock(QWidget* parent, const SheetBlock& block);
    QWidget* buildOthers();
    QWidget* buildCharts();
    // Draws the chart the chooser names.
    void showChart();
    // Gives each corrected figure its own background and the counted figure as its tooltip.
    void markCorrections();

    std::unique_ptr<PreviewReportViewer> viewer_;
    QChartView* chartView_ = nullptr;
};

}  // namespace velorina
