#include "data/database_settings.h"
#include "ui/application_setup.h"
#include "ui/program_session.h"
#include "ui/qt_prompt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    velorina::setUpBrazilianPortuguese(application);
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programFolder = QCoreApplication::applicationDirPath();
    velorina::QtPrompt prompt;
    bool ended = false;
    velorina::ProgramSession session(programFolder,
                                     velorina::configuredDatabasePassword(programFolder), prompt,
                                     &QDate::currentDate, [&ended] {
                                         ended = true;
                                         QCoreApplication::exit(0);
                                     });
    session.start();
    if (ended) {
        return 0;
    }
    return QApplication::exec();
}
