#pragma once

#include "ui/register_window.h"

namespace velorina {

// The pastors screen UsrCadPastores.
class PastoresWindow : public RegisterWindow {
    Q_OBJECT
  public:
    PastoresWindow(ProgramSession& session, QWidget* parent);
};

}  // namespace velorina
