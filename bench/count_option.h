#pragma once

namespace velorina {

// Takes "--name=N" (option is "--name=") out of the arguments and returns N, or fallback
// when it is not given; the arguments left are Google Benchmark's.
int takeCountOption(int& argc, char** argv, const char* option, int fallback);

}  // namespace velorina
