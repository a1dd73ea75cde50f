#pragma once

#include "app/database_compaction.h"

#include <QString>
#include <QStringList>

namespace velorina {

class DataStore;

// Takes out what the engine keeps of rows after they were overwritten or deleted, once the
// unit of work that changed them was committed (never inside one):
//   - in the file, the whole file is written afresh (compactDatabaseFile), so that no free
//     page and no free space inside a page keeps a former value;
//   - on the server, each of touchedTables is vacuumed, so that no dead version of a row
//     is left in the table or its indexes.
// The outcome says whether that was done now, waits for the other copies of the program to
// close the file, or could not be done (with what to tell the secretary).
Compaction removeErasedLeftovers(DataStore& store, const QStringList& touchedTables);

}  // namespace velorina
