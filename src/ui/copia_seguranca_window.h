#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrCopiaSeguranca;

// The backup screen: "Copiar agora", the list of known copies and the restore buttons.
class CopiaSegurancaWindow : public ScreenWindow {
    Q_OBJECT
  public:
    CopiaSegurancaWindow(ProgramSession& session, QWidget* parent);
    void load() override;

  private:
    UsrCopiaSeguranca& logic();
};

}  // namespace velorina
