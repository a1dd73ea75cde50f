/*
 * Puts a wrapping SQLite file layer in front of the engine's default one: every call is forwarded
 * unchanged, except that writes first ask FaultyDisk::writeResult whether to fail, and truncation
 * and deletion report the bytes they free to returnRoom. Each file the engine allocates is a
 * FaultyFile header followed directly by the default layer's own file, which is why szOsFile is
 * the sum of both sizes. The constructor registers the wrapper as the default layer and the
 * destructor reinstates the default it found, so the FaultyDisk must outlive every connection
 * opened while it is registered.
 */
#include "support/faulty_disk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace velorina::testing {

// One open file: the engine's own file follows this header in the same allocation.
struct FaultyFile {
    // Must stay the first member, so the sqlite3_file pointer the engine passes in can be cast
    // straight back to the FaultyFile.
    sqlite3_file base;
    FaultyDisk* disk;
    // Set at open from SQLITE_OPEN_MAIN_DB; only such files are subject to failCode_, while
    // journals only count against the room.
    bool database;
    // Points just past this header, where open placed the default layer's file; this relies on
    // szOsFile reserving that space.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }

    static FaultyFile* of(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file); }

    static int close(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
    static int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
    }
    static int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        FaultyFile* self = of(file);
        sqlite3_int64 size = 0;
        if (self->real()->pMethods->xFileSize(self->real(), &size) != SQLITE_OK) {
            size = 0;
        }
        // Only bytes past the current end count. Example: a 4096-byte file written with 1024 bytes
        // at offset 4096 grows by 1024, while an overwrite at offset 0 clamps to 0 and uses no
        // room. If the size cannot be read, it counts as 0, so the whole extent of the write is
        // charged.
        const qint64 growth = std::max<qint64>(0, offset + amount - size);
        // Checked before the real write, so a refused write leaves the file unchanged.
        if (const int result = self->disk->writeResult(self->database, growth);
            result != SQLITE_OK) {
            return result;
        }
        return self->real()->pMethods->xWrite(self->real(), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        FaultyFile* self = of(file);
        sqlite3_int64 before = 0;
        // The size before is needed so that only a real shrink returns room; if it cannot be read,
        // before stays 0 and nothing is returned.
        self->real()->pMethods->xFileSize(self->real(), &before);
        const int result = self->real()->pMethods->xTruncate(self->real(), size);
        if (result == SQLITE_OK && before > size) {
            self->disk->returnRoom(before - size);
        }
        return result;
    }
    static int sync(sqlite3_file* file, int flags) {
        return realOf(file)->pMethods->xSync(realOf(file), flags);
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        return realOf(file)->pMethods->xFileSize(realOf(file), size);
    }
    static int lock(sqlite3_file* file, int level) {
        return realOf(file)->pMethods->xLock(realOf(file), level);
    }
    static int unlock(sqlite3_file* file, int level) {
        return realOf(file)->pMethods->xUnlock(realOf(file), level);
    }
    static int checkReservedLock(sqlite3_file* file, int* out) {
        return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
    }
    static int fileControl(sqlite3_file* file, int op, void* argument) {
        return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
    }
    static int sectorSize(sqlite3_file* file) {
        return realOf(file)->pMethods->xSectorSize(realOf(file));
    }
    static int deviceCharacteristics(sqlite3_file* file) {
        return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
    }
    static int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* file, int offset, int n, int flags) {
        return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* file) {
        realOf(file)->pMethods->xShmBarrier(realOf(file));
    }
    static int shmUnmap(sqlite3_file* file, int deleteFlag) {
        return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
    }

    // Shortcut used by the pure forwarders: the default layer's file behind this header.
    static sqlite3_file* realOf(sqlite3_file* file) { return of(file)->real(); }
};

namespace {

// One table shared by every wrapped file; the entries after the shared-memory methods stay null.
const sqlite3_io_methods kMethods = {
    2,  // no memory-mapped reads
    &FaultyFile::close,
    &FaultyFile::read,
    &FaultyFile::write,
    &FaultyFile::truncate,
    &FaultyFile::sync,
    &FaultyFile::fileSize,
    &FaultyFile::lock,
    &FaultyFile::unlock,
    &FaultyFile::checkReservedLock,
    &FaultyFile::fileControl,
    &FaultyFile::sectorSize,
    &FaultyFile::deviceCharacteristics,
    &FaultyFile::shmMap,
    &FaultyFile::shmLock,
    &FaultyFile::shmBarrier,
    &FaultyFile::shmUnmap,
    nullptr,
    nullptr,
};

// The engine's own file layer, kept beside the faulty one.
struct VfsPair {
    // First member, so the engine's sqlite3_vfs pointer casts back to the whole VfsPair.
    sqlite3_vfs faulty;
    sqlite3_vfs* real;
    FaultyDisk* disk;
};

sqlite3_vfs* realOf(sqlite3_vfs* vfs) {
    return reinterpret_cast<VfsPair*>(vfs)->real;
}

int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // Cleared first so that, if the default layer's open fails without installing methods, the
    // engine sees no methods and does not call close on this file.
    faulty->base.pMethods = nullptr;
    faulty->disk = reinterpret_cast<VfsPair*>(vfs)->disk;
    faulty->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int result = realOf(vfs)->xOpen(realOf(vfs), name, faulty->real(), flags, outFlags);
    // The wrapper takes on methods exactly when the inner file has them, mirroring its open state.
    if (faulty->real()->pMethods != nullptr) {
        faulty->base.pMethods = &kMethods;
    }
    return result;
}

