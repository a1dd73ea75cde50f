// Timings of the data layer on a register of realistic size:
//   velorina-bench [--members=N] [benchmark options]
#include "bench_database.h"
#include "bench_floor.h"
#include "bench_start.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "member_generator.h"
#include "silent_prompt.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace velorina {
namespace {

// A program folder holding a database with memberCount members, and a store on it.
class BenchRegister {
  public:
    BenchRegister(int memberCount, bool onServer) : memberCount_(memberCount) {
        const QString path = createBenchDatabase(folder_);
        {
            SqliteConnection connection(path, DataStore::defaultPassword());
            MemberGenerator().fill(connection, memberCount);
        }
        if (onServer) {
            moveBenchDatabaseToServer(folder_);
        }
        store_ = std::make_unique<DataStore>(folder_.path(), DataStore::defaultPassword(), prompt_);
    }

    DataStore& store() { return *store_; }
    int memberCount() const { return memberCount_; }
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }

  private:
    int memberCount_;
    QTemporaryDir folder_;
    SilentPrompt prompt_;
    std::unique_ptr<DataStore> store_;
};

// One unit of work after the first: open, look the user up, close.
void unitOfWork(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    store.AbreDB();
    store.FechaDB();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBSenha where Usuario = ?"),
                            CursorUse::Lookup, {MemberGenerator::userName()});
        const QString hash =
            store.rs().eof() ? QString() : store.rs().text(QStringLiteral("senha"));
        store.FechaDB();
        cpu.stop();
        if (hash.isEmpty()) {
            state.SkipWithError("the user was not found");
            break;
        }
    }
    RawConnection raw(bench.databasePath());
    const QByteArray lookup =
        "SELECT * FROM TBSenha WHERE Usuario = '" + MemberGenerator::userName().toUtf8() + "'";
    const double floor = medianCpuMs(201, [&] {
        raw.execute("BEGIN");
        stepEveryColumn(raw.handle(), lookup.constData());
        raw.execute("COMMIT");
    });
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floor);
}

// One unit of work that writes: begun as the writer, the user's row read and written back,
// committed. On the server this is the round trips of a save.
void writeUnitOfWork(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from TBSenha where Usuario = ?"),
                            CursorUse::Lookup, {MemberGenerator::userName()});
        const bool found = !store.rs().eof();
        if (found) {
            store.rs().setField(QStringLiteral("senha"), store.rs().text(QStringLiteral("senha")));
            store.rs().update();
        }
        unit.commit();
        cpu.stop();
        if (!found) {
            state.SkipWithError("the user was not found");
            break;
        }
    }
    RawConnection raw(bench.databasePath());
    const QByteArray write = "UPDATE TBSenha SET senha = senha WHERE Usuario = '" +
                             MemberGenerator::userName().toUtf8() + "'";
    const double floor = medianCpuMs(201, [&] {
        raw.execute("BEGIN IMMEDIATE");
        raw.execute(write.constData());
        raw.execute("COMMIT");
    });
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floor);
}

// The floor of a read: the plain step loop over the same rows and columns, on its own
// connection, as the median of a few runs.
double stepFloorMs(BenchRegister& bench, const char* sql) {
    RawConnection raw(bench.databasePath());
    return medianCpuMs(5, [&] { stepEveryColumn(raw.handle(), sql); });
}

// Bytes the shared record set holds for its rows once opened on every member for lookups
// (a set opened for a list holds one row at a time).
double recordSetBytes(DataStore& store) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT * FROM TBMembros"), CursorUse::Lookup);
    const auto bytes = static_cast<double>(store.rs().bytesHeld());
    store.FechaDB();
    return bytes;
}

