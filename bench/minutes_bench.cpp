// Timings of the minutes book on a real window (offscreen platform):
//   velorina-minutes-bench [--minutes=N] [benchmark options]
// A book of twenty years: N minutes (1,000 by default) shared among the council (most of
// them), the deacons' board and the assembly, each with a page of text and its presence, and
// a roll whose movements cite the council's minutes. Opening the book (the window built,
// the whole book read with what cites each minute, the council's minutes listed) and
// searching it for a word (case and accents aside) should each take under 200 ms.
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "minutes/usr_livro_atas.h"
#include "silent_prompt.h"
#include "ui/form_binder.h"
#include "ui/livro_atas_window.h"
#include "ui/program_session.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace velorina {
namespace {

// The roll has this many members; each movement's member code wraps modulo this count, so every
// citation names an existing member.
constexpr int kMembers = 2000;
// Only reported beside the timings as a counter; nothing here fails when it is exceeded.
constexpr double kBudgetMs = 200;

// Six paragraphs, each tagged with the minute's number and the paragraph's, so no two pages are
// alike; every page carries "orçamento", the word the search looks for without case or accents.
QString pageOfText(int number) {
    QString text;
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        text += QStringLiteral(
                    "Aos dias do mês, reuniu-se o Conselho em sessão ordinária, sob a "
                    "presidência do pastor, para tratar da admissão de membros, do "
                    "orçamento e da programação de número %1-%2. ")
                    .arg(number)
                    .arg(paragraph);
        text += u'\n';
    }
    return text;
}

// The folder is declared before the session, so the session, which uses the prompt and the
// folder's database, is destroyed first.
class MinutesBook {
  public:
    explicit MinutesBook(int minutes) : minutes_(minutes) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        // Every row goes in one transaction, committed before the session opens the file.
        connection.execute(QStringLiteral("BEGIN"));
        connection.execute(QStringLiteral(
            "INSERT INTO TbIgrejas (Igreja) VALUES ('IGREJA PRESBITERIANA DE VILA NOVA')"));
        // Names are padded to five digits, for example "MEMBRO 00042".
        for (int member = 1; member <= kMembers; ++member) {
            connection.execute(
                QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Professo) VALUES (?, "
                               "'SIM', 'SIM')"),
                {QStringLiteral("MEMBRO %1").arg(member, 5, 10, QChar(u'0'))});
        }
        // A cycle of five: three council minutes, then one of the deacons' board, then one of the
        // assembly, so three fifths of the book is the council's.
        const char* bodies[] = {"CONSELHO", "CONSELHO", "CONSELHO", "JUNTA DIACONAL",
                                "ASSEMBLEIA GERAL"};
        // Each body numbers its own minutes from 1, so the same number appears once in each of the
        // three bodies.
        int numbers[3] = {0, 0, 0};
        const QDate first(2006, 1, 1);
        for (int minute = 0; minute < minutes; ++minute) {
            const int body = minute % 5;
            // Bodies 0 to 2 count as the council (0), body 3 as the board (1), body 4 as the
            // assembly (2); minute 8 has body 3, so it is the board's.
            const int which = body < 3 ? 0 : body - 2;
            const int number = ++numbers[which];
            // One minute a week from the first of January 2006; 1,000 minutes span 7,000 days,
            // about nineteen years.
            const QDate day = first.addDays(minute * 7);
            connection.execute(
                QStringLiteral("INSERT INTO TBAtas (Orgao, Numero, Data, Tipo, Local, Presidente, "
                               "Secretario, Presentes, ComungantesRol, Texto, Situacao) VALUES "
                               "(?, ?, ?, 'ORDINÁRIA', 'TEMPLO', 'REV. JOÃO', 'PAULO MOTA', 0, "
                               "0, ?, 'APROVADA')"),
                {QString::fromLatin1(bodies[body]), number, formatShortDate(day),
                 pageOfText(number)});
            // Seven presences per minute; CodigoAta is minute + 1, matching the minutes' codes
            // when they are numbered from 1 in insertion order.
            for (int present = 0; present < 7; ++present) {
                connection.execute(
                    QStringLiteral("INSERT INTO TBAtaPresencas (CodigoAta, Nome, "
                                   "CodigoMembro) VALUES (?, ?, ?)"),
                    {minute + 1, QStringLiteral("PRESBÍTERO %1").arg(present), present + 1});
            }
            // Only council minutes are cited, three movements each; minute 700's third citation
            // goes to member (2100 + 2) % 2000 + 1 = 103, and Ata holds the council's own number
            // as text.
            if (which == 0) {
                for (int cited = 0; cited < 3; ++cited) {
                    connection.execute(
                        QStringLiteral("INSERT INTO TBMovimentos (CodigoMembro, Tipo, Data, Ata) "
                                       "VALUES (?, 'PROFISSÃO DE FÉ', ?, ?)"),
                        {(minute * 3 + cited) % kMembers + 1, formatShortDate(day),
                         QString::number(number)});
                }
            }
        }
        connection.execute(QStringLiteral("COMMIT"));
        session_ = std::make_unique<ProgramSession>(folder_.path(), DataStore::defaultPassword(),
                                                    prompt_, &QDate::currentDate, [] {});
    }

    ProgramSession& session() { return *session_; }
    int minutes() const { return minutes_; }
    // The plain step loop over what the book reads: every minute, presence and citation.
    double stepFloorMs() const {
        RawConnection raw(QDir(folder_.path()).filePath(DataStore::databaseFileName()));
        // The median of five runs of the three scans.
        return medianCpuMs(5, [&] {
            stepEveryColumn(raw.handle(), "SELECT * FROM TBAtas");
            stepEveryColumn(raw.handle(), "SELECT * FROM TBAtaPresencas");
            // Only movements that cite a minute are read, as the book reads its citations.
            stepEveryColumn(raw.handle(), "SELECT * FROM TBMovimentos WHERE Ata <> ''");
        });
    }

  private:
    int minutes_;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<ProgramSession> session_;
};

