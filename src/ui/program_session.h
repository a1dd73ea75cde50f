#pragma once

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace velorina {

class PreviewReportViewer;
class Prompt;
class ScreenWindow;
class UsrPrincipal;

// One run of the program: the data store, the error report and the windows, and the way
// between them (login, main menu, register screens shown modally over it, the exit).
class ProgramSession : public QObject, public Navigator {
    Q_OBJECT
  public:
    using WindowFactory = std::function<ScreenWindow*(ProgramSession&, QWidget* parent)>;

    ProgramSession(const QString& programFolder, const QString& password, Prompt& prompt,
                   std::function<QDate()> today, std::function<void()> programEnded);
    ~ProgramSession() override;

    // Shows the login screen (which opens the database, locating it when missing).
    void start();
    bool ended() const { return ended_; }

    DataStore& store() { return store_; }
    Prompt& prompt() { return prompt_; }
    ErrorReport& report() { return report_; }
    ProgramContext& context() { return context_; }

    // The open window of that screen name, or null.
    ScreenWindow* window(const QString& screen) const;
    // Every open window, the most recently opened last.
    std::vector<ScreenWindow*> openWindows() const;

    // The register screens the main menu can open, by screen name.
    void addScreen(const QString& screen, WindowFactory factory);
    QStringList screenNames() const;

    // Navigator
    void showMainMenu() override;
    void closeScreen(const QString& screen) override;
    void openScreen(const QString& screen) override;
    void endProgram() override;
    void returnToLogin() override;

    // A window's close box was used. False when the window stays open (the main menu,
    // whose close box asks first).
    bool windowClosedByUser(const QString& screen);

  private:
    // Joins the other copies of the program and decides how the file is opened; true when
    // it has its church's key, so that it is checked after the login.
    bool churchKeyedAtStart();
    void show(ScreenWindow* window, bool modal);
    void forget(const QString& screen);
    void giveBackMainMenu();
    // Whether a screen other than the login and the main menu is open.
    bool screenOverMenu() const;
    UsrPrincipal* mainMenuLogic() const;

    Prompt& prompt_;
    DataStore store_;
    ErrorReport report_;
    ProgramContext context_;
    std::function<void()> programEnded_;
    std::map<QString, WindowFactory> factories_;
    std::vector<QPointer<ScreenWindow>> windows_;
    std::unique_ptr<PreviewReportViewer> sheetViewer_;  // shows the recovery sheet
    bool ended_ = false;
};

}  // namespace velorina
