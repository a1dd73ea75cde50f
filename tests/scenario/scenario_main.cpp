// Runs scenario files against the program's real windows on Qt's offscreen platform:
//   velorina-scenario FILE...
// prints "PASS <file>" or "FAIL <file>:<line>: <what>" for each and exits non-zero when
// any failed. A crash or abort inside a step is reported as that step's failure.
#include "crash_report.h"
#include "scenario_runner.h"
#include "scenario_screen.h"
#include "ui/application_setup.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// The offscreen platform warns about window operations it cannot carry out (raise,
// size hints); those say nothing about the scenario, so they are left out of the output.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(u"This plugin does not support")) {
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    velorina::testing::installCrashReport();
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A scenario that names its screen's size gets a screen of that size.
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        files << QString::fromLocal8Bit(argv[i]);
    }
    const QTemporaryDir platformFolder;
    if (!velorina::testing::prepareOffscreenScreen(velorina::testing::screenAskedFor(files),
                                                   platformFolder.path())) {
        std::fprintf(stderr, "cannot write the offscreen screen's configuration\n");
        return 2;
    }
    QApplication application(argc, argv);
    velorina::setUpBrazilianPortuguese(application);
    velorina::setUpProgramIdentity(application);
    velorina::setUpKeyboard(application);
    QApplication::setQuitOnLastWindowClosed(false);

    QString shots = qEnvironmentVariable("VELORINA_SHOTS_DIR");
    if (shots.isEmpty()) {
        shots = QStringLiteral(VELORINA_BUILD_DIR "/screenshots");
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "uso: velorina-scenario ARQUIVO...\n");
        return 2;
    }
    int failures = 0;
    for (const QString& file : files) {
        velorina::testing::ScenarioRunner runner(file, shots);
        if (runner.run()) {
            std::printf("PASS %s\n", file.toLocal8Bit().constData());
        } else {
            ++failures;
            std::printf("FAIL %s\n", runner.failure().toLocal8Bit().constData());
        }
        std::fflush(stdout);
    }
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
