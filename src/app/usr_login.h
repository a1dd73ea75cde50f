#pragma once

#include "app/screen.h"
#include "keys/slot_file.h"

#include <optional>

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

    // The new password asked of a user whose password is too short to protect the church's
    // key, before the file moves to it (shown instead of the login fields then).
    void cmdNovaSenha_Click();
    // "Restaurar uma cópia" (beside the first-user offer, and in the recovery code's
    // frame): a copy chosen as a file. A copy this computer's key does not open asks for
    // the recovery code and a user and password, which make the slot file anew.
    void cmdRestaurarCopia_Click();
    // The recovery code's frame (FrameCodigo): the code, the user and a new password.
    // Restores the chosen copy with them, or rebuilds a lost or damaged slot file.
    void cmdUsarCodigo_Click();
    void cmdVoltarCodigo_Click();
    void txtUsuarioCodigo_Change();
    void txtSenhaCodigo_Change();
    void txtConfirmaSenhaCodigo_Change();
    // Whether the recovery code's frame is shown.
    bool asksRecoveryCode() const { return form_.at(QStringLiteral("FrameCodigo")).visible; }

    // Whether the users and the church came from the slot file (no database read yet).
    bool readsSlotFile() const { return slots_.has_value(); }

  private:
    // Lists the church and the users from the slot file; false when there is none.
    bool loadFromSlotFile();
    void loginWithSlot(const QString& userName, QString& typed);
    void loginToOlderFile(int index, const QString& typed);
    // After an older file's password check: moves it to the church's own key, with a
    // slot for this user (and for every user whose password it keeps in clear).
    void moveOlderFile(const QString& userName, const QString& password);
    // The church key of the copies made from the server; the code of a key made now.
    std::optional<RecoveryCode> openServerKey(const QString& userName, const QString& password);
    // After the server accepted the password: the key, the main menu, and the recovery
    // sheet offered when the key was made now.
    void enterServer(const QString& userName, const QString& password);
    // The upkeep made once the key is open, then the main menu; false when the check of the
    // file ended the program instead.
    bool openChurch();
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

    // Shows the recovery code's frame: for the copy at path, or for the slot file of this
    // computer's database when path is empty.
    void askRecoveryCode(const QString& copy);
    // Offers the recovery sheet of the code just made.
    void offerRecoverySheet(const RecoveryCode& code);

    std::optional<SlotFile> slots_;
    QString codeCopy_;    // the copy the recovery code is asked for; empty: the slot file
    QString movingUser_;  // the user asked for a new password before the move
};

}  // namespace velorina
