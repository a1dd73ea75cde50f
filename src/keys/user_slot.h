#pragma once

#include "keys/church_key.h"
#include "keys/slot_cost.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace velorina {

// One user's slot: what lets that user's password open the church key, and nothing that
// reveals the key or the password.
//
// The user has a key pair. Its secret half is sealed (XChaCha20-Poly1305) under Argon2id of
// the password with the slot's own salt and cost. The church key is sealed to the public
// half (an anonymous box), so a new church key can be given to the user without the
// password. A checksum of the sealed parts tells a damaged slot from a wrong password.
struct UserSlot {
    QString userName;
    QByteArray publicKey;  // the public half of the user's key pair
    quint64 opsLimit = 0;  // Argon2id's cost the slot was made with
    quint64 memLimit = 0;
    QByteArray salt;             // Argon2id's salt, random per slot
    QByteArray sealedSecretKey;  // nonce, then the secret half sealed under the password
    QByteArray sealedChurchKey;  // the church key sealed to the public half
    QByteArray checksum;         // of everything above but the name

    // The checksum the slot's fields call for.
    QByteArray expectedChecksum() const;
};

// A new slot for the user (a new key pair, a new salt), or why none was made.
struct SlotMaking {
    std::optional<UserSlot> slot;
    QString refusal;  // in the secretary's words; empty when the slot was made
};

// Makes a slot holding key, opened by password. Refused when the password breaks the
// password rule, when cost is below what slots are made with, or when the memory Argon2id
// needs is not there.
SlotMaking makeUserSlot(const QString& userName, QStringView password, const ChurchKey& key,
                        const SlotCost& cost);

// What opening a slot gave.
struct SlotOpening {
    enum class Status {
        Opened,
        UnknownUser,      // no slot has the name
        WrongPassword,    // the slot is whole but the password does not open it
        DamagedSlot,      // the slot's fields do not hold together, or its key is not the file's
        NotEnoughMemory,  // Argon2id could not get the memory the slot asks for
    };
    Status status = Status::DamagedSlot;
    std::optional<ChurchKey> key;

    bool opened() const { return status == Status::Opened; }
};

// Opens the slot with password.
SlotOpening openUserSlot(const UserSlot& slot, QStringView password);

// Runs Argon2id at cost on a password no slot has, so that asking for a user who has no
// slot takes as long as a wrong password.
void spendLikeASlot(const SlotCost& cost);

// Seals key to the slot's public key in place of the key it held; no password needed.
// False, and the slot left as it was, when the slot is damaged.
bool resealToSlot(UserSlot& slot, const ChurchKey& key);

}  // namespace velorina