int remove(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    struct stat info {};
    // The size is sampled before the delete because the file is gone afterwards; a missing file
    // counts as 0. The room is returned only if the delete succeeds.
    const qint64 size = ::stat(name, &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
    const int result = realOf(vfs)->xDelete(realOf(vfs), name, syncDirectory);
    if (result == SQLITE_OK) {
        reinterpret_cast<VfsPair*>(vfs)->disk->returnRoom(size);
    }
    return result;
}

// The remaining entries forward to the default layer unchanged.
int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return realOf(vfs)->xAccess(realOf(vfs), name, flags, out);
}
int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return realOf(vfs)->xFullPathname(realOf(vfs), name, size, out);
}
void* dlOpen(sqlite3_vfs* vfs, const char* name) {
    return realOf(vfs)->xDlOpen(realOf(vfs), name);
}
void dlError(sqlite3_vfs* vfs, int size, char* out) {
    realOf(vfs)->xDlError(realOf(vfs), size, out);
}
void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return realOf(vfs)->xDlSym(realOf(vfs), handle, symbol);
}
void dlClose(sqlite3_vfs* vfs, void* handle) {
    realOf(vfs)->xDlClose(realOf(vfs), handle);
}
int randomness(sqlite3_vfs* vfs, int size, char* out) {
    return realOf(vfs)->xRandomness(realOf(vfs), size, out);
}
int sleep(sqlite3_vfs* vfs, int microseconds) {
    return realOf(vfs)->xSleep(realOf(vfs), microseconds);
}
int currentTime(sqlite3_vfs* vfs, double* out) {
    return realOf(vfs)->xCurrentTime(realOf(vfs), out);
}
int lastError(sqlite3_vfs* vfs, int size, char* out) {
    return realOf(vfs)->xGetLastError(realOf(vfs), size, out);
}
int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return realOf(vfs)->xCurrentTimeInt64(realOf(vfs), out);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // A null name asks for the current default layer, which becomes the one every call is
    // forwarded to.
    real_ = sqlite3_vfs_find(nullptr);
    if (real_ == nullptr) {
        throw std::runtime_error("the engine has no file layer");
    }
    auto pair = std::make_unique<VfsPair>();
    pair->real = real_;
    pair->disk = this;
    sqlite3_vfs& vfs = pair->faulty;
    vfs.iVersion = 2;
    // Room for the header plus the default layer's file, which FaultyFile::real expects to find
    // right after it.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
    vfs.mxPathname = real_->mxPathname;
    vfs.zName = "velorina-faulty-disk";
    vfs.pAppData = this;
    vfs.xOpen = &open;
    vfs.xDelete = &remove;
    vfs.xAccess = &access;
    vfs.xFullPathname = &fullPathname;
    vfs.xDlOpen = &dlOpen;
    vfs.xDlError = &dlError;
    vfs.xDlSym = &dlSym;
    vfs.xDlClose = &dlClose;
    vfs.xRandomness = &randomness;
    vfs.xSleep = &sleep;
    vfs.xCurrentTime = &currentTime;
    vfs.xGetLastError = &lastError;
    vfs.xCurrentTimeInt64 = &currentTimeInt64;
    // The pair is owned through vfs_ from here on; the destructor frees it by casting back, which
    // works because faulty is its first member.
    vfs_ = &pair.release()->faulty;
    // Registered as the default, so connections opened afterwards without naming a layer go
    // through it.
    sqlite3_vfs_register(vfs_, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(vfs_);
    // Once the wrapper is unregistered, the engine picks some other default; the original is
    // registered again only if it is not already the default.
    if (sqlite3_vfs_find(nullptr) != real_) {
        sqlite3_vfs_register(real_, 1);
    }
    delete reinterpret_cast<VfsPair*>(vfs_);
}

int FaultyDisk::writeResult(bool databaseFile, qint64 growth) {
    // A failure code applies only to database files and takes precedence over the room check.
    if (databaseFile && failCode_ != 0) {
        return failCode_;
    }
    // A negative freeBytes_ means unlimited room. A refused write consumes nothing: with 1000
    // free, a growth of 1500 fails and leaves 1000, while a growth of 600 leaves 400.
    if (freeBytes_ >= 0 && growth > 0) {
        if (growth > freeBytes_) {
            return SQLITE_FULL;
        }
        freeBytes_ -= growth;
    }
    return SQLITE_OK;
}

void FaultyDisk::returnRoom(qint64 bytes) {
    // With unlimited room, the value stays at -1 rather than counting up.
    if (freeBytes_ >= 0) {
        freeBytes_ += bytes;
    }
}

}  // namespace velorina::testing
