// The page cache holds a small file whole, and a share of a large one up to its cap.
#include "data/page_cache_size.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

TEST(PageCacheSizeTest, HoldsASmallFileWholeAndALargeOneUpToTheCap) {
    constexpr qint64 kMib = 1024 * 1024;
    struct Case {
        const char* what;
        qint64 fileBytes;
        qint64 kib;
    };
    const Case cases[] = {
        {"a new file", 0, 64 * 1024},
        {"a size that cannot be read", -1, 64 * 1024},
        {"a small register", 20 * kMib, 64 * 1024},
        {"a file of 100 MiB, with room for a unit of work", 100 * kMib, 125 * 1024},
        {"just under the cap", 153 * kMib, 191 * 1024 + 256},
        {"a file of 600 MiB", 600 * kMib, 192 * 1024},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(pageCacheKib(each.fileBytes), each.kib);
    }
}

}  // namespace
}  // namespace velorina
