#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrMensagem;

// The small message window the main menu's exit uses.
class ExitDialog : public ScreenWindow {
    Q_OBJECT
  public:
    ExitDialog(ProgramSession& session, QWidget* parent);
    void load() override;

  private:
    UsrMensagem& logic();
};

}  // namespace velorina
