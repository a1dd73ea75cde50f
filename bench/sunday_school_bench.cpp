// Timings of the Sunday school's attendance grid on a real window (offscreen platform):
//   velorina-sunday-school-bench [--students=N] [benchmark options]
// One class of N students (200 by default) met on 13 days of the current quarter, with
// three students in four present each day. Opening the window builds it, reads the school
// and fills the grid of students against days; it should take well under 100 ms.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "silent_prompt.h"
#include "sundayschool/school_data.h"
#include "sundayschool/usr_escola_dominical.h"
#include "ui/escola_dominical_windows.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace velorina {
namespace {

// Number of weekly lessons inserted, so the grid must have this many day columns after its first
// day column, for example kFirstDayColumn + 13.
constexpr int kDays = 13;

// A temporary database holding one church, one active class with one teacher, N students enrolled
// in it and kDays lessons with their marks, and a session opened over it. Members are destroyed in
// reverse order, so session_ goes before folder_ removes the files.
class SchoolRegister {
  public:
    explicit SchoolRegister(int students) : students_(students) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        // All inserts run in one transaction, so thousands of rows are not committed one by one.
        connection.execute(QStringLiteral("BEGIN"));
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA PRESBITERIANA DE VILA NOVA')"));
        connection.execute(
            QStringLiteral("INSERT INTO TBEDClasses (Classe, Ativa) VALUES ('ADULTOS', 'SIM')"));
        connection.execute(QStringLiteral(
            "INSERT INTO TBEDProfessores (CodigoClasse, CodigoMembro) VALUES (1, 1)"));
        const QDate today = QDate::currentDate();
        // Enrolments start 30 days before the quarter's first day, so every student is enrolled on
        // every lesson day.
        const QDate first = quarterStart(today.year(), quarterOf(today));
        for (int student = 1; student <= students; ++student) {
            // Names are padded to four digits, for example student 7 becomes "ALUNO 0007".
            connection.execute(QStringLiteral("INSERT INTO TBEDAlunos (Nome) VALUES (?)"),
                               {QStringLiteral("ALUNO %1").arg(student, 4, 10, QChar(u'0'))});
            connection.execute(QStringLiteral("INSERT INTO TBEDMatriculas (CodigoAluno, "
                                              "CodigoClasse, Inicio, Fim) VALUES (?, 1, ?, '')"),
                               {student, formatShortDate(first.addDays(-30))});
        }
        // Lesson dates fall 0, 7, … 84 days after the quarter's start. Each presence row uses day
        // + 1 as the lesson code, which takes the lessons to get codes 1 to kDays in insert order.
        for (int day = 0; day < kDays; ++day) {
            connection.execute(
                QStringLiteral("INSERT INTO TBEDAulas (CodigoClasse, Data, Visitantes, Biblias, "
                               "Oferta) VALUES (1, ?, '2', '10', '35,00')"),
                {formatShortDate(first.addDays(day * 7))});
            for (int student = 1; student <= students; ++student) {
                // A student is absent when (student + day) is divisible by 4, so three in four are
                // present each day. For example, on day 0 students 4, 8, 12 … are absent.
                if ((student + day) % 4 != 0) {
                    connection.execute(QStringLiteral("INSERT INTO TBEDPresencas (CodigoAula, "
                                                      "CodigoAluno) VALUES (?, ?)"),
                                       {day + 1, student});
                }
            }
        }
        connection.execute(QStringLiteral("COMMIT"));
        // The session is opened only after COMMIT, so it reads the filled file.
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, [] {});
    }

    ProgramSession& session() { return *session_; }
    int students() const { return students_; }
    // The plain step loop over what the grid shows: every student, every day, every mark.
    double stepFloorMs() const {
        // Opens the same file the session uses, by DataStore's file name inside the folder.
        RawConnection raw(QDir(folder_.path()).filePath(DataStore::databaseFileName()));
        return medianCpuMs(5, [&] {
            stepEveryColumn(raw.handle(), "SELECT * FROM TBEDAlunos");
            stepEveryColumn(raw.handle(), "SELECT * FROM TBEDMatriculas");
            stepEveryColumn(raw.handle(), "SELECT * FROM TBEDAulas");
            stepEveryColumn(raw.handle(), "SELECT CodigoAula, CodigoAluno FROM TBEDPresencas");
        });
    }

  private:
    int students_;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
};

// Opening the attendance: the window is built, shown, reads the school and shows the grid.
void openAttendanceGrid(benchmark::State& state, SchoolRegister& bench) {
    TimedCpu cpu;
    for (auto _ : state) {
        // The timed span covers building, showing and loading the window, plus the events that
        // queues, so queued work is counted too.
        cpu.start();
        auto window = std::make_unique<EscolaDominicalWindow>(bench.session(), nullptr);
        window->show();
        window->load();
        QCoreApplication::processEvents();
        cpu.stop();
        // Checking the grid and tearing the window down are paused out of the timing. The events
        // processed after the reset let each iteration end with no window left behind.
        state.PauseTiming();
        auto* grid = qobject_cast<QTreeView*>(window->binder().control(UsrEscolaDominical::kGrid));
        // If rows follow the students' order, row 1 is student 2, and (2 + 0) % 4 is 2, so the
        // first day's cell must show the present mark.
        const bool whole =
            grid != nullptr && grid->model()->rowCount() == bench.students() &&
            grid->model()->columnCount() == UsrEscolaDominical::kFirstDayColumn + kDays &&
            grid->model()->index(1, UsrEscolaDominical::kFirstDayColumn).data() ==
                UsrEscolaDominical::kPresent;
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the grid did not show every student, day and mark");
            // Leaving the loop still reports the floor and counters for the iterations run so far.
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs());
    state.counters["budget_ms"] = 100;
    // Items are grid cells: with 200 students, each iteration processes 200 × 13 = 2600.
    state.SetItemsProcessed(state.iterations() * bench.students() * kDays);
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    chooseOffscreenUnlessSet();
    // The student count is read before QApplication and the benchmark library parse the arguments;
    // it defaults to 200.
    const int students = takeCountOption(argc, argv, "--students=", 200);
    QApplication application(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a class of %d students over %d days...\n", students, kDays);
    SchoolRegister bench(students);
    const std::string name = "OpenAttendanceGrid/students:" + std::to_string(students);
    // Runs five repetitions and reports only their aggregates.
    benchmark::RegisterBenchmark(name.c_str(), openAttendanceGrid, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
