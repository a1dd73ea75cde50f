/*
 * Declares the users window; its constructor builds the widgets and binds them to the logic.
 */
#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrAlterarSenha;

class UsersWindow : public ScreenWindow {
    Q_OBJECT
  public:
    UsersWindow(ProgramSession& session, QWidget* parent);
    void load() override;

  private:
    UsrAlterarSenha& logic();
};

}  // namespace velorina
