// Timings of the register lists on real windows (offscreen platform):
//   velorina-list-bench [--rows=N] [benchmark options]
// The church register is filled with N rows, as a register of that size would show them.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "registers/usr_igrejas.h"
#include "silent_prompt.h"
#include "ui/form_binder.h"
#include "ui/igrejas_window.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace velorina {
namespace {

const QString kList = QStringLiteral("LstIgreja");
constexpr int kNameColumn = 1;

// A program folder whose church register holds rowCount rows, and a session on it.
class ChurchRegister {
  public:
    explicit ChurchRegister(int rowCount) : rowCount_(rowCount) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fillChurches(connection, rowCount);
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, [] {});
    }

    ProgramSession& session() { return *session_; }
    int rowCount() const { return rowCount_; }
    // The plain step loop over the church rows, as the median CPU milliseconds of a few runs.
    double stepFloorMs(const char* sql) const {
        RawConnection raw(QDir(folder_.path()).filePath(DataStore::databaseFileName()));
        return medianCpuMs(5, [&] { stepEveryColumn(raw.handle(), sql); });
    }

  private:
    int rowCount_;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
};

// Opening the church register: the window is built, shown, loads its list and is drawn.
void openChurchRegister(benchmark::State& state, ChurchRegister& bench) {
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        auto window = std::make_unique<IgrejasWindow>(bench.session(), nullptr);
        window->show();
        window->load();
        QCoreApplication::processEvents();
        cpu.stop();
        state.PauseTiming();
        auto* list = qobject_cast<QTreeView*>(window->binder().control(kList));
        const int shown = list == nullptr ? 0 : list->model()->rowCount();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (shown < bench.rowCount()) {
            state.SkipWithError("the church list did not show every row");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs("SELECT * FROM TbIgrejas"));
    state.SetItemsProcessed(state.iterations() * bench.rowCount());
}

// A click on the name column's header of the loaded list, as the screen's logic sees it.
void sortChurchListLogic(benchmark::State& state, ChurchRegister& bench) {
    UsrIgrejas screen(bench.session().context());
    screen.Form_Load();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        screen.listHeaderClicked(kNameColumn);
        cpu.stop();
        if (screen.form()[kList].rows.size() != static_cast<size_t>(bench.rowCount())) {
            state.SkipWithError("the sort lost rows");
            break;
        }
    }
    // The floor: the engine's own sort of the same rows on the same column.
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs("SELECT * FROM TbIgrejas ORDER BY Igreja"));
    state.SetItemsProcessed(state.iterations() * bench.rowCount());
}

// The same click on the window: the list is sorted, the rows go back into the widget and
// the window is drawn.
void sortChurchListWindow(benchmark::State& state, ChurchRegister& bench) {
    IgrejasWindow window(bench.session(), nullptr);
    window.show();
    window.load();
    QCoreApplication::processEvents();
    auto* list = qobject_cast<QTreeView*>(window.binder().control(kList));
    if (list == nullptr) {
        throw std::runtime_error("the church list is missing");
    }
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        emit list->header()->sectionClicked(kNameColumn);
        QCoreApplication::processEvents();
        cpu.stop();
        if (list->model()->rowCount() != bench.rowCount()) {
            state.SkipWithError("the sorted list lost rows");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs("SELECT * FROM TbIgrejas ORDER BY Igreja"));
    state.SetItemsProcessed(state.iterations() * bench.rowCount());
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    const int rows = takeCountOption(argc, argv, "--rows=", 10000);
    QApplication application(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a church register of %d rows...\n", rows);
    ChurchRegister bench(rows);
    const std::string suffix = "/rows:" + std::to_string(rows);
    const auto timed = [&](const char* name, void (*function)(benchmark::State&, ChurchRegister&)) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function, std::ref(bench))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    };
    timed("OpenChurchRegister", openChurchRegister);
    timed("SortChurchListLogic", sortChurchListLogic);
    timed("SortChurchListWindow", sortChurchListWindow);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
