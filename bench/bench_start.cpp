/*
 * Gets a benchmark program started: picks the offscreen platform unless one is set, and hands the
 * arguments to Google Benchmark.
 */
#include "bench_start.h"

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace velorina {

void chooseOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

bool takeBenchmarkArguments(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

}  // namespace velorina
