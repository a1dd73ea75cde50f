#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrCarteirinhas;

// "Carteirinhas de membro": the check of a card ("Verificar carteirinha"), the church's
// public key and the known churches, and the printing of cards and of the album.
class CarteirinhasWindow : public ScreenWindow {
    Q_OBJECT
  public:
    CarteirinhasWindow(ProgramSession& session, QWidget* parent);
    void load() override;

  private:
    UsrCarteirinhas& logic();
};

}  // namespace velorina
