#pragma once

#include <QtGlobal>

struct sqlite3_vfs;

namespace velorina::testing {

// A disk that fails the way real ones do, under the database engine: while it lives it is
// the engine's default file layer, so every connection opened meanwhile (the data store's
// included, once it opens its file afresh) reads and writes through it.
//
// failDatabaseWrites(code) makes every write to a database file fail with that result
// code (SQLITE_FULL, SQLITE_IOERR_WRITE...) while the journal is still written, so that a
// unit of work fails exactly when it commits. setFreeBytes(n) gives the folder n bytes of
// room: a write that would grow any file (database or journal) past it fails with
// SQLITE_FULL, and deleting or shortening a file gives its room back.
class FaultyDisk {
  public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void failDatabaseWrites(int resultCode) { failCode_ = resultCode; }
    void setFreeBytes(qint64 bytes) { freeBytes_ = bytes; }
    // Back to a sound disk with unlimited room.
    void heal() {
        failCode_ = 0;
        freeBytes_ = -1;
    }

    qint64 freeBytes() const { return freeBytes_; }

    // For its file layer: the result of a write that grows its file by growth bytes, and
    // room given back by a file deleted or shortened.
    int writeResult(bool databaseFile, qint64 growth);
    void returnRoom(qint64 bytes);

  private:
    sqlite3_vfs* vfs_;
    sqlite3_vfs* real_;
    int failCode_ = 0;
    qint64 freeBytes_ = -1;  // -1: unlimited
};

}  // namespace velorina::testing
