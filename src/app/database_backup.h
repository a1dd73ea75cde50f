#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velorina {

class DataStore;

// What became of the exit backup: made, or the one plain message that says why not.
struct BackupOutcome {
    bool made = false;
    QString message;  // empty when made
};

// The backup taken as the program ends: BKP/BDAROLVASTRA.mdb under the program folder,
// the latest good copy, and BKP/BDAROLVASTRA-AAAA-MM-DD.mdb, one copy per day for the
// latest seven days the program was left through the menu.
//
// The database is first copied beside the backup and the copy itself is checked (opened
// with the key, whole pages, PRAGMA quick_check); only a sound copy then takes the place
// of the backup, in one rename. A damaged database or a copy that cannot be written
// leaves every earlier backup as it was.
//
// When the database is on the server (velorina.ini puts it there), the copy is a new database
// file written from the server's data, with the same key, checked and put in place by the
// same rules: the church always has a copy it opens without the server.
BackupOutcome makeExitBackup(DataStore& store, const QDate& today);

QString backupPath(const QString& programFolder);
QString datedBackupPath(const QString& programFolder, const QDate& day);

// How many dated copies are kept.
constexpr int kDatedBackupsKept = 7;

// Removes the unfinished copies (BKP/*.gravando) an exit backup left behind when the program
// was ended in the middle of it. A copy still being written is touched every moment; one
// left alone for kStaleBackupCopySeconds is no longer anyone's.
void removeStaleBackupCopies(const QString& programFolder,
                             const QDateTime& now = QDateTime::currentDateTime());
constexpr qint64 kStaleBackupCopySeconds = 120;

}  // namespace velorina
