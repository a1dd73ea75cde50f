#pragma once

#include <QByteArray>
#include <QString>

namespace velorina {

// Tells the copies of the program that have one database file open apart from each other.
//
// Every running copy holds a shared lock on a small side file beside the database
// (BDAROLVASTRA.trava) for as long as it runs. The engine only locks the file while a unit
// of work runs, so an idle copy is invisible to it; this lock is not. Work that must have
// the file to itself (restoring a copy over it, compacting it) takes the lock exclusively,
// which succeeds only when no other copy holds it.
//
// The locks are the system's open-file-description locks: they belong to this object, not
// to the process, so two stores in one process are two copies, and a copy that ends in any
// way (a kill included) lets its lock go. Where the side file cannot be made (a read-only
// folder) no copy can hold the lock, and every request is granted.
//
// The side file also tells how the copies last left the file. The first copy to hold the
// lock (it finds no other) reads the mark: "closed cleanly" when the last copy to run closed
// through the program's end, anything else when a copy was killed, the system went down, or
// the whole page check owed since was never made. The last copy to let the lock go, finding
// no other holding it, marks the file closed cleanly, unless the check is still owed. A start
// after a clean close checks the file's header and schema only; any other start owes the
// engine's whole page check.
class StationLock {
  public:
    explicit StationLock(QString databasePath);
    ~StationLock();
    StationLock(const StationLock&) = delete;
    StationLock& operator=(const StationLock&) = delete;

    static QString sideFilePath(const QString& databasePath);

    // Holds the shared lock from now on. Waits while another copy holds the exclusive one
    // (a restore in progress), up to waitMilliseconds; false when it could not be taken.
    // The first copy to hold it reads how the copies last left the file, and marks it in use.
    bool holdShared(int waitMilliseconds = 0);
    // Takes the lock exclusively, waiting up to waitMilliseconds for the other copies to
    // let go. True when this copy alone has the file; the shared lock held before, if any,
    // is kept when the exclusive one cannot be had.
    bool takeExclusive(int waitMilliseconds = 0);
    // Back to what was held before takeExclusive: the shared lock, or none.
    void releaseExclusive();
    // Lets every lock go.
    void release();

    bool holdsShared() const { return held_ == Held::Shared; }
    bool holdsExclusive() const { return held_ == Held::Exclusive; }

    // Whether another copy holds the lock (shared or exclusive). Does not change what this
    // copy holds.
    bool othersHoldIt();

    // Whether the engine's whole page check of the database is owed: the copies did not last
    // leave the file cleanly, or the mark cannot be kept (no side file).
    bool wholeCheckOwed();
    // The whole page check found the file sound: it is owed no longer.
    void wholeCheckDone();
    // This copy ends through the program's end: when no other copy holds the lock, the file
    // is marked closed cleanly (unless the whole check is still owed). Every lock goes.
    void closeCleanly();

  private:
    enum class Held { None, Shared, Exclusive };

    bool openSideFile();
    bool setLock(short type, int waitMilliseconds);
    // Locks the side file exclusively if no other copy holds it, without waiting; true when
    // it did.
    bool aloneNow();
    QByteArray readMark() const;
    void writeMark(const QByteArray& mark);

    QString path_;
    int descriptor_ = -1;
    Held held_ = Held::None;
    bool sharedBeforeExclusive_ = false;
};

}  // namespace velorina
