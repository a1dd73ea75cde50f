#pragma once

#include "ui/register_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;

// The minutes book, UsrLivroAtas: the minute's fields, its presence and quorum, its text
// and status, what cites it, the search and the printouts, over the list of minutes.
class LivroAtasWindow : public RegisterWindow {
    Q_OBJECT
  public:
    LivroAtasWindow(ProgramSession& session, QWidget* parent);
    ~LivroAtasWindow() override;

  private:
    LivroAtasWindow(ProgramSession& session, QWidget* parent,
                    std::unique_ptr<PreviewReportViewer> viewer);

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
