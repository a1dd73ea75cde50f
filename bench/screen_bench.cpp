// Opening and closing each screen window on a register of realistic size:
//   velorina-screen-bench [--members=N] [benchmark options]
// Each figure is printed beside the plain step loop over every member row (the most any
// screen could have to read) and, for the screens that list the members, beside the step
// loop over the columns their lists show.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_login.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"
#include "ui/dados_window.h"
#include "ui/membros_window.h"
#include "ui/movimentacao_window.h"
#include "ui/oficiais_window.h"
#include "ui/pastores_window.h"
#include "ui/program_session.h"
#include "ui/report_console_window.h"
#include "ui/users_window.h"
#include "ui/year_positions_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace velorina {
namespace {

class BenchRegister {
  public:
    explicit BenchRegister(int memberCount) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, memberCount);
        session_ = logInToMainMenu(folder_.path(), prompt_);
    }
    ProgramSession& session() { return *session_; }
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }

  private:
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
};

using Factory = std::function<ScreenWindow*(ProgramSession&)>;

// The window built, shown, loaded and drawn, then closed and freed.
void openAndClose(benchmark::State& state, BenchRegister& bench, const Factory& factory) {
    QCoreApplication::processEvents();
    releaseFreeMemory();
    const double before = memoryInUseMb();
    double held = 0;
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        ScreenWindow* window = factory(bench.session());
        window->show();
        window->load();
        QCoreApplication::processEvents();
        cpu.stop();
        state.PauseTiming();
        held = memoryInUseMb() - before;
        const bool shown = window->isVisible();
        state.ResumeTiming();
        cpu.start();
        delete window;
        QCoreApplication::processEvents();
        cpu.stop();
        if (!shown) {
            state.SkipWithError("the window did not open");
            break;
        }
    }
    RawConnection raw(bench.databasePath());
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                medianCpuMs(3, [&] { stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros"); }));
    state.counters["openMB"] = held;
}

template <typename Window>
Factory make() {
    return [](ProgramSession& session) { return new Window(session, nullptr); };
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    QApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BenchRegister bench(members);
    const std::string suffix = "/members:" + std::to_string(members);
    const std::pair<const char*, Factory> screens[] = {
        {"MemberRegister", make<MembrosWindow>()},
        {"Movements", make<MovimentacaoWindow>()},
        {"Pastors", make<PastoresWindow>()},
        {"Officers", make<OficiaisWindow>()},
        {"Council", make<CargosConselhoWindow>()},
        {"Board", make<JuntaWindow>()},
        {"Users", make<UsersWindow>()},
        {"StatisticsSheet", make<DadosWindow>()},
        {"ReportConsole", make<ReportConsoleWindow>()},
    };
    for (const auto& [name, factory] : screens) {
        benchmark::RegisterBenchmark(
            ("OpenAndClose" + std::string(name) + suffix).c_str(),
            [&bench, factory](benchmark::State& state) { openAndClose(state, bench, factory); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