// Opening the book: the window is built, shown, reads the book and lists the council's.
void openBook(benchmark::State& state, MinutesBook& bench) {
    // Only construction, show, load and one event pass are counted; checking and teardown are left
    // out.
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        auto window = std::make_unique<LivroAtasWindow>(bench.session(), nullptr);
        window->show();
        window->load();
        QCoreApplication::processEvents();
        cpu.stop();
        state.PauseTiming();
        auto& logic = static_cast<UsrLivroAtas&>(window->screen());
        // The list must hold the council's minutes: minutes whose index mod 5 is 0, 1 or 2, which
        // is (N·3 + 4) / 5; for N = 7 that is minutes 0, 1, 2, 5 and 6, and (21 + 4) / 5 = 5.
        const bool whole = logic.index().minutes().size() == static_cast<size_t>(bench.minutes()) &&
                           logic.form().at(QStringLiteral("LstAtas")).rows.size() ==
                               static_cast<size_t>((bench.minutes() * 3 + 4) / 5);
        // The window is freed and its pending events handled while paused, so no teardown spills
        // into the next timed iteration.
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the book was not read whole");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs());
    state.counters["budget_ms"] = kBudgetMs;
    state.SetItemsProcessed(state.iterations() * bench.minutes());
}

// A word searched in the open book: the book read again and every text looked through.
void searchWord(benchmark::State& state, MinutesBook& bench) {
    // The window is built and loaded once, untimed; only the search itself is measured.
    auto window = std::make_unique<LivroAtasWindow>(bench.session(), nullptr);
    window->show();
    window->load();
    QCoreApplication::processEvents();
    auto& logic = static_cast<UsrLivroAtas&>(window->screen());
    logic.form().setText(QStringLiteral("txtBuscaPalavra"), QStringLiteral("ORCAMENTO"));
    // With the word in every page, the number narrows the list to one minute 17 per body, three in
    // all, which needs at least 85 minutes (the assembly's 17th is minute 84).
    logic.form().setText(QStringLiteral("txtBuscaNumero"), QStringLiteral("17"));
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        logic.controlEvent(QStringLiteral("cmdBuscar"));
        window->binder().push();
        QCoreApplication::processEvents();
        cpu.stop();
        // Checked on every iteration, so a search that stops finding the three fails the run.
        if (logic.form().at(QStringLiteral("LstAtas")).rows.size() != 3) {
            state.SkipWithError("the search did not find the three minutes numbered 17");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                bench.stepFloorMs());
    state.counters["budget_ms"] = kBudgetMs;
    state.SetItemsProcessed(state.iterations() * bench.minutes());
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    // The platform is chosen before QApplication is built, as Qt fixes it at construction.
    chooseOffscreenUnlessSet();
    const int minutes = takeCountOption(argc, argv, "--minutes=", 1000);
    QApplication application(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a book of %d minutes...\n", minutes);
    // Built once and passed by reference to both benchmarks; it holds a temporary folder and a
    // session and cannot be copied.
    MinutesBook bench(minutes);
    for (const auto& [name, run] : {std::pair{std::string("OpenBook"), &openBook},
                                    std::pair{std::string("SearchWord"), &searchWord}}) {
        // For example "OpenBook/minutes:1000".
        const std::string label = name + "/minutes:" + std::to_string(minutes);
        benchmark::RegisterBenchmark(label.c_str(), run, std::ref(bench))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
