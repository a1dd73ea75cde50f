#include "data/write_unit.h"

#include "data/data_store.h"

namespace velorina {

WriteUnit::WriteUnit(DataStore& store)
    : store_(store), serial_(store.openUnit(UnitOfWork::Write)) {}

WriteUnit::~WriteUnit() {
    try {
        abandon();
    } catch (...) {
        // Closing the connection drops what the rollback could not.
    }
}

void WriteUnit::commit() {
    store_.commitWriteUnit(serial_);
}

void WriteUnit::abandon() {
    store_.abandonWriteUnit(serial_);
}

}  // namespace velorina
