#pragma once

#include "ui/register_window.h"

namespace velorina {

// The congregations screen UsrCongregacoes.
class CongregacoesWindow : public RegisterWindow {
    Q_OBJECT
  public:
    CongregacoesWindow(ProgramSession& session, QWidget* parent);
};

}  // namespace velorina
