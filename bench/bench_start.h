#pragma once

namespace velorina {

// Windows in benchmarks are drawn offscreen unless another platform is chosen.
void chooseOffscreenUnlessSet();

// Hands the arguments to Google Benchmark; false (after saying which) when some are not
// its own.
bool takeBenchmarkArguments(int& argc, char** argv);

}  // namespace velorina
