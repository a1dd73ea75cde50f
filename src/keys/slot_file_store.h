#pragma once

#include "keys/slot_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velorina {

// The slot file on disk: BDAROLVASTRA.chaves beside the database, a JSON document of
// format "velorina-chaves", version 1:
//   { "format": "velorina-chaves", "version": 1, "church": "<name>", "keyId": "<hex>",
//     "users": [ { "name": "<user>", "publicKey": "<base64>",
//                  "argon2id": { "opsLimit": n, "memLimit": n, "salt": "<base64>" },
//                  "sealedSecretKey": "<base64>", "sealedChurchKey": "<base64>",
//                  "checksum": "<base64>" }, ... ],
//     "awaiting": [ "<user>", ... ] }   (users with no slot yet; left out when none)
// It holds no key, code or password in clear. It is private to the computer's account
// (0600) and is replaced whole, so no kill leaves half a file.

// The slot file's name, and where it lies for a database file (the same folder).
QString slotFileName();
QString slotFilePathFor(const QString& databasePath);

// The file's bytes, and the file back from them (nothing when they are not a slot file).
QByteArray slotFileBytes(const SlotFile& file);

struct SlotFileReading {
    enum class Condition {
        Read,
        Missing,       // there is no slot file
        Unreadable,    // it exists but cannot be read (rights, a disk fault)
        Damaged,       // its bytes are not a slot file this program wrote
        NewerVersion,  // written by a newer version of the program
    };
    Condition condition = Condition::Missing;
    SlotFile file;  // the file when it was read

    bool read() const { return condition == Condition::Read; }
    // The condition in the secretary's words; empty when the file was read.
    QString message() const;
};

SlotFileReading slotFileFromBytes(const QByteArray& bytes);
SlotFileReading readSlotFile(const QString& path);

// Writes the file in place of the one at path: a new file beside it, made private, flushed
// to disk and renamed over the old one. A kill at any moment leaves the old file or the new
// one, whole. Returns why it could not be written, or an empty text.
QString writeSlotFile(const QString& path, const SlotFile& file);

}  // namespace velorina
