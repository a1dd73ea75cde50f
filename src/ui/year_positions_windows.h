#pragma once

#include "ui/register_window.h"

namespace velorina {

// The council's positions per year, UsrCargosConselho.
class CargosConselhoWindow : public RegisterWindow {
    Q_OBJECT
  public:
    CargosConselhoWindow(ProgramSession& session, QWidget* parent);
};

// The deacons' board positions per year, UsrJunta.
class JuntaWindow : public RegisterWindow {
    Q_OBJECT
  public:
    JuntaWindow(ProgramSession& session, QWidget* parent);
};

}  // namespace velorina
