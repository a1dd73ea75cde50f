#pragma once

#include <QtGlobal>

namespace velorina {

// The engine's page cache for a file of fileBytes, in KiB. Deciphering a page costs more
// than reading it, so the cache holds the whole file while it is small (a register of
// some 100,000 members), and a share of a larger file up to a cap: enough for the narrow
// indexes the screens read on a large roll, without holding the roll twice in memory.
qint64 pageCacheKib(qint64 fileBytes);

}  // namespace velorina
