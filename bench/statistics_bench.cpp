// Timings of the statistics sheet on generated registers of 10,000 and 100,000 members whose
// movements history was rebuilt from their roll dates (as an older file gets it):
//   velorina-statistics-bench [benchmark options]
//
// - BM_OpenYearSheet: the sheet opened on last year, its figures counted from the history.
// - BM_HistoryFloor: the floor beside it: bare engine loops stepping through the same rows
//   the sheet reads (the members' code and sex, then the history), reading each value and
//   nothing more.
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
#include <QFileInfo>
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
        Statement count =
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
    state.counters["file_mb"] = QFileInfo(church.path()).size() / 1e6;
}

void BM_HistoryFloor(benchmark::State& state) {
    Register& church = registerOf(static_cast<int>(state.range(0)));
    SqliteConnection connection(church.path(), DataStore::defaultPassword());
    const auto readAll = [&connection](const char* sql, int columns) {
        Statement rows = connection.prepare(QString::fromLatin1(sql));
        qint64 read = 0;
        while (rows.step()) {
            for (int column = 0; column < columns; ++column) {
                read += rows.columnText(column).size();
            }
        }
        return read;
    };
    for (auto _ : state) {
        const qint64 sexes = readAll("SELECT Codigo, Sexo FROM TBMembros", 2);
        const qint64 history =
            readAll("SELECT CodigoMembro, Tipo, Forma, Data, Comungante FROM TBMovimentos", 5);
        if (sexes == 0 || history == 0) {
            state.SkipWithError("no history read");
            return;
        }
        benchmark::DoNotOptimize(sexes + history);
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
