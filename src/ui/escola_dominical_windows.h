#pragma once

#include "ui/register_window.h"
#include "ui/screen_window.h"

#include <memory>

class QPushButton;

namespace velorina {

class PreviewReportViewer;
class UsrEscolaDominical;
class AttendanceGrid;

// The Sunday school's classes register, UsrEscolaClasses.
class EscolaClassesWindow : public RegisterWindow {
    Q_OBJECT
  public:
    EscolaClassesWindow(ProgramSession& session, QWidget* parent);
};

// The Sunday school's students register, UsrEscolaAlunos.
class EscolaAlunosWindow : public RegisterWindow {
    Q_OBJECT
  public:
    EscolaAlunosWindow(ProgramSession& session, QWidget* parent);
};

// The Sunday school's attendance, UsrEscolaDominical: the class and quarter choosers, the
// grid of students against days (arrows move, Space marks), the chosen day's figures, and
// the buttons to the registers and printouts. It reads the school again when a register
// opened from it closes.
class EscolaDominicalWindow : public ScreenWindow {
    Q_OBJECT
  public:
    EscolaDominicalWindow(ProgramSession& session, QWidget* parent);
    ~EscolaDominicalWindow() override;
    void load() override;

  private:
    EscolaDominicalWindow(ProgramSession& session, QWidget* parent,
                          std::unique_ptr<PreviewReportViewer> viewer);
    UsrEscolaDominical& logic();
    void openRegister(const QString& screen, void (UsrEscolaDominical::*open)());
    // Puts the grid's current cell on the day the logic has chosen.
    void followChosenColumn();
    QPushButton* namedButtonAt(const QString& name);

    std::unique_ptr<PreviewReportViewer> viewer_;
    AttendanceGrid* grid_ = nullptr;
};

}  // namespace velorina
