// The cold read of the member roll through the engine's stock page routines and through the
// program's page cipher (see page_cipher.h), on a generated register:
//   velorina-page-cipher-bench [--members=N]   (N is 100,000 unless given)
// Each run opens a new connection (its key already derived), then steps through every column
// of every member: the engine reads and deciphers every page of the roll. The two ways run
// in interleaved pairs; the medians are printed, the stock routines being the floor.
#include "bench_database.h"
#include "bench_floor.h"
#include "count_option.h"
#include "data/data_store.h"
#include "data/page_cipher.h"
#include "data/sqlite_connection.h"
#include "member_generator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velorina {
namespace {

constexpr const char* kRoll = "SELECT * FROM TBMembros";
constexpr int kPairs = 9;

struct ColdRead {
    double cpuMs = 0;
    qint64 bytes = 0;
};

// One cold read; with the page cipher installed or not. No other connection is open, so the
// engine makes its routine table anew for this one.
ColdRead coldRead(const QString& path, bool pageCipher) {
    if (pageCipher) {
        usePageCipherCache();
    }
    RawConnection raw(path);
    raw.execute("SELECT count(*) FROM sqlite_master");
    if (pageCipherCacheInUse() != pageCipher) {
        throw std::runtime_error("the page routines are not the ones asked for");
    }
    const double start = processCpuMs();
    const qint64 bytes = stepEveryColumn(raw.handle(), kRoll);
    return {processCpuMs() - start, bytes};
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace
}  // namespace velorina

int main(int argc, char** argv) {
    using namespace velorina;
    QCoreApplication application(argc, argv);
    const int members = takeCountOption(argc, argv, "--members=", 100000);
    std::fprintf(stderr, "Preparing a register of %d members...\n", members);
    QTemporaryDir folder;
    const QString path = createBenchDatabase(folder);
    {
        SqliteConnection connection(path, DataStore::defaultPassword());
        MemberGenerator().fill(connection, members);
    }
    std::vector<double> stock;
    std::vector<double> cipher;
    for (int pair = 0; pair < kPairs; ++pair) {
        const ColdRead plain = coldRead(path, false);
        const ColdRead kept = coldRead(path, true);
        if (plain.bytes != kept.bytes || plain.bytes == 0) {
            std::fprintf(stderr, "the two reads differ: %lld and %lld bytes\n",
                         static_cast<long long>(plain.bytes), static_cast<long long>(kept.bytes));
            return 1;
        }
        stock.push_back(plain.cpuMs);
        cipher.push_back(kept.cpuMs);
    }
    const double floorMs = median(stock);
    const double cipherMs = median(cipher);
    std::printf("%-40s %12s %12s %8s\n", "what", "cpu_ms", "floor_ms", "x_floor");
    std::printf("%-40s %12.1f %12.1f %8.2f\n",
                ("PageCipherColdRead/members:" + std::to_string(members)).c_str(), cipherMs,
                floorMs, cipherMs / floorMs);
    return 0;
}
