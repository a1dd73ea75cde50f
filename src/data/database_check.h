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
// checkMilliseconds bounds the page check (0: no bound); a check stopped by the bound counts as
// passed, as nothing wrong was found in the part it read. With countMembers, a sound file also
// tells how many members it holds. The file is only read.
// progress, when given, is told from time to time how many of the file's pages the check
// has read so far.
using CheckProgress = std::function<void(qint64 pagesRead, qint64 pages)>;
DatabaseInspection inspectDatabase(const QString& path, const QString& key, int checkMilliseconds,
                                   bool countMembers, const CheckProgress& progress = {});

// The check of a file the program last closed cleanly: opened with the key (its header's
// page deciphered and its signature verified), its length whole pages, its schema read.
// The other pages are not read: a damaged one is met by the unit of work that reads it.
DatabaseInspection inspectDatabaseHeader(const QString& path, const QString& key);

}  // namespace velorina
