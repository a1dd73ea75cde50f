#include "ui/program_session.h"

#include "app/church_key_change.h"
#include "app/church_key_recovery.h"
#include "app/database_backup.h"
#include "app/database_startup.h"
#include "app/server_transfer.h"
#include "app/usr_principal.h"
#include "data/data_store.h"
#include "data/legacy/legacy_import.h"
#include "data/older_file_keys.h"
#include "data/station_lock.h"
#include "keys/slot_file_store.h"
#include "reports/recovery_sheet.h"
#include "ui/form_binder.h"
#include "ui/help_window.h"
#include "ui/login_window.h"
#include "ui/main_menu_window.h"
#include "ui/report_preview_dialog.h"
#include "ui/screen_catalog.h"
#include "ui/screen_window.h"
#include "ui/window_kit.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velorina {

ProgramSession::ProgramSession(const QString& programFolder, const QString& password,
                               Prompt& prompt, std::function<QDate()> today,
                               std::function<void()> programEnded)
    : prompt_(prompt),
      store_(programFolder, password, prompt),
      report_(store_, prompt),
      context_{store_, prompt, report_, *this, std::move(today)},
      programEnded_(std::move(programEnded)) {
    installLegacyImport(store_, prompt_);
    context_.openServer = [programFolder] { return openNamedServer(programFolder); };
    sheetViewer_ = std::make_unique<PreviewReportViewer>(prompt_, store_, context_.today);
    context_.showRecoverySheet = [this](const QString& church, const RecoveryCode& code) {
        // Over the screen in front; the login closes as the menu opens, and would take the
        // sheet with it.
        const std::vector<ScreenWindow*> open = openWindows();
        sheetViewer_->setParentWindow(
            open.empty() || open.back()->objectName() == u"UsrLogin" ? nullptr : open.back());
        showRecoverySheet(*sheetViewer_, church, context_.today(), code);
    };
    addRegisterScreens(*this);
    // F1 on any window opens the manual at that window's page.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(new HelpKey(this));
    }
}

ProgramSession::~ProgramSession() {
    for (const QPointer<ScreenWindow>& window : windows_) {
        delete window.data();
    }
}

void ProgramSession::addScreen(const QString& screen, WindowFactory factory) {
    factories_[screen] = std::move(factory);
}

QStringList ProgramSession::screenNames() const {
    QStringList names;
    for (const auto& entry : factories_) {
        names << entry.first;
    }
    return names;
}

void ProgramSession::start() {
    // An exit backup cut short (the program killed while copying) leaves its unfinished
    // copies, each up to the database's size; they are of no use.
    removeStaleBackupCopies(store_.programFolder());
    const bool checkedAfterLogin =
        !store_.onServer() && store_.settingProblem().isEmpty() && churchKeyedAtStart();
    // A database that cannot be read is said so and dealt with before the login: the login
    // must never take it for a new, empty one.
    if (!checkedAfterLogin && !databaseReadyAtStart(context_)) {
        endProgram();
        return;
    }
    auto* login = new LoginWindow(*this);
    windows_.emplace_back(login);
    login->load();
    if (ended_) {
        return;
    }
    show(login, false);
}

// A file with its church's key is opened only once a user's slot opens the key: the login
// lists what the slot file names, and the file is checked after the login. A file without
// a slot file is opened with the older key that opens it, and moves to a key of its own at
// the first login. A change of key cut short is finished or undone first.
bool ProgramSession::churchKeyedAtStart() {
    const QString database = store_.databasePath();
    if (!store_.stationLock().holdShared(kStartLockWaitMilliseconds)) {
        return false;  // another copy is restoring or moving the file: the check says so
    }
    finishInterruptedKeyChange(database);
    if (QFileInfo::exists(slotFilePathFor(database))) {
        return true;
    }
    if (store_.churchKey() == nullptr) {
        if (const std::optional<QString> key = olderKeyOpening(database, store_.programFolder())) {
            store_.useKeyText(*key);
            return false;
        }
        // No slot file, and no older key opens the file: the login asks for the recovery
        // code.
        return slotFileLost(database, store_.programFolder());
    }
    return false;
}

ScreenWindow* ProgramSession::window(const QString& screen) const {
    for (const QPointer<ScreenWindow>& window : windows_) {
        if (window && window->objectName() == screen) {
            return window.data();
        }
    }
    return nullptr;
}

