#pragma once

#include "ui/register_window.h"

namespace velorina {

class UsrCadMembros;

// The member register UsrCadMembros: the member's fields in rows of related items, the
// four buttons and the member list.
class MembrosWindow : public RegisterWindow {
    Q_OBJECT
  public:
    MembrosWindow(ProgramSession& session, QWidget* parent);

  private:
    UsrCadMembros& members();
    void wireMemberEvents();
};

}  // namespace velorina
