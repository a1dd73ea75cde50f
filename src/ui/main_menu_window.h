/*
 * Main menu window over UsrPrincipal logic; Escape does not close it.
 */
#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrPrincipal;

class MainMenuWindow : public ScreenWindow {
    Q_OBJECT
  public:
    explicit MainMenuWindow(ProgramSession& session);
    void load() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    UsrPrincipal& logic();
};

}  // namespace velorina
