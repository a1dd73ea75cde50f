// Timings of the statistics screen's charts on a real window (offscreen platform):
//   velorina-charts-bench [--members=N] [benchmark options]
// A register of N members (100,000 by default) whose history spans the last ten years:
// three admissions in four recorded in one of those years, the rest taken from the roll,
// and a death or a transfer for one member in ten. Showing the "Gráficos" tab counts the
// ten years, today's roll by age and congregation and the Sunday school, and draws the
// chosen chart; it should take under 500 ms.
//
// floor_ms: the plain step loop over the rows the charts read (the members' code, sex,
// birth and congregation, and the history rows).
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "statistics/usr_dados.h"
#include "ui/dados_window.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace velorina {
namespace {

class ChartsRegister {
  public:
    explicit ChartsRegister(int members) {
        const QString path = createBenchDatabase(folder_);
        const int firstYear = QDate::currentDate().year() - 10;
        {
            SqliteConnection connection(path, DataStore::defaultPassword());
            MemberGenerator().fill(connection, members);
            connection.execute(QStringLiteral(
                "UPDATE TBMembros SET FormaAdmissao = CASE Codigo % 5 WHEN 0 THEN 'JÁ ERA "
                "MEMBRO' WHEN 1 THEN 'TRANSFERÊNCIA' WHEN 2 THEN 'PROFISSÃO DE FÉ' WHEN 3 THEN "
                "'BATISMO' ELSE 'JURISDIÇÃO' END"));
            connection.execute(QStringLiteral("DROP TABLE TBMovimentos"));
        }
        {
            SilentPrompt prompt;
            DataStore store(folder_.path(), DataStore::defaultPassword(), prompt);
            SchemaUpgrade(store).AtualizaMovimentos();
        }
        SqliteConnection connection(path, DataStore::defaultPassword());
        connection.execute(QStringLiteral("BEGIN"));
        // Three admissions in four recorded when they happened, over the ten years.
        connection.execute(QStringLiteral("UPDATE TBMovimentos SET Fonte = 'MOVIMENTAÇÃO', Data = "
                                          "printf('%02d/%02d/%04d', 1 + CodigoMembro % 28, "
                                          "1 + CodigoMembro % 12, ? + CodigoMembro % 10) "
                                          "WHERE Tipo = 'ADMISSÃO' AND CodigoMembro % 4 <> 0"),
                           {firstYear});
        // A death or a transfer for one member in ten, a year or two after the admission.
        connection.execute(
            QStringLiteral("INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Comungante, "
                           "Fonte) SELECT Codigo, CASE Codigo % 20 WHEN 3 THEN 'FALECIMENTO' "
                           "ELSE 'TRANSFERÊNCIA' END, printf('%02d/%02d/%04d', 1 + Codigo % 28, "
                           "1 + (Codigo + 5) % 12, ? + min(9, Codigo % 10 + 1)), 'SIM', "
                           "'MOVIMENTAÇÃO' FROM TBMembros WHERE Codigo % 10 = 3"),
            {firstYear});
        connection.execute(QStringLiteral("COMMIT"));
        Statement count = connection.prepare(QStringLiteral("SELECT count(*) FROM TBMovimentos"));
        historyRows_ = count.step() ? count.columnInt64(0) : 0;
        if (historyRows_ < members) {
            throw std::runtime_error("the history was not filled");
        }
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, [] {});
    }

    ProgramSession& session() { return *session_; }
    qint64 historyRows() const { return historyRows_; }

    // The plain step loop over the rows the charts read.
    double stepFloorMs() const {
        RawConnection raw(QDir(folder_.path()).filePath(DataStore::databaseFileName()));
        return medianCpuMs(5, [&] {
            stepEveryColumn(raw.handle(), "SELECT Codigo, Sexo FROM TBMembros");
            stepEveryColumn(raw.handle(),
                            "SELECT CodigoMembro, Tipo, Forma, Data, Comungante, Fonte "
                            "FROM TBMovimentos");
            stepEveryColumn(raw.handle(),
                            "SELECT Codigo, Sexo, Dia1, Mes1, Ano1, OndeCongrega FROM TBMembros");
        });
    }

  private:
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
    qint64 historyRows_ = 0;
};

// The statistics window open on its sheet; the timed part is showing the "Gráficos" tab.
void openCharts(benchmark::State& state, ChartsRegister& bench) {
    TimedCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<DadosWindow>(bench.session(), nullptr);
        window->show();
        window->load();
        QCoreApplication::processEvents();
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabDados"));
        state.ResumeTiming();

        cpu.start();
        tabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
        cpu.stop();

        state.PauseTiming();
        auto* chooser = window->findChild<QComboBox*>(UsrDados::kChartChooser);
        auto* view = window->findChild<QChartView*>(QStringLiteral("GrafGrafico"));
        const bool drawn = chooser != nullptr && chooser->count() == 6 && view != nullptr &&
                           view->chart()->series().size() == 1 &&
                           view->chart()->series().front()->isVisible();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!drawn) {
            state.SkipWithError("the charts were not counted and drawn");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs());
    state.counters["budget_ms"] = 500;
    state.counters["history_rows"] = static_cast<double>(bench.historyRows());
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    const int members = takeCountOption(argc, argv, "--members=", 100000);
    QApplication application(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing %d members with ten years of history...\n", members);
    ChartsRegister bench(members);
    const std::string name = "OpenCharts/members:" + std::to_string(members);
    benchmark::RegisterBenchmark(name.c_str(), openCharts, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
