#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

struct sqlite3;

namespace velorina {

// A connection to a database file straight through the engine's API, with none of the
// program's collations or functions: the engine's own NOCASE, its own step loop.
class RawConnection {
  public:
    explicit RawConnection(const QString& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    sqlite3* handle() const { return db_; }
    // Runs a statement that returns no rows; throws std::runtime_error when it fails.
    void execute(const char* sql);

  private:
    sqlite3* db_ = nullptr;
};

// Steps through every row of sql, taking the text of every column as a reader must at
// least do; returns the bytes of text seen.
qint64 stepEveryColumn(sqlite3* db, const char* sql);

// The memory the program holds, in megabytes: its anonymous resident pages, so that arrays
// kept in pages of their own count as the heap does. Heap memory freed and kept for reuse
// counts too: taken after releaseFreeMemory, a difference is what the work between held.
double memoryInUseMb();
// Gives the heap's free pages back to the system, for a baseline of memoryInUseMb. Done
// once before a timed loop, never inside it: the next allocations would have to fault
// those pages in again.
void releaseFreeMemory();

// The process's CPU time in milliseconds.
double processCpuMs();

// The median CPU milliseconds of runs calls of work.
template <typename Work>
double medianCpuMs(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = processCpuMs();
        work();
        times.push_back(processCpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// Puts a timing beside its floor: the floor's CPU milliseconds and how many floors the
// timed work costs (its CPU milliseconds per iteration, measured by the caller).
void reportFloor(benchmark::State& state, double cpuMsPerIteration, double floorMs);

// CPU time of the timed parts of a benchmark loop alone.
class TimedCpu {
  public:
    void start() { startedAt_ = processCpuMs(); }
    void stop() { totalMs_ += processCpuMs() - startedAt_; }
    double totalMs() const { return totalMs_; }

  private:
    double startedAt_ = 0;
    double totalMs_ = 0;
};

}  // namespace velorina
