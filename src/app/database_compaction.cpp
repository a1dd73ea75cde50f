/*
 * Keeps erased values out of the database file by exporting it, under the same key, into a new
 * file beside it and renaming that over the database. A marker file is written and synced first
 * and removed only after the rename is synced, so a compaction that is refused, fails or is cut
 * short leaves the marker for compactWhenMarked to try again. All the file work runs under the
 * station lock held alone, after the store has let go of the file; on a server nothing is done.
 */
#include "app/database_compaction.h"

#include "app/database_copies.h"
#include "data/data_store.h"
#include "data/database_export.h"
#include "data/station_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velorina {
namespace {

// Right after an erasure the other copies are given a moment to let go of the file; at the
// exit and after a login they are not waited for.
constexpr int kAfterErasureLockWaitMilliseconds = 300;

constexpr qint64 kMegabyte = 1024 * 1024;

// An existing marker counts as left; a new one is an empty file, committed and then made lasting
// by syncing its folder.
bool leaveMarker(const QString& databasePath) {
    const QString marker = compactionMarkerPath(databasePath);
    if (QFileInfo::exists(marker)) {
        return true;
    }
    QSaveFile out(marker);
    if (!out.open(QIODevice::WriteOnly) || !out.commit()) {
        return false;
    }
    syncFolderOf(databasePath);
    return true;
}

QString laterText() {
    return QStringLiteral(" Isso será feito de novo quando o programa for fechado.");
}

// The export and the rename, with the lock already held alone. The marker stays until the
// new file is in the database's place.
Compaction compactHoldingLock(DataStore& store) {
    // On every failure the marker stays, so the message ends by saying it will be done again at
    // closing.
    Compaction outcome;
    const QString database = store.databasePath();
    const QString written = compactingPath(database);
    const qint64 size = QFileInfo(database).size();
    // The figure shown is the file's size in whole megabytes plus 17: a 50 MB file asks for 67 MB.
    if (!roomForExport(database, size)) {
        outcome.message = QStringLiteral(
                              "Não há espaço livre no disco para regravar o banco de dados sem "
                              "os restos dos dados apagados (são necessários %1 MB). Libere "
                              "espaço no disco.")
                              .arg(size / kMegabyte + 17) +
                          laterText();
        return outcome;
    }
    // A journal left by an export cut short would be played back into the new file.
    QFile::remove(written + QStringLiteral("-journal"));
    const FileExport exported =
        exportDatabaseFile(database, store.password(), written, store.password());
    if (!exported.done) {
        QFile::remove(written);
        outcome.message = exported.message + laterText();
        return outcome;
    }
    // The rename is the single step that swaps the files; until it succeeds the old database is
    // whole and the partial file is removed.
    if (!renameOver(written, database)) {
        QFile::remove(written);
        outcome.message =
            QStringLiteral("A pasta do banco de dados não pode ser gravada.") + laterText();
        return outcome;
    }
    // The rename is synced before the marker goes: a kill between the two leaves the marker, and
    // the compaction is only repeated.
    syncFolderOf(database);
    QFile::remove(compactionMarkerPath(database));
    syncFolderOf(database);
    outcome.state = Compaction::State::Done;
    return outcome;
}

Compaction compactAlone(DataStore& store, int lockWaitMilliseconds) {
    // The store lets go of the file before the exclusive lock is asked for, and the lock is
    // released on every path once compactHoldingLock returns.
    store.releaseFile();
    StationLock& lock = store.stationLock();
    if (!lock.takeExclusive(lockWaitMilliseconds)) {
        Compaction waiting;
        waiting.state = Compaction::State::Waiting;
        waiting.message = QStringLiteral(
            "O banco de dados está aberto em outra janela do Velorina. Os restos dos dados "
            "apagados que ainda ficam no espaço livre do arquivo serão removidos quando a "
            "última janela do Velorina aberta com ele for fechada.");
        return waiting;
    }
    Compaction outcome = compactHoldingLock(store);
    lock.releaseExclusive();
    return outcome;
}

}  // namespace

QString compactionMarkerPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".compactar");
}

QString compactingPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".compactando");
}

Compaction compactDatabaseFile(DataStore& store) {
    if (store.onServer()) {
        // On a server there is no file to rewrite, so it reports Done with no message.
        return {Compaction::State::Done, {}};
    }
    if (!leaveMarker(store.databasePath())) {
        return {Compaction::State::Failed,
                QStringLiteral("A pasta do banco de dados não pode ser gravada.") + laterText()};
    }
    return compactAlone(store, kAfterErasureLockWaitMilliseconds);
}

void compactWhenMarked(DataStore& store) {
    if (store.onServer()) {
        return;
    }
    const QString database = store.databasePath();
    if (!QFileInfo::exists(compactionMarkerPath(database))) {
        return;
    }
    // No wait: at the exit or a login another open copy only leaves the marker for later, and the
    // outcome is not reported.
    compactAlone(store, 0);
}

}  // namespace velorina
