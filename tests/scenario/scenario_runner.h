#pragma once

#include "scenario_script.h"
#include "support/faulty_disk.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace velorina {
class ProgramSession;
}

namespace velorina::testing {

// Raised by a step that did not find what it expected.
struct StepFailure {
    QString what;
};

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
    void runStep(const ScenarioStep& step);
    void settle();

    void takeFocus(const QString& name);
    QWidget* activeWindow() const;
    QWidget* find(const QString& name) const;
    template <typename T>
    T* findAs(const QString& name) const;
    QString programPath(const QString& relative) const;
    QString scenarioPath(const QString& relative) const;
    QString databaseRows(const QString& sql) const;

    QString scenarioFile_;
    QString shotsFolder_;
    TemporaryProgramFolder folder_;
    ScriptedPrompt prompt_;
    std::unique_ptr<FaultyDisk> disk_;  // outlives the program's connections
    std::unique_ptr<ProgramSession> session_;
    std::map<QString, Handler> handlers_;
    std::map<QString, Handler> expectations_;  // further "expect WHAT" forms, by WHAT
    QString failure_;
};

}  // namespace velorina::testing
