#pragma once

#include "ui/screen_window.h"

#include <memory>

namespace velorina {

class PreviewReportViewer;
class UsrRolMembros;

// "Rol de Membros": the three options, the list of the whole roll with its totals, and the
// buttons to print it, save it as a spreadsheet and close.
class RolMembrosWindow : public ScreenWindow {
    Q_OBJECT
  public:
    RolMembrosWindow(ProgramSession& session, QWidget* parent);
    ~RolMembrosWindow() override;
    void load() override;

  private:
    RolMembrosWindow(ProgramSession& session, QWidget* parent,
                     std::unique_ptr<PreviewReportViewer> viewer);
    UsrRolMembros& logic();

    std::unique_ptr<PreviewReportViewer> viewer_;
};

}  // namespace velorina
