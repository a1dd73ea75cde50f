#pragma once

namespace velorina {

// Readies libsodium once for the process (its random source and chosen routines). Every
// routine of this folder calls it before the first use of the library; calling it again
// costs nothing. Throws std::runtime_error when the library cannot start, which only a
// broken installation does.
void readySodium();

}  // namespace velorina
