// Timings of the data layer on a register of realistic size:
//   velorina-bench [--members=N] [benchmark options]
#include "bench_database.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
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
    explicit BenchRegister(int memberCount) : memberCount_(memberCount) {
        const QString path = createBenchDatabase(folder_);
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, memberCount);
    }

    DataStore& store() { return store_; }
    int memberCount() const { return memberCount_; }
    QString databasePath() const {
        return QDir(folder_.path()).filePath(DataStore::databaseFileName());
    }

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
    state.counters["heldMB"] = recordSetBytes(store) / 1e6;
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// A connection to the same file straight through the engine's API, opened and cached as the
// program's own; no collation or function of the program installed, so NOCASE is the
// engine's own.
class RawConnection {
  public:
    explicit RawConnection(const QString& path) {
        const QByteArray file = path.toUtf8();
        const QByteArray key = DataStore::defaultPassword().toUtf8();
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_key(db_, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            throw std::runtime_error("cannot open the benchmark database");
        }
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Steps through every row of sql, taking the text of every column as a reader must at
// least do; returns the bytes of text seen.
qint64 stepEveryColumn(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    const int columns = sqlite3_column_count(statement);
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            bytes += sqlite3_column_bytes(statement, i);
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

// The floor for reading the members: a plain step loop over the same file and columns.
void plainStepLoop(benchmark::State& state, BenchRegister& bench) {
    RawConnection raw(bench.databasePath());
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros");
    }
    state.counters["textMB"] = static_cast<double>(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The members in name order through the program's connection (its own text comparison).
void orderByNameProgram(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    for (auto _ : state) {
        store.AbreDB();
        benchmark::DoNotOptimize(stepEveryColumn(store.connection().handle(),
                                                 "SELECT * FROM TBMembros ORDER BY Membro"));
        store.FechaDB();
    }
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The same query on the same data, ordered by the engine's own NOCASE.
void orderByNameBuiltIn(benchmark::State& state, BenchRegister& bench) {
    RawConnection raw(bench.databasePath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            stepEveryColumn(raw.handle(), "SELECT * FROM TBMembros ORDER BY Membro"));
    }
    state.SetItemsProcessed(state.iterations() * bench.memberCount());
}

// The members in name order read through the record set, as a list fills.
void orderByNameRecordSet(benchmark::State& state, BenchRegister& bench) {
    DataStore& store = bench.store();
    for (auto _ : state) {
        store.AbreDB();
        store.openRecordSet(QStringLiteral("SELECT * FROM TBMembros ORDER BY Membro"),
                            CursorUse::List);
        RecordSet& rs = store.rs();
        for (; !rs.eof(); rs.moveNext()) {
            benchmark::DoNotOptimize(rs.text(QStringLiteral("Membro")));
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

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    const int members = takeCountOption(argc, argv, "--members=", 10000);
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
