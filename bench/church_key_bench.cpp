// Timings of opening the church key, beside the floor of opening the file with it:
//   velorina-keys-bench [benchmark options]
// OpenSlotAtProgramCost: a user's slot opened with the password at the cost the program
// makes slots with (Argon2id, libsodium's moderate limits): what a login spends before the
// file opens. UnknownUserAtProgramCost: a name with no slot, which must take as long.
// OpenFileWithRawKey (the floor): the database file opened with the church key given raw,
// its schema read, as every connection does.
#include "bench_floor.h"
#include "bench_start.h"
#include "data/sqlite_connection.h"
#include "keys/church_key.h"
#include "keys/slot_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace velorina {
namespace {

const QString kUser = QStringLiteral("secretaria");
const QString kPassword = QStringLiteral("senha da secretaria");
constexpr int kTables = 40;  // about as many as the church's file has

// A church's key, a slot file with one slot at the program's cost, and a database file
// enciphered with the key.
class ChurchKeyBench {
  public:
    ChurchKeyBench()
        : key_(ChurchKey::fromRecoveryCode(RecoveryCode::generate())),
          slotFile_(QStringLiteral("Igreja Presbiteriana"), key_),
          path_(folder_.filePath(QStringLiteral("BDAROLVASTRA.mdb"))) {
        if (!slotFile_.setUserSlot(kUser, kPassword, key_, SlotCost::programCost()).isEmpty()) {
            throw std::runtime_error("cannot make the slot");
        }
        SqliteConnection made(path_, key_.sqlcipherKeyText(), true);
        for (int table = 0; table < kTables; ++table) {
            made.execute(QStringLiteral("CREATE TABLE T%1 (Codigo INTEGER PRIMARY KEY, Nome TEXT, "
                                        "Endereco TEXT, Data TEXT)")
                             .arg(table));
        }
        made.execute(QStringLiteral("INSERT INTO T0 (Nome) VALUES ('MEMBRO')"));
    }

    const SlotFile& slotFile() const { return slotFile_; }
    const ChurchKey& key() const { return key_; }
    const QString& path() const { return path_; }

  private:
    QTemporaryDir folder_;
    ChurchKey key_;
    SlotFile slotFile_;
    QString path_;
};

// Opens the file with the key and reads its one row; false when it did not open.
bool openFile(const ChurchKeyBench& bench) {
    SqliteConnection connection(bench.path(), bench.key().sqlcipherKeyText());
    Statement rows = connection.prepare(QStringLiteral("SELECT Nome FROM T0"));
    return rows.step() && rows.value(0).toString() == QStringLiteral("MEMBRO");
}

void openFileWithRawKey(benchmark::State& state, const ChurchKeyBench& bench) {
    for (auto _ : state) {
        if (!openFile(bench)) {
            state.SkipWithError("the file did not open with its key");
            break;
        }
    }
}

void openSlot(benchmark::State& state, const ChurchKeyBench& bench, const QString& user,
              SlotOpening::Status expected) {
    const double floorMs = medianCpuMs(20, [&bench] { openFile(bench); });
    TimedCpu cpu;
    for (auto _ : state) {
        cpu.start();
        const SlotOpening opening = bench.slotFile().openChurchKey(user, kPassword);
        cpu.stop();
        if (opening.status != expected ||
            (expected == SlotOpening::Status::Opened && !(*opening.key == bench.key()))) {
            state.SkipWithError("the slot did not answer as it should");
            break;
        }
    }
    reportFloor(state, cpu.totalMs() / static_cast<double>(state.iterations()), floorMs);
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    QCoreApplication application(argc, argv);
    if (!takeBenchmarkArguments(argc, argv)) {
        return 1;
    }
    std::fprintf(stderr, "Making a slot at the program's cost and a file under its key...\n");
    const ChurchKeyBench bench;
    benchmark::RegisterBenchmark("OpenSlotAtProgramCost", openSlot, std::cref(bench), kUser,
                                 SlotOpening::Status::Opened)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("UnknownUserAtProgramCost", openSlot, std::cref(bench),
                                 QStringLiteral("ninguém"), SlotOpening::Status::UnknownUser)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("OpenFileWithRawKey", openFileWithRawKey, std::cref(bench))
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
