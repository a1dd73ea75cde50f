#pragma once

#include "data/database_check.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace velorina {

class ChurchKey;
class DataStore;

// A copy of the church's database the program knows of: the exit copies in BKP/ and the
// copies made to folders the secretary chose.
struct KnownCopy {
    QString path;
    DatabaseInspection inspection;  // checked with the database's key, members counted
};

// The slot file kept beside a copy in the data folder's BKP/ (the copy's name with
// ".chaves"). A copy written outside the data folder has none.
QString copySlotFilePath(const QString& copy);
// The id of the key the copy was enciphered with, as the slot file beside it or the list of
// copies keeps it; empty when neither knows the copy.
QString copyKeyId(const QString& dataFolder, const QString& copy);
// The copy checked with the station's key; a copy that does not open with it and whose key
// id names another key is OtherKey, never Damaged.
DatabaseInspection inspectCopy(const DataStore& store, const QString& copy, int checkMilliseconds,
                               bool countMembers);

// Every known copy that still exists, the newest first, each checked with a bound (its
// header and schema).
std::vector<KnownCopy> knownCopies(const DataStore& store);
// The newest known copy that passes the check, or nothing.
std::optional<KnownCopy> newestSoundCopy(const DataStore& store);

// What a copy or a restore came to: done, or the plain message that says why not.
struct CopyOutcome {
    bool done = false;
    QString path;      // the copy made, or the copy restored
    QString kept;      // the database kept aside by a restore
    int members = -1;  // members in the copy
    QDateTime when;    // when the copy was made (its file's time)
    QString message;   // why not, when not done
};

// Copies the database into the folder, as "Velorina <church> <AAAA-MM-DD>.mdb". The copy is
// written beside its final name, checked as the exit copy is, and only then put in place;
// it is remembered in the list of known copies.
CopyOutcome copyDatabaseTo(DataStore& store, const QString& folder, const QString& church,
                           const QDate& day);

// The copy a restore writes beside the database before it takes the database's place.
QString restoringPath(const QString& database);
// Removes the copy a restore cut short (the program killed while copying) left beside the
// database. Only while holding the station lock, so that no restore of another copy of the
// program is under way.
void removeUnfinishedRestore(const QString& database);

// Puts the copy in the database's place. Refused while another copy of the program has the
// database open (see StationLock). The copy is checked first; the current database
// is kept as BDAROLVASTRA.mdb.anterior, and the checked copy replaces it in one rename.
CopyOutcome restoreDatabaseFrom(DataStore& store, const QString& copy);
// The same for a copy enciphered with another key, opened with copyKey (the key of the
// recovery code typed for it): the copy is exported into a new file under the station's
// church key, checked and renamed into place, so the station's slots open it. A station
// with no church key yet (a new computer) takes copyKey as its key.
CopyOutcome restoreDatabaseWithKey(DataStore& store, const QString& copy, const ChurchKey& copyKey);

// The file name a copy made on that day gets: the church's name with only the characters
// every file system takes.
QString copyFileName(const QString& church, const QDate& day);

// Where the chooser of folders and copies starts: the first removable drive mounted for
// the user (/media/<user>/<drive>), else the user's home folder.
QString removableDriveFolder();

// The copy's description the user reads: "de 13/12/2026 às 18:30, com 40 membros".
QString describeCopy(const QDateTime& when, int members);

// How a copy of a file ended: made, or why not.
enum class CopyResult { Made, SourceUnreadable, DiskFull, NotWritable };
// A file copied block by block into a new file only its owner can read (0600) and synced
// to its disk before it is called made. A write that fails tells whether the disk was full.
CopyResult copyFileAndSync(const QString& from, const QString& to);
// One rename that replaces the target, as the system does it.
bool renameOver(const QString& from, const QString& to);

}  // namespace velorina
