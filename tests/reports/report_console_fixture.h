#pragma once

#include "app/error_report.h"
#include "app/program_context.h"
#include "data/data_store.h"
#include "reports/report_designer.h"
#include "reports/report_viewer.h"
#include "reports/usr_rel_aniversario_sede.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

namespace velorina::testing {

struct QuietNavigator : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

// Records the reports shown instead of opening previews.
struct RecordingViewer : ReportViewer {
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override {
        shown.push_back(designer.name);
        lastRows = std::move(rows);
    }
    QStringList shown;
    std::vector<StagingRow> lastRows;
};

// The report console over a fresh database filled from a fixture register, with the
// date fixed at 13/12/2026.
class ReportConsoleTest : public ::testing::Test {
  public:
    void SetUp() override;

    void runSql(const QString& sql);
    void loadFixture(const QString& name);
    void openConsole();
    // A filter combo set as if the user had chosen the entry.
    void choose(const QString& combo, const QString& text);
    // The rows of a table as stored, one line each, cells joined by "|".
    QString tableText(const QString& table);
    // The rows this station staged for a report table, in the same layout (see stagedLines).
    QString stagedText(const QString& table);
    // The lines of a reference kept under tests/reports/references.
    static QString reference(const QString& name);

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    ErrorReport report{store, prompt};
    QuietNavigator navigator;
    ProgramContext context{store, prompt, report, navigator, [] { return QDate(2026, 12, 13); }};
    RecordingViewer viewer;
    std::unique_ptr<UsrRelAniversarioSede> console;
};

}  // namespace velorina::testing
