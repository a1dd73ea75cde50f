// Timings of the data layer on a register of realistic size:
//   velorina-bench [--members=N] [benchmark options]
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"
#include "silent_prompt.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <functional>

namespace velorina {
namespace {

// A program folder holding a database with memberCount members, and a store on it.
class BenchRegister {
  public:
    explicit BenchRegister(int memberCount) : memberCount_(memberCount) {
        if (!folder_.isValid()) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        const QString path = QDir(folder_.path()).filePath(DataStore::databaseFileName());
        QString reason;
        if (!createFreshDatabase(path, DataStore::defaultPassword(), QDate::currentDate(),
                                 &reason)) {
            throw std::runtime_error(reason.toStdString());
        }
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, memberCount);
    }

    DataStore& store() { return store_; }
    int memberCount() const { return memberCount_; }

  private:
    int memberCount_;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    DataStore store_{folder_.path(), DataStore::defaultPassword(), prompt_};
};

// One unit of work after the first: open, look the user up, close.
void unitOfWork(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    store.AbreDB();
    store.FechaDB();
    for (auto _ : state) {
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBSenha where Usuario = ?"),
                            CursorUse::Lookup, {MemberGenerator::userName()});
        benchmark::DoNotOptimize(store.rs().text(QStringLiteral("senha")));
        store.FechaDB();
    }
}

// Every member row through the record set, reading the fields a list shows.
void readAllMembers(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    for (auto _ : state) {
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM TBMembros"), CursorUse::List);
        RecordSet& rs = store.rs();
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Membro")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Dia1")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Mes1")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("OndeCongrega")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("registro")));
        }
        store.FechaDB();
    }
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// Every upgrade procedure on a file that already has everything they add.
void schemaUpgradeUpToDate(benchmark::State& state, BenchRegister& bench) {
    SchemaUpgrade upgrade(bench.store());
    upgrade.runAll();
    for (auto _ : state) {
        upgrade.runAll();
    }
}

// Takes "--members=N" out of the arguments; the rest are Google Benchmark's.
int takeMemberCount(int& argc, char** argv) {
    int members = 10000;
    const char* option = "--members=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            members = std::stoi(argv[i] + std::strlen(option));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return members;
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    const int members = takeMemberCount(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BenchRegister bench(members);
    const std::string suffix = "/members:" + std::to_string(members);
    benchmark::RegisterBenchmark(("UnitOfWorkLookup" + suffix).c_str(), unitOfWork, std::ref(bench))
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RegisterBenchmark(("ReadAllMembers" + suffix).c_str(), readAllMembers,
                                 std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RegisterBenchmark(("SchemaUpgradeRunAllUpToDate" + suffix).c_str(),
                                 schemaUpgradeUpToDate, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
