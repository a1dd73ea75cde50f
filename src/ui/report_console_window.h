#pragma once

#include "ui/screen_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;
class UsrRelAniversarioSede;

// The report console "Relatórios": the report kinds with their selection and print
// buttons on the left; the chosen kind's filters and its preview list on the right.
class ReportConsoleWindow : public ScreenWindow {
    Q_OBJECT
  public:
    ReportConsoleWindow(ProgramSession& session, QWidget* parent);
    ~ReportConsoleWindow() override;
    void load() override;

  private:
    ReportConsoleWindow(ProgramSession& session, QWidget* parent,
                        std::unique_ptr<PreviewReportViewer> viewer);
    void layOut();
    void wire();
    UsrRelAniversarioSede& logic();

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
