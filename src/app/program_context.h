#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace velorina {

class Connection;
class DataStore;
class ErrorReport;
class Prompt;
class RecoveryCode;

// The screens' way to the rest of the program: opening and closing windows and ending.
class Navigator {
  public:
    virtual ~Navigator() = default;
    virtual void showMainMenu() = 0;  // after a successful login
    virtual void closeScreen(const QString& screen) = 0;
    virtual void openScreen(const QString& screen) = 0;  // a register screen, modal
    virtual void endProgram() = 0;                       // at once, no backup
    // Closes every screen and shows the login again (after the database was replaced).
    // Screens tested without a login have nowhere to return to, hence the empty default.
    virtual void returnToLogin() {}
};

// What every screen works with. Owned by the program (or a test); screens keep references.
struct ProgramContext {
    DataStore& store;
    Prompt& prompt;
    ErrorReport& report;
    Navigator& navigator;
    std::function<QDate()> today = &QDate::currentDate;
    // The user who logged in, for the records that name who did what.
    QString user = QString();
    // Opens the server named in velorina.ini, for moving the church there and back (see
    // ServerOpener in server_transfer.h). Left empty, no server is named.
    std::function<std::unique_ptr<Connection>()> openServer = {};
    // Shows the church's recovery sheet ("Folha de recuperação") for printing. Left empty
    // where nothing is printed.
    std::function<void(const QString& church, const RecoveryCode& code)> showRecoverySheet = {};
};

}  // namespace velorina
