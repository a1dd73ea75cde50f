/*
 * Makes the copies of the database in the program's BKP folder at exit. makeExitBackup writes a
 * ".gravando" temporary, copied from the local file or written from the server's data, checks it
 * whole, copies it to a dated temporary, and only then renames both over BKP's fixed-name copy and
 * the day's dated copy; a failure before the renames removes both temporaries and the earlier
 * copies stay. For a local database the slot file is then copied beside both copies, and dated
 * copies beyond kDatedBackupsKept days are removed. removeStaleBackupCopies clears old temporaries
 * that a cut-short run left behind.
 */
#include "app/database_backup.h"

#include "app/database_copies.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/database_transfer.h"
#include "data/db_error.h"
#include "data/private_files.h"
#include "keys/slot_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace velorina {
namespace {

// Suffix of every temporary; removeStaleBackupCopies finds leftovers by it.
const QString kWriting = QStringLiteral(".gravando");

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

QDate dayOfDatedBackup(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^BDAROLVASTRA-(\\d{4}-\\d{2}-\\d{2})\\.mdb$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    // Only names exactly of the form BDAROLVASTRA-yyyy-MM-dd.mdb match; digits that make no real
    // day give an invalid date, and pruning skips that file.
    return match.hasMatch() ? QDate::fromString(match.captured(1), Qt::ISODate) : QDate();
}

// Removes the dated copies older than the latest kDatedBackupsKept days.
void pruneDatedBackups(const QString& folder) {
    std::vector<std::pair<QDate, QString>> dated;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (const QDate day = dayOfDatedBackup(name); day.isValid()) {
            dated.emplace_back(day, name);
        }
    }
    // Newest first: pairs compare by date, with the name breaking ties.
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a > b; });
    // Entries from index kDatedBackupsKept on are the oldest; with no more copies than that,
    // nothing is removed. Example: with 7 kept and 9 copies, the two oldest go.
    for (size_t i = kDatedBackupsKept; i < dated.size(); ++i) {
        const QString copy = QDir(folder).filePath(dated[i].second);
        QFile::remove(copy);
        // The slot file beside each removed copy goes with it.
        QFile::remove(copySlotFilePath(copy));
    }
}

QString notMadeMessage(const QString& folder, const QString& reason) {
    return QStringLiteral(
               "A cópia de segurança não foi feita em %1: %2. As cópias "
               "anteriores foram mantidas.")
        .arg(quoted(folder), reason);
}

// On the server, the backup is a database file written from the server's data, so that the
// church always has a copy it opens without the server. Returns why it could not be
// written, or an empty text.
QString writeFromServer(DataStore& store, const QString& temporary) {
    QString reason;
    try {
        store.AbreDB();
        // Any leftover temporary is removed so the export starts from no file.
        QFile::remove(temporary);
        const TransferOutcome written =
            writeDatabaseFile(store.connection(), temporary, store.password());
        reason = written.done ? QString() : written.reason;
    } catch (const DbError& error) {
        reason = QStringLiteral("o servidor %1 não pôde ser lido (%2)")
                     .arg(store.place(), error.description());
    }
    // Reached after success and after a DbError alike.
    store.abandonUnitOfWork();
    return reason;
}

// The copies in BKP/ keep the slot file beside them, so that a copy restored on this
// computer opens with the same passwords as the database it was taken from. A database
// with no slot file yet (still under an older key) leaves none.
void keepSlotFileBeside(const QString& database, const QStringList& copies) {
    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(database));
    if (!keySlots.read()) {
        return;
    }
    for (const QString& copy : copies) {
        writeSlotFile(copySlotFilePath(copy), keySlots.file);
    }
}

}  // namespace

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("BKP/") + DataStore::databaseFileName());
}

QString datedBackupPath(const QString& programFolder, const QDate& day) {
    return QDir(programFolder)
        .filePath(QStringLiteral("BKP/BDAROLVASTRA-%1.mdb").arg(day.toString(Qt::ISODate)));
}

BackupOutcome makeExitBackup(DataStore& store, const QDate& today) {
    store.releaseFile();
    const QString folder = QDir(store.programFolder()).filePath(QStringLiteral("BKP"));
    const QString target = backupPath(store.programFolder());
    const QString dated = datedBackupPath(store.programFolder(), today);
    const QString temporary = target + kWriting;
    const QString datedTemporary = dated + kWriting;
    // Removes both temporaries whatever step failed; the copies already in BKP are not touched.
    const auto fail = [&](const QString& reason) {
        QFile::remove(temporary);
        QFile::remove(datedTemporary);
        return BackupOutcome{false, notMadeMessage(folder, reason)};
    };
    const QString notWritable = QStringLiteral("a pasta não pode ser gravada");
    const QString diskFull =
        QStringLiteral("o disco está cheio; libere espaço no disco para a próxima cópia");
    if (!makePrivateFolder(folder)) {
        return fail(notWritable);
    }
    if (store.onServer()) {
        if (const QString reason = writeFromServer(store, temporary); !reason.isEmpty()) {
            return fail(reason);
        }
    } else {
        switch (copyFileAndSync(store.databasePath(), temporary)) {
            case CopyResult::Made:
                break;
            case CopyResult::SourceUnreadable:
                return fail(QStringLiteral("o banco de dados %1 não pôde ser lido")
                                .arg(quoted(store.databasePath())));
            case CopyResult::DiskFull:
                return fail(diskFull);
            case CopyResult::NotWritable:
                return fail(notWritable);
        }
    }
    // The copy is checked whole, however long that takes: only a sound copy replaces one.
    if (inspectDatabase(temporary, store.password(), 0, false).condition !=
        DatabaseCondition::Sound) {
        return fail(QStringLiteral("o banco de dados %1 está danificado e não serve de cópia")
                        .arg(store.onServer() ? store.place() : quoted(store.databasePath())));
    }
    // The dated copy is made from the checked temporary, not from the database, so both copies
    // hold the same checked bytes.
    switch (copyFileAndSync(temporary, datedTemporary)) {
        case CopyResult::Made:
            break;
        case CopyResult::DiskFull:
            return fail(diskFull);
        case CopyResult::SourceUnreadable:
        case CopyResult::NotWritable:
            return fail(notWritable);
    }
    // Runs only once both temporaries exist and the first one passed the check.
    if (!renameOver(temporary, target) || !renameOver(datedTemporary, dated)) {
        return fail(notWritable);
    }
    // A copy written from the server gets no slot file beside it.
    if (!store.onServer()) {
        keepSlotFileBeside(store.databasePath(), {target, dated});
    }
    // Pruning comes after the new dated copy is in place, so today's copy counts among those kept.
    pruneDatedBackups(folder);
    return {true, QString()};
}

void removeStaleBackupCopies(const QString& programFolder, const QDateTime& now) {
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("BKP")));
    const QFileInfoList copies =
        folder.entryInfoList({QStringLiteral("*") + kWriting}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& copy : copies) {
        // Only temporaries at least kStaleBackupCopySeconds old are removed; a younger one is
        // left.
        if (copy.lastModified().secsTo(now) >= kStaleBackupCopySeconds) {
            QFile::remove(copy.absoluteFilePath());
        }
    }
}

}  // namespace velorina
