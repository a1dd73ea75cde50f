#pragma once

#include "app/screen.h"

namespace velorina {

// Users and passwords: registers a user, changes a password after checking the previous
// one, deletes a user.
class UsrAlterarSenha : public Screen {
  public:
    explicit UsrAlterarSenha(ProgramContext& context);

    void Form_Load();
    void Option6_Click();  // new-user mode
    void Option4_Click();  // change-password mode
    void CBUsuario_Click();
    // Typing in a field lower-cases it (CBUsuario and the six text fields).
    void fieldChanged(const QString& control);
    void CadastraSenha_Click();
    void cmdalterasenha_Click();
    void cmdExcluirUsuario_Click();

  private:
    void LoadSenha();
    void refreshUsersList();
    bool versenha();
    void Limpar();
    void refuseUserGone();
    int chosenUserIndex() const;

    qint64 chosenCode_ = -1;
};

}  // namespace velorina
