#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace velorina {

// What a database file turned out to be when it was opened with the key and checked.
enum class DatabaseCondition {
    Sound,        // opens with the key, whole pages, the engine's page check finds nothing
    Missing,      // no file there
    Empty,        // a file of no bytes (a copy that never got its data)
    NotDatabase,  // too short to be a database, or another program's file
    Damaged,      // does not open with the key, or opens and fails the page check
    InUse,        // another station or program holds it and it could not be read
    Unreadable,   // the system refuses to read it (permissions, a disk error)
    OtherKey,     // does not open with the key, and the id kept beside it names another key
};

struct DatabaseInspection {
    DatabaseCondition condition = DatabaseCondition::Missing;
    qint64 size = 0;
    QDateTime modified;
    int members = -1;  // rows of TBMembros, read from a sound file; -1 when not read
};

// Opens the file with the key and checks it: its length must be whole pages and the
// engine's quick_check must find nothing wrong. The length and the page count are read
// together under the engine's shared lock, so a file another connection is writing is not
// taken for one cut short; a file held by another writer past the busy wait is InUse.
// checkMilliseconds 0 reads every page. The engine's page check is one step it cannot stop
// part way, so no bound on it would hold: a check given a bound (a listing of copies, a look
// at which key opens a file) reads the header and the schema only, as inspectDatabaseHeader
// does. With countMembers, a sound file also tells how many members it holds. The file is
// only read.
DatabaseInspection inspectDatabase(const QString& path, const QString& key, int checkMilliseconds,
                                   bool countMembers);

// How far a whole check has got: done of total bytes of the file read.
using CheckProgress = std::function<void(qint64 done, qint64 total)>;
// The whole check (no bound) run on a thread of its own while the calling thread is told
// (when progress is given) every tenth of a second how far it has got, and once more
// (done == total) at the end: the caller's windows keep painting. The file is only read.
DatabaseInspection inspectDatabaseAside(const QString& path, const QString& key,
                                        const CheckProgress& progress);

// The check of a file the program last closed cleanly: opened with the key (its header's
// page deciphered and its signature verified), its length whole pages, its schema read.
// The other pages are not read: a damaged one is met by the unit of work that reads it.
DatabaseInspection inspectDatabaseHeader(const QString& path, const QString& key);

}  // namespace velorina
