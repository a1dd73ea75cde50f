// Timings of the statistics sheet on a generated register whose movements history was
// rebuilt from the roll dates (as an older file gets it):
//   velorina-statistics-bench [--members=N] [benchmark options]
//
// - BM_OpenYearSheet: the sheet opened on last year, its figures counted from the history;
//   its floor is the plain step loop over the rows the sheet reads (the members' code and
//   sex, then the history), reading each value and nothing more.
// - BM_PrintYearSheet: "Imprimir" of the sheet, staged and rendered to a PDF file, which
//   must have the pages the report engine lays the staged rows on; its floor is the same
//   step loop, since the sheet counts its figures again for the print.
#include "app/error_report.h"
#include "app/program_context.h"
#include "bench_database.h"
#include "bench_floor.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "pdf_pages.h"
#include "reports/report_engine.h"
#include "reports/report_viewer.h"
#include "silent_prompt.h"
#include "statistics/usr_dados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace velorina {
namespace {

struct NoNavigator : Navigator {
    void showMainMenu() override {}
    void closeScreen(const QString&) override {}
    void openScreen(const QString&) override {}
    void endProgram() override {}
};

struct NoViewer : ReportViewer {
    void showReport(const ReportDesigner&, std::vector<StagingRow>) override {}
};

// Renders each report shown to a PDF file and remembers the pages the engine laid out.
struct PdfViewer : ReportViewer {
    explicit PdfViewer(QString path) : path(std::move(path)) {}
    void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) override {
        ReportEngine engine(designer, std::move(rows), QDate::currentDate());
        laidOut = expectedPages(engine);
        if (!engine.writePdf(path, nullptr)) {
            throw std::runtime_error("cannot write the PDF");
        }
    }
    QString path;
    int laidOut = 0;
};

// A register of members with forms of admission, its history filled from the roll.
class Register {
  public:
    explicit Register(int members) {
        path_ = createBenchDatabase(folder_);
        {
            SqliteConnection connection(path_, DataStore::defaultPassword());
            MemberGenerator().fill(connection, members);
            connection.execute(QStringLiteral(
                "UPDATE TBMembros SET FormaAdmissao = CASE Codigo % 5 WHEN 0 THEN 'JÁ ERA "
                "MEMBRO' WHEN 1 THEN 'TRANSFERÊNCIA' WHEN 2 THEN 'PROFISSÃO DE FÉ' WHEN 3 THEN "
                "'BATISMO' ELSE 'JURISDIÇÃO' END"));
            connection.execute(QStringLiteral("DROP TABLE TBMovimentos"));
        }
        SchemaUpgrade(store_).AtualizaMovimentos();
        SqliteConnection connection(path_, DataStore::defaultPassword());
        Statement count = connection.prepare(QStringLiteral("SELECT count(*) FROM TBMovimentos"));
        historyRows_ = count.step() ? count.columnInt64(0) : 0;
        if (historyRows_ < members) {
            throw std::runtime_error("the history was not filled");
        }
    }

    ProgramContext& context() { return context_; }
    const QString& path() const { return path_; }
    QString pdfPath() const { return QDir(folder_.path()).filePath(QStringLiteral("sheet.pdf")); }
    qint64 historyRows() const { return historyRows_; }

  private:
    QTemporaryDir folder_;
    QString path_;
    SilentPrompt prompt_;
    DataStore store_{folder_.path(), DataStore::defaultPassword(), prompt_};
    ErrorReport report_{store_, prompt_};
    NoNavigator navigator_;
    ProgramContext context_{store_, prompt_, report_, navigator_};
    qint64 historyRows_ = 0;
};

// The plain step loop over what the sheet reads.
double historyFloorMs(Register& church) {
    RawConnection raw(church.path());
    return medianCpuMs(3, [&] {
        if (stepEveryColumn(raw.handle(), "SELECT Codigo, Sexo FROM TBMembros") == 0 ||
            stepEveryColumn(raw.handle(),
                            "SELECT CodigoMembro, Tipo, Forma, Data, Comungante "
                            "FROM TBMovimentos") == 0) {
            throw std::runtime_error("no history read");
        }
    });
}

// Whether the sheet shows the roll counted: a year and members on it.
bool countedTheRoll(const UsrDados& sheet) {
    const Form& form = sheet.form();
    const int onRoll = form.text(QStringLiteral("txtCTotalFim")).toInt() +
                       form.text(QStringLiteral("txtNTotalFim")).toInt();
    return !sheet.shownYear().isEmpty() && onRoll > 0;
}

void BM_OpenYearSheet(benchmark::State& state, Register& church) {
    NoViewer viewer;
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        UsrDados sheet(church.context(), viewer);
        sheet.Form_Load();
        cpu.stop();
        if (!countedTheRoll(sheet)) {
            state.SkipWithError("the sheet did not count the roll");
            return;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                historyFloorMs(church));
    state.counters["history_rows"] = static_cast<double>(church.historyRows());
    state.counters["file_mb"] = QFileInfo(church.path()).size() / 1e6;
}

void BM_PrintYearSheet(benchmark::State& state, Register& church) {
    PdfViewer viewer(church.pdfPath());
    UsrDados sheet(church.context(), viewer);
    sheet.Form_Load();
    TimedCpu cpu;
    for (auto _ : state) {
        QFile::remove(viewer.path);
        viewer.laidOut = 0;
        cpu.start();
        sheet.Imprimilista_Click();
        cpu.stop();
        state.PauseTiming();
        const int written = pdfPages(viewer.path);
        state.ResumeTiming();
        if (viewer.laidOut <= 0 || written != viewer.laidOut) {
            state.SkipWithError("the PDF does not have the sheet's pages");
            return;
        }
        state.counters["pages"] = written;
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                historyFloorMs(church));
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    Register church(members);
    const std::string suffix = "/members:" + std::to_string(members);
    const auto timed = [&](const char* name, void (*function)(benchmark::State&, Register&)) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function, std::ref(church))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
    };
    timed("BM_OpenYearSheet", BM_OpenYearSheet);
    timed("BM_PrintYearSheet", BM_PrintYearSheet);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
