// Timings of the statistics sheet on generated registers of 10,000 and 100,000 members whose
// movements history was rebuilt from their roll dates (as an older file gets it):
//   velorina-statistics-bench [benchmark options]
//
// - BM_OpenYearSheet: the sheet opened on last year, its figures counted from the history.
// - BM_HistoryFloor: the floor beside it: a bare engine loop stepping through the same
//   history rows with the members' sex, reading each value and nothing more.
#include "app/error_report.h"
#include "app/program_context.h"
#include "bench_database.h"
#include "data/data_store.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "reports/report_viewer.h"
#include "silent_prompt.h"
#include "statistics/usr_dados.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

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
        SqliteStatement count =
            connection.prepare(QStringLiteral("SELECT count(*) FROM TBMovimentos"));
        historyRows_ = count.step() ? count.columnInt64(0) : 0;
        if (historyRows_ < members) {
            throw std::runtime_error("the history was not filled");
        }
    }

    ProgramContext& context() { return context_; }
    const QString& path() const { return path_; }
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

Register& registerOf(int members) {
    static std::map<int, std::unique_ptr<Register>> registers;
    auto& kept = registers[members];
    if (!kept) {
        kept = std::make_unique<Register>(members);
    }
    return *kept;
}

void BM_OpenYearSheet(benchmark::State& state) {
    Register& church = registerOf(static_cast<int>(state.range(0)));
    NoViewer viewer;
    for (auto _ : state) {
        UsrDados sheet(church.context(), viewer);
        sheet.Form_Load();
        const Form& form = sheet.form();
        const int onRoll = form.text(QStringLiteral("txtCTotalFim")).toInt() +
                           form.text(QStringLiteral("txtNTotalFim")).toInt();
        if (sheet.shownYear().isEmpty() || onRoll <= 0) {
            state.SkipWithError("the sheet did not count the roll");
            return;
        }
        benchmark::DoNotOptimize(onRoll);
    }
    state.counters["history_rows"] = static_cast<double>(church.historyRows());
}

void BM_HistoryFloor(benchmark::State& state) {
    Register& church = registerOf(static_cast<int>(state.range(0)));
    SqliteConnection connection(church.path(), DataStore::defaultPassword());
    for (auto _ : state) {
        SqliteStatement rows = connection.prepare(
            QStringLiteral("SELECT h.CodigoMembro, m.Sexo, h.Tipo, h.Forma, h.Data, "
                           "h.Comungante FROM TBMovimentos h INNER JOIN TBMembros m ON "
                           "m.Codigo = h.CodigoMembro"));
        qint64 read = 0;
        while (rows.step()) {
            for (int column = 0; column < 6; ++column) {
                read += rows.columnText(column).size();
            }
        }
        if (read == 0) {
            state.SkipWithError("no history read");
            return;
        }
        benchmark::DoNotOptimize(read);
    }
}

BENCHMARK(BM_OpenYearSheet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
