#pragma once

#include "app/screen.h"

namespace velorina {

// The login screen: names the church, lists the users, checks the password and opens the
// main menu. With no user registered yet it offers to create the first one.
class UsrLogin : public Screen {
  public:
    explicit UsrLogin(ProgramContext& context);

    void Form_Load();
    void Combo5_Click();           // a user chosen from the list
    void Combo5_Change();          // typing in the user box
    void Combo5_KeyPress_Enter();  // Enter in the user box
    void Combo5_LostFocus();       // leaving the user box
    void txtSenha_Change();
    void cmdLogin_Click();
    void cmdSair_Click();

    // The first-user offer (shown instead of the login fields while TBSenha is empty).
    bool offersFirstUser() const {
        return form_.at(QStringLiteral("FramePrimeiroUsuario")).visible;
    }
    void txtnovousuario_Change();
    void txtsenhanovo_Change();
    void txtconfirmasenhanovo_Change();
    void cmdPrimeiroUsuario_Click();
    // Imports an older Access database instead (offered beside the first user).
    void cmdImportar_Click();

    // The church panel's button: registers the church from the panel's fields. The panel
    // is offered only while no church is registered.
    void cmdCadigreja_Click();

  private:
    void loadUsers();
    void chooseUser(int index);
    void protectClearPasswords();
    int userIndexForTypedName() const;
    bool typedNameGoesOn() const;
    void chooseTypedUser();
    void showFirstUserOffer(bool offer);
    void enterMainMenu();
    // Checks and stores the church typed in the panel; false when it was refused.
    bool registerChurch();
};

}  // namespace velorina
