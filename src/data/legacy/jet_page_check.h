#pragma once

#include <QString>

namespace velorina {

// Whether an Access file is whole, judged from its own bytes before any reader walks it:
// its length must be a whole number of pages, and no page may refer to a page past its end
// (the next page of a table definition, the pages a table's usage maps mark as its own, the
// row an overflow row points to, the neighbours of an index page). A copy broken off part
// way fails one or the other. A file whose catalog (the table listing its tables and their
// properties) gives a length that runs past the bytes it measures is refused too: such
// lengths lead the reading library outside its buffers (see catalogWithinPages).
enum class JetPages { Whole, CutShort, BadCatalog, Unreadable };

JetPages checkJetPages(const QString& path, int pageSize);

}  // namespace velorina
