#pragma once

#include "scenario_script.h"
#include "support/faulty_disk.h"
#include "support/scripted_prompt.h"
#include "support/smtp_test_server.h"
#include "support/temporary_program_folder.h"

#include <QRect>
#include <QRegularExpressionMatch>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace velorina {
class ProgramSession;
class SqliteConnection;
class StationLock;
}  // namespace velorina

namespace velorina::testing {

// Raised by a step that did not find what it expected.
struct StepFailure {
    QString what;
};

// Ends the running step as failed, saying why.
[[noreturn]] void fail(const QString& what);
// Fails the step with its usage when it was given fewer than minimum arguments.
void requireCount(const QStringList& args, qsizetype minimum, const QString& usage);

// Runs one scenario file against the real windows of the program, started in a fresh
// temporary program folder holding a fresh database.
class ScenarioRunner {
  public:
    // shotsFolder: where "shot" saves its pictures.
    ScenarioRunner(QString scenarioFile, QString shotsFolder);
    ~ScenarioRunner();

    // Returns true when every step passed; otherwise failure() tells which and why.
    bool run();
    const QString& failure() const { return failure_; }

  private:
    using Handler = std::function<void(const QStringList& args)>;
    void addSteps();
    // Steps and expectations about printed reports (scenario_report_steps.cpp).
    void addReportSteps();
    // Steps about the database file: cut, copied, held by another connection
    // (scenario_file_steps.cpp).
    void addFileSteps();
    // The tests' own e-mail server and what it received (scenario_mail_steps.cpp).
    void addMailSteps();
    // The screen's size and whether windows fit it (scenario_screen.cpp).
    void addScreenSteps();
    bool readSteps(const QString& path, std::vector<ScenarioStep>& steps, int depth);
    void runStep(const ScenarioStep& step);
    void settle();

    void takeFocus(const QString& name);
    QWidget* activeWindow() const;
    // The window in front: a modal one (a report preview) before the program's screens.
    QWidget* frontWindow() const;
    QWidget* find(const QString& name) const;
    template <typename T>
    T* findAs(const QString& name) const;
    QString programPath(const QString& relative) const;
    QString scenarioPath(const QString& relative) const;
    QString databaseRows(const QString& sql) const;
    QString programFileKey() const;
    // Takes the oldest message not yet checked, which must match regex whole ({program}
    // standing for the program folder); fails the step otherwise.
    QRegularExpressionMatch takeMessageLike(const QString& regex);

    QString scenarioFile_;
    QString shotsFolder_;
    TemporaryProgramFolder folder_;
    ScriptedPrompt prompt_;
    std::unique_ptr<FaultyDisk> disk_;  // outlives the program's connections
    std::unique_ptr<ProgramSession> session_;
    std::unique_ptr<SqliteConnection> holder_;  // another station holding the file
    std::unique_ptr<StationLock> otherCopy_;    // another copy of the program running
    std::unique_ptr<SmtpTestServer> smtp_;      // the e-mail server messages go to
    std::map<QString, Handler> handlers_;
    std::map<QString, Handler> expectations_;  // further "expect WHAT" forms, by WHAT
    QString failure_;
    // What a bare "expect fits" checks: the size named by the "screen" step, and how far
    // windows may scroll on it ("scrolling", "vertical", or empty for not at all).
    QSize fitsScreen_;
    QString fitsScrolling_;
    std::map<QString, QRect> places_;  // where "remember" found controls
    std::map<QString, QString> kept_;  // what "keep" took from messages, by name
};

}  // namespace velorina::testing
