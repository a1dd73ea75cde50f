#pragma once

#include "ui/register_window.h"

namespace velorina {

// The officers screen UsrCadOficiais.
class OficiaisWindow : public RegisterWindow {
    Q_OBJECT
  public:
    OficiaisWindow(ProgramSession& session, QWidget* parent);
};

}  // namespace velorina
