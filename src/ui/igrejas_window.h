#pragma once

#include "ui/register_window.h"

namespace velorina {

// The church record screen USRIgrejas.
class IgrejasWindow : public RegisterWindow {
    Q_OBJECT
  public:
    IgrejasWindow(ProgramSession& session, QWidget* parent);
};

}  // namespace velorina
