#pragma once

#include "ui/screen_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;
class UsrDadosMembro;

// "Dados do membro (LGPD)": the member's name box with the standing beside it, and the
// buttons to print or save what is stored about the member and to anonymise a former
// member.
class DadosMembroWindow : public ScreenWindow {
    Q_OBJECT
  public:
    DadosMembroWindow(ProgramSession& session, QWidget* parent);
    ~DadosMembroWindow() override;
    void load() override;

  private:
    DadosMembroWindow(ProgramSession& session, QWidget* parent,
                      std::unique_ptr<PreviewReportViewer> viewer);
    UsrDadosMembro& logic();

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
