#include "app/error_report.h"
#include "data/data_store.h"
#include "data/database_settings.h"
#include "data/db_error.h"
#include "data/prompt.h"
#include "ui/application_setup.h"
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    velorina::setUpBrazilianPortuguese(application);

    const QString programFolder = QCoreApplication::applicationDirPath();
    velorina::QtPrompt prompt;
    velorina::DataStore store(programFolder, velorina::configuredDatabasePassword(programFolder),
                              prompt);
    velorina::ErrorReport report(store, prompt);
    store.setCloseErrorHandler([&report](const velorina::DbError& error) {
        report.MostraErro(QStringLiteral("Módulo Module1"), QStringLiteral("FechaDB"),
                          error.number(), error.description());
    });

    try {
        store.AbreDB();
        store.FechaDB();
    } catch (const velorina::ProgramEndRequested&) {
        return 0;
    }

    QMainWindow window;
    window.setWindowTitle(velorina::programTitle());
    window.setCentralWidget(new QLabel(velorina::programTitle()));
    window.resize(640, 400);
    window.show();
    return QApplication::exec();
}
