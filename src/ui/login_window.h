/*
 * Login screen window, built over UsrLogin logic; its church panel is built apart.
 */
#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrLogin;

class LoginWindow : public ScreenWindow {
    Q_OBJECT
  public:
    explicit LoginWindow(ProgramSession& session);
    void load() override;

  private:
    UsrLogin& logic();
    void buildChurchPanel(QWidget* panel);
};

}  // namespace velorina