std::vector<ScreenWindow*> ProgramSession::openWindows() const {
    std::vector<ScreenWindow*> open;
    for (const QPointer<ScreenWindow>& window : windows_) {
        if (window && window->isVisible()) {
            open.push_back(window.data());
        }
    }
    return open;
}

void ProgramSession::show(ScreenWindow* window, bool modal) {
    if (modal) {
        window->setWindowModality(Qt::WindowModal);
    }
    fitToScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void ProgramSession::showMainMenu() {
    auto* menu = new MainMenuWindow(*this);
    windows_.emplace_back(menu);
    show(menu, false);
    menu->load();
}

UsrPrincipal* ProgramSession::mainMenuLogic() const {
    ScreenWindow* menu = window(QStringLiteral("UsrPrincipal"));
    return menu ? static_cast<UsrPrincipal*>(&menu->screen()) : nullptr;
}

void ProgramSession::openScreen(const QString& screen) {
    const auto factory = factories_.find(screen);
    if (factory == factories_.end()) {
        if (!screenOverMenu()) {
            giveBackMainMenu();  // no such screen yet: the menu stays as it was
        }
        return;
    }
    // A screen opened from another screen (the statistics sheet from the report console)
    // is modal over it; the others over the main menu.
    const std::vector<ScreenWindow*> open = openWindows();
    QWidget* parent = open.empty() ? window(QStringLiteral("UsrPrincipal")) : open.back();
    ScreenWindow* opened = factory->second(*this, parent);
    windows_.emplace_back(opened);
    show(opened, true);
    opened->load();
}

void ProgramSession::forget(const QString& screen) {
    ScreenWindow* closing = window(screen);
    if (closing == nullptr) {
        return;
    }
    closing->closingBySession_ = true;
    closing->hide();
    closing->setObjectName(QString());
    closing->deleteLater();
}

void ProgramSession::giveBackMainMenu() {
    if (UsrPrincipal* menu = mainMenuLogic()) {
        menu->registerClosed();
        window(QStringLiteral("UsrPrincipal"))->binder().push();
    }
}

bool ProgramSession::screenOverMenu() const {
    for (ScreenWindow* open : openWindows()) {
        if (open->objectName() != u"UsrLogin" && open->objectName() != u"UsrPrincipal") {
            return true;
        }
    }
    return false;
}

void ProgramSession::closeScreen(const QString& screen) {
    const bool overMenu = screen != u"UsrLogin" && screen != u"UsrPrincipal";
    forget(screen);
    // The menu's panel comes back once no screen is left over it.
    if (overMenu && !screenOverMenu()) {
        giveBackMainMenu();
    }
}

bool ProgramSession::windowClosedByUser(const QString& screen) {
    if (screen == u"UsrPrincipal") {
        // The close box and Alt+F4 leave as "Sair" does: the exit dialog asks, and "SIM"
        // makes the backup. The menu stays until then.
        if (ScreenWindow* dialog = window(QStringLiteral("uSRmENSAGEM"))) {
            dialog->raise();
            dialog->activateWindow();
        } else {
            openScreen(QStringLiteral("uSRmENSAGEM"));
        }
        return false;
    }
    if (screen == u"UsrLogin") {
        endProgram();  // leaving the login ends the program at once, as its "Sair" does
        return true;
    }
    closeScreen(screen);
    return true;
}

void ProgramSession::returnToLogin() {
    for (const QPointer<ScreenWindow>& window : windows_) {
        if (window) {
            window->closingBySession_ = true;
            window->hide();
            window->setObjectName(QString());
            window->deleteLater();
        }
    }
    windows_.clear();
    store_.releaseFile();
    start();
}

void ProgramSession::endProgram() {
    if (ended_) {
        return;
    }
    ended_ = true;
    for (const QPointer<ScreenWindow>& window : windows_) {
        if (window) {
            window->closingBySession_ = true;
            window->hide();
            window->deleteLater();
        }
    }
    store_.releaseFile();
    // The last copy to end this way marks the file closed cleanly: the next start checks
    // its header and schema only.
    store_.stationLock().closeCleanly();
    if (programEnded_) {
        programEnded_();
    }
}

}  // namespace velorina
