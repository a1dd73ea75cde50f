#pragma once

#include "ui/screen_window.h"

namespace velorina {

class UsrMovimentacao;

// The movements window: the kinds of movement, the chosen kind's member list and inputs,
// Record and Clear, and the list of active members.
class MovimentacaoWindow : public ScreenWindow {
    Q_OBJECT
  public:
    MovimentacaoWindow(ProgramSession& session, QWidget* parent);
    void load() override;

  private:
    UsrMovimentacao& logic();
    QWidget* buildKinds();
    QWidget* buildMemberLists();
    QWidget* buildInputs();
};

}  // namespace velorina
