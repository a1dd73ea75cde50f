#pragma once

#include <QString>
#include <QStringList>

namespace velorina {

class DataStore;

// The offices a member still holds: current elder and deacon terms (the records tied to the
// member, or of the member's name and tied to no one), and the council and deacons' board
// positions of this year or a later one. Each as the secretary reads it.
QStringList heldOffices(DataStore& store, qint64 memberCode, int currentYear);

// Why a member who holds offices cannot be deleted; empty when the member holds none.
QString deletionRefusal(DataStore& store, qint64 memberCode, int currentYear);

}  // namespace velorina
