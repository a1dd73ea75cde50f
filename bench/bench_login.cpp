/*
 * Opens a ProgramSession on the folder with the default password and today's date, shows the main
 * menu, and lets pending events run before handing the session back.
 */
#include "bench_login.h"

#include "data/data_store.h"
#include "ui/program_session.h"

#include <QCoreApplication>
#include <QDate>

namespace velorina {

std::unique_ptr<ProgramSession> logInToMainMenu(const QString& programFolder, Prompt& prompt) {
    auto session = std::make_unique<ProgramSession>(programFolder, DataStore::defaultPassword(),
                                                    prompt, &QDate::currentDate, nullptr);
    session->showMainMenu();
    QCoreApplication::processEvents();
    return session;
}

}  // namespace velorina
