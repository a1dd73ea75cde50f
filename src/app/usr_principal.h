#pragma once

#include "app/screen.h"

#include <vector>

namespace velorina {

// The main menu: one button per register and the reports, the church check before every
// register but the church's own, and the exit with its backup.
class UsrPrincipal : public Screen {
  public:
    struct MenuButton {
        QString control;
        QString caption;
        QString tooltip;
        bool churchCheck;
        QString opens;  // the screen it opens, empty for none
    };
    static const std::vector<MenuButton>& menuButtons();

    explicit UsrPrincipal(ProgramContext& context);

    void Form_Load();
    // A menu button pressed (by its control name).
    void buttonClick(const QString& control);
    // A register screen has closed: the button panel comes back.
    void registerClosed();

  private:
    bool churchRegistered();

    QString churchName_;
};

// The exit dialog: asks whether to leave and, on "SIM", makes the backup and ends. The
// main window's close box and Alt+F4 open it too, so every way out is the same.
class UsrMensagem : public Screen {
  public:
    explicit UsrMensagem(ProgramContext& context);

    void prepareExit();
    void Commandsim_Click();
    void Commandnao_Click();
    // Opens the backup screen over the dialog, to take a copy home before leaving.
    void Commandcopia_Click();
};

}  // namespace velorina
