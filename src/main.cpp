/*
 * Starts the program. It sets up the Qt application and chooses the data folder, then builds the
 * session with a prompt, a source for today's date and an end callback. It wires the application's
 * end and failure handlers to the session and runs the event loop unless the session already ended
 * while starting.
 */
#include "app/error_report.h"
#include "data/data_folder.h"
#include "data/database_settings.h"
#include "ui/application_setup.h"
#include "ui/guarded_application.h"
#include "ui/program_session.h"
#include "ui/qt_prompt.h"

#include <QStandardPaths>
#include <QWidget>

int main(int argc, char** argv) {
    velorina::GuardedApplication application(argc, argv);
    velorina::setUpBrazilianPortuguese(application);
    velorina::setUpProgramIdentity(application);
    velorina::setUpKeyboard(application);
    // Closing windows does not quit the program; only the session's end callback does.
    QApplication::setQuitOnLastWindowClosed(false);

    // The database, its backups and velorina.ini live beside the program when its folder can
    // be written, and in the user's data folder (~/.local/share/Velorina) when it is installed.
    const QString dataFolder = velorina::prepareDataFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    velorina::QtPrompt prompt;
    // QCoreApplication::exit has no effect before exec starts a loop, so this flag catches an end
    // that comes during session.start().
    bool ended = false;
    velorina::ProgramSession session(dataFolder, velorina::configuredDatabasePassword(dataFolder),
                                     prompt, &QDate::currentDate, [&ended] {
                                         ended = true;
                                         QCoreApplication::exit(0);
                                     });
    application.setEndHandler([&session] { session.endProgram(); });
    application.setFailureHandler([&session](QObject* receiver, const std::exception& error) {
        // A receiver that is not a widget reports an empty screen name.
        auto* widget = qobject_cast<QWidget*>(receiver);
        const QString screen = widget ? widget->window()->objectName() : QString();
        session.report().reportFailure(QStringLiteral("Formulário ") + screen,
                                       QStringLiteral("evento"), error);
    });
    session.start();
    if (ended) {
        return 0;
    }
    return QApplication::exec();
}
