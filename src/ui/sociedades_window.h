#pragma once

#include "ui/register_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;

// The internal societies: the society and the member to include, the board of a year with
// the departments, the buttons, and the society's roll.
class SociedadesWindow : public RegisterWindow {
    Q_OBJECT
  public:
    SociedadesWindow(ProgramSession& session, QWidget* parent);
    ~SociedadesWindow() override;

  private:
    SociedadesWindow(ProgramSession& session, QWidget* parent,
                     std::unique_ptr<PreviewReportViewer> viewer);

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
