/*
 * Measures floors for the benchmarks. RawConnection opens a file with the default password
 * straight through SQLite, and stepEveryColumn reads every column of a query as text. The memory
 * and CPU readers and reportFloor then put a timing beside what the bare engine costs.
 */
#include "bench_floor.h"

#include "data/data_store.h"
#include "data/page_cache_size.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <malloc.h>
#include <ctime>
#include <stdexcept>

namespace velorina {

RawConnection::RawConnection(const QString& path) {
    const QByteArray file = path.toUtf8();
    const QByteArray key = DataStore::defaultPassword().toUtf8();
    // The program's own page cache for this file, so that the floor reads from memory what
    // the program does.
    const QByteArray cacheSize =
        "PRAGMA cache_size = -" + QByteArray::number(pageCacheKib(QFileInfo(path).size()));
    // The key is given before any statement runs, and a failure in any of the three steps throws
    // the same error.
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_key(db_, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        sqlite3_exec(db_, cacheSize.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open the benchmark database");
    }
}

RawConnection::~RawConnection() {
    sqlite3_close_v2(db_);
}

void RawConnection::execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
}

qint64 stepEveryColumn(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    const int columns = sqlite3_column_count(statement);
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            // Asking for the text turns each value into text, as a reader would, and DoNotOptimize
            // keeps the call from being dropped. Two rows of three columns, each "abc", return 18.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
            bytes += sqlite3_column_bytes(statement, i);
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

void releaseFreeMemory() {
    malloc_trim(0);
}

double memoryInUseMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read /proc/self/status");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:")) {
            // A line such as "RssAnon:    2048 kB" leaves "2048" after the label, and 2048 / 1024
            // gives 2 MB.
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    throw std::runtime_error("no RssAnon in /proc/self/status");
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // For example, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void reportFloor(benchmark::State& state, double cpuMsPerIteration, double floorMs) {
    state.counters["floor_ms"] = floorMs;
    // A zero floor reports x_floor as 0 instead of dividing by it; 30 ms of work on a 10 ms floor
    // gives 3.
    state.counters["x_floor"] = floorMs > 0 ? cpuMsPerIteration / floorMs : 0;
}

}  // namespace velorina
