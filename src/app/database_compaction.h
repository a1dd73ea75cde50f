#pragma once

#include <QString>

namespace velorina {

class DataStore;

// What writing the database file afresh came to.
struct Compaction {
    enum class State {
        Done,     // the file was written afresh and holds no free space
        Waiting,  // another copy of the program has the file open: done when the last one
                  // closes it, or at the next login of a copy that has it alone
        Failed,   // could not be done now (the disk, the folder); tried again later
    };
    State state = State::Failed;
    QString message;  // what the secretary is told; empty when done
};

// Writes the database file afresh, under the key it has, so that no free page and no free
// space inside a page keeps a value that was erased or overwritten. The file is exported
// into a new file beside it (database_export.h), checked, renamed over the database and
// the folder synced, all under the station lock held alone; a kill at any moment leaves
// the old file or the new one, whole.
//
// A marker beside the database is written first and removed once the new file is in
// place: while another copy of the program has the file open, the marker waits for
// compactWhenMarked. Only for the file: on a server there is nothing to do.
Compaction compactDatabaseFile(DataStore& store);

// Compacts the file when a marker asks for it and this copy of the program has the file
// alone (at the exit, and after a login); otherwise does nothing, and the marker waits.
void compactWhenMarked(DataStore& store);

// The marker, and the new file written beside the database.
QString compactionMarkerPath(const QString& databasePath);
QString compactingPath(const QString& databasePath);

}  // namespace velorina