// Every member row through the record set, reading the fields a list shows.
void readAllMembers(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM TBMembros"), CursorUse::List);
        RecordSet& rs = store.rs();
        int read = 0;
        for (; !rs.eof(); rs.moveNext(), ++read) {
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Membro")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Dia1")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Mes1")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("OndeCongrega")));
            benchmark::DoNotOptimize(rs.text(QStringLiteral("registro")));
        }
        store.FechaDB();
        cpu.stop();
        if (read != bench.memberCount()) {
            state.SkipWithError("not every member was read");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                stepFloorMs(bench,
                            "SELECT Membro, Dia1, Mes1, OndeCongrega, registro "
                            "FROM TBMembros"));
    state.counters["heldMB"] = recordSetBytes(store) / 1e6;
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The floor for reading the members: a plain step loop over the same file and columns.
void plainStepLoop(benchmark::State& state, BenchRegister& bench) {
    RawConnection raw(bench.databasePath());
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros");
        if (bytes == 0) {
            state.SkipWithError("no member was read");
            break;
        }
    }
    state.counters["textMB"] = static_cast<double>(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The members in name order through the program's connection (its own text comparison).
void orderByNameProgram(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        store.AbreDB();
        const qint64 bytes = stepEveryColumn(store.fileConnection().handle(),
                                             "SELECT * FROM TBMembros ORDER BY Membro");
        store.FechaDB();
        cpu.stop();
        if (bytes == 0) {
            state.SkipWithError("no member was read");
            break;
        }
    }
    // The floor: the same rows ordered by the engine's own NOCASE.
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                stepFloorMs(bench, "SELECT * FROM TBMembros ORDER BY Membro"));
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The same query on the same data, ordered by the engine's own NOCASE.
void orderByNameBuiltIn(benchmark::State& state, BenchRegister& bench) {
    RawConnection raw(bench.databasePath());
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        const qint64 bytes =
            stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros ORDER BY Membro");
        cpu.stop();
        if (bytes == 0) {
            state.SkipWithError("no member was read");
            break;
        }
    }
    // The floor: the same rows unordered.
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                stepFloorMs(bench, "SELECT * FROM TBMembros"));
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The members in name order read through the record set, as a list fills.
void orderByNameRecordSet(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM TBMembros ORDER BY Membro"),
                            CursorUse::List);
        RecordSet& rs = store.rs();
        int read = 0;
        for (; !rs.eof(); rs.moveNext(), ++read) {
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Membro")));
        }
        store.FechaDB();
        cpu.stop();
        if (read != bench.memberCount()) {
            state.SkipWithError("not every member was read");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()),
                stepFloorMs(bench, "SELECT Membro FROM TBMembros ORDER BY Membro"));
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// Every upgrade procedure on a file that already has everything they add.
void schemaUpgradeUpToDate(benchmark::State& state, BenchRegister& bench) {
    SchemaUpgrade upgrade(bench.store());
    upgrade.runAll();
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        upgrade.runAll();
        cpu.stop();
    }
    // Nothing to add: the floor is reading the schema once.
    RawConnection raw(bench.databasePath());
    const double floor =
        medianCpuMs(5, [&] { stepEveryColumn(raw.handle(), "SELECT * FROM sqlite_master"); });
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floor);
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    const int members = takeCountOption(argc, argv, "--members=", 10000);
    const bool onServer = takeServerOption(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    BenchRegister bench(members, onServer);
    const std::string suffix =
        "/members:" + std::to_string(members) + (onServer ? "/servidor" : "");
    benchmark::RegisterBenchmark(("UnitOfWorkLookup" + suffix).c_str(), unitOfWork, std::ref(bench))
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RegisterBenchmark(("UnitOfWorkWrite" + suffix).c_str(), writeUnitOfWork,
                                 std::ref(bench))
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    if (onServer) {
        // The rest reads the file's engine directly.
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    const auto timed = [&](const char* name, void (*function)(benchmark::State&, BenchRegister&)) {
        benchmark::RegisterBenchmark((name + suffix).c_str(), function, std::ref(bench))
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    };
    timed("PlainStepLoop", plainStepLoop);
    timed("ReadAllMembers", readAllMembers);
    timed("OrderByMembroBuiltInNocase", orderByNameBuiltIn);
    timed("OrderByMembroProgram", orderByNameProgram);
    timed("OrderByMembroRecordSet", orderByNameRecordSet);
    benchmark::RegisterBenchmark(("SchemaUpgradeRunAllUpToDate" + suffix).c_str(),
                                 schemaUpgradeUpToDate, std::ref(bench))
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
