#include "keys/sodium_ready.h"

#include <sodium.h>

#include <stdexcept>

namespace velorina {

void readySodium() {
    // sodium_init is safe to call from several threads and more than once; the static
    // keeps the check to the first call.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium cannot start");
    }
}

}  // namespace velorina
