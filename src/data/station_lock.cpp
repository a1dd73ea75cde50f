#include "data/station_lock.h"

#include "data/private_files.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace velorina {
namespace {

constexpr std::chrono::milliseconds kLockStep{20};

// The marks the side file holds. An empty file is one in use (or left by a copy that never
// closed); it was made so by the first copy of the present run.
const QByteArray kClosedCleanly = QByteArrayLiteral("fechado\n");
const QByteArray kCheckOwed = QByteArrayLiteral("conferir\n");
constexpr qint64 kLongestMark = 16;

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long the file grows
    lock.l_pid = 0;  // required of open-file-description locks
    return lock;
}

}  // namespace

StationLock::StationLock(QString databasePath) : path_(sideFilePath(databasePath)) {}

StationLock::~StationLock() {
    release();
}

QString StationLock::sideFilePath(const QString& databasePath) {
    QString path = databasePath;
    if (path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)) {
        path.chop(4);
    }
    return path + QStringLiteral(".trava");
}

bool StationLock::openSideFile() {
    if (descriptor_ >= 0) {
        return true;
    }
    descriptor_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0) {
        return false;
    }
    makePrivate(path_);
    return true;
}

// Sets (or changes) this copy's lock, trying again every few milliseconds while another
// copy's lock is in the way, until waitMilliseconds have passed.
bool StationLock::setLock(short type, int waitMilliseconds) {
    if (!openSideFile()) {
        // A folder where the side file cannot be made (a read-only medium) is one no copy
        // can mark: there is nothing to wait for, and the engine's own locks still hold.
        return true;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        struct flock lock = wholeFile(type);
        if (::fcntl(descriptor_, F_OFD_SETLK, &lock) == 0) {
            return true;
        }
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kLockStep);
    }
}

QByteArray StationLock::readMark() const {
    QByteArray mark(kLongestMark, '\0');
    const ssize_t read = ::pread(descriptor_, mark.data(), mark.size(), 0);
    mark.truncate(read > 0 ? static_cast<qsizetype>(read) : 0);
    return mark;
}

void StationLock::writeMark(const QByteArray& mark) {
    // Written in place and cut to its length: a mark is one short write, never torn into
    // one that reads as "closed cleanly".
    if (::ftruncate(descriptor_, 0) != 0) {
        return;
    }
    if (!mark.isEmpty()) {
        [[maybe_unused]] const ssize_t written =
            ::pwrite(descriptor_, mark.constData(), static_cast<size_t>(mark.size()), 0);
    }
}

bool StationLock::holdShared(int waitMilliseconds) {
    if (held_ == Held::Shared) {
        return true;
    }
    if (held_ == Held::None && openSideFile()) {
        if (aloneNow()) {
            // The first copy: no other can read or change the mark until the lock turns
            // shared, which it does in one step.
            writeMark(readMark() == kClosedCleanly ? QByteArray() : kCheckOwed);
            if (setLock(F_RDLCK, 0)) {
                held_ = Held::Shared;
                return true;
            }
            release();
            return false;
        }
    }
    if (!setLock(F_RDLCK, waitMilliseconds)) {
        return false;
    }
    held_ = Held::Shared;
    return true;
}

bool StationLock::takeExclusive(int waitMilliseconds) {
    if (held_ == Held::Exclusive) {
        return true;
    }
    // A lock of one description changes its kind in one step: when the exclusive lock
    // cannot be had, the shared one is still held.
    if (!setLock(F_WRLCK, waitMilliseconds)) {
        return false;
    }
    sharedBeforeExclusive_ = held_ == Held::Shared;
    held_ = Held::Exclusive;
    return true;
}

void StationLock::releaseExclusive() {
    if (held_ != Held::Exclusive) {
        return;
    }
    if (sharedBeforeExclusive_ && setLock(F_RDLCK, 0)) {
        held_ = Held::Shared;
        return;
    }
    release();
}

void StationLock::release() {
    if (descriptor_ >= 0) {
        // Closing the description lets its locks go.
        ::close(descriptor_);
        descriptor_ = -1;
    }
    held_ = Held::None;
    sharedBeforeExclusive_ = false;
}

bool StationLock::wholeCheckOwed() {
    if (!openSideFile()) {
        return true;
    }
    return readMark() == kCheckOwed;
}

void StationLock::wholeCheckDone() {
    if (held_ != Held::None && openSideFile() && readMark() == kCheckOwed) {
        writeMark(QByteArray());
    }
}

bool StationLock::aloneNow() {
    struct flock alone = wholeFile(F_WRLCK);
    return ::fcntl(descriptor_, F_OFD_SETLK, &alone) == 0;
}

void StationLock::closeCleanly() {
    // A copy that never held the lock never read the file's mark, nor checked the file.
    if (held_ != Held::None && descriptor_ >= 0 && aloneNow() && readMark().isEmpty()) {
        writeMark(kClosedCleanly);
        ::fdatasync(descriptor_);
    }
    release();
}

bool StationLock::othersHoldIt() {
    if (!openSideFile()) {
        return false;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(descriptor_, F_OFD_GETLK, &lock) != 0) {
        return false;
    }
    return lock.l_type != F_UNLCK;
}

}  // namespace velorina
