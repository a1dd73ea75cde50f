#include "data/page_cache_size.h"

#include <algorithm>

namespace velorina {

namespace {

constexpr qint64 kLeastKib = 64 * 1024;
constexpr qint64 kMostKib = 192 * 1024;

}  // namespace

qint64 pageCacheKib(qint64 fileBytes) {
    // A quarter more than the file, for the pages a unit of work adds to it.
    const qint64 wanted = std::max<qint64>(fileBytes, 0) / 1024 * 5 / 4;
    return std::clamp(wanted, kLeastKib, kMostKib);
}

}  // namespace velorina
