#pragma once

#include <QtGlobal>

namespace velorina {

class DataStore;

// One unit of work that writes, held for as long as the guard lives. It begins as the
// database's one writer (see UnitOfWork); its writes are kept only by commit(). Leaving
// the scope without a commit (an error, an early return) abandons the unit: nothing of it
// is kept.
//
//     WriteUnit unit(store);
//     store.openRecordSet(...);
//     ... write ...
//     unit.commit();
class WriteUnit {
  public:
    // Ends any read unit left open and opens the write unit. Throws DbError as
    // DataStore::AbreDB does (a file in use by another station, a server that refuses).
    explicit WriteUnit(DataStore& store);
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;

    // Keeps the unit's writes. Throws DbError when they could not be kept, or when the unit
    // had already ended without them, so that the caller never reports a success.
    void commit();
    // Ends the unit without keeping its writes (before telling the user why, say).
    void abandon();

  private:
    DataStore& store_;
    quint64 serial_ = 0;
};

}  // namespace velorina
