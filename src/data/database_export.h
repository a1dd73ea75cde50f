#pragma once

#include <QString>

#include <functional>

namespace velorina {

// How far an export has come: bytes of the new file written, and the size of the file it
// is made from (the new file ends near that size, never far above it).
using ExportProgress = std::function<void(qint64 written, qint64 total)>;

// What writing a file afresh came to: done, or why not in the secretary's words.
struct FileExport {
    bool done = false;
    QString message;
};

// Writes the database at source, opened with sourceKey, into a new file at target
// enciphered with targetKey (a raw key x'…', a password, or empty for no cipher), with the
// engine's own page size of 4096 bytes: every
// table, index and row, and nothing of the free space. A file already at target is
// removed first. The new file is synced to its disk and checked before this returns done:
// it opens with targetKey, the engine's integrity check passes, and every table holds as
// many rows as in source. A new file that fails is removed.
// source must not change meanwhile: the caller holds the file alone (StationLock).
FileExport exportDatabaseFile(const QString& source, const QString& sourceKey,
                              const QString& target, const QString& targetKey,
                              const ExportProgress& progress = {});

// Whether the folder of path has room for a file of bytes, with a margin for the engine's
// journal.
bool roomForExport(const QString& path, qint64 bytes);

// Syncs the folder holding path, so that a rename in it survives a power cut.
void syncFolderOf(const QString& path);

}  // namespace velorina
