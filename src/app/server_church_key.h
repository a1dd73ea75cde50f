#pragma once

#include "keys/recovery_code.h"

#include <QString>

#include <optional>

namespace velorina {

class Connection;
class DataStore;
class SlotFile;

// On the server the data is guarded by the server's own users and rights; the church key
// there enciphers the files made from the server's data (the exit copy, "Copiar do
// servidor"), so that every station makes copies with the same key. It is kept in the
// server database (table TBChavesIgreja, one row holding the keySlots as the slot file holds
// them: sealed to each user's key pair, opened by the user's password).

// What logging in gave for the server's church key.
struct ServerKeyOpening {
    bool opened = false;               // the store now makes copies with the church key
    std::optional<RecoveryCode> code;  // a key made now, at its first login: shown once
    QString message;                   // why the key stays closed for this user, if it does
};

// After the server accepted the user's password: opens the church key with the user's slot,
// or makes the key when the server holds none yet (the first login after the move to the
// server), with a slot for this user.
ServerKeyOpening openServerChurchKey(DataStore& store, const QString& churchName,
                                     const QString& userName, const QString& password);

// The keySlots kept in a server database, read or written inside the caller's unit of work
// (the table is made when missing).
std::optional<SlotFile> readSlotsFrom(Connection& connection);
void writeSlotsTo(Connection& connection, const SlotFile& keySlots);

// The keySlots kept on the server; nothing when there are none (or the table is missing).
std::optional<SlotFile> readServerSlots(DataStore& store);
// Keeps the keySlots on the server in place of the ones there, in one unit of work.
void writeServerSlots(DataStore& store, const SlotFile& keySlots);

}  // namespace velorina
