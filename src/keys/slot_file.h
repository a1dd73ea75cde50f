#pragma once

#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "keys/slot_cost.h"
#include "keys/user_slot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace velorina {

// The slots of a church's database: the church's name, the id of the key the file is
// enciphered with, and one slot per user, in the order the login screen lists them. Its
// names are read without any key; everything secret in it is sealed. Kept on disk beside
// the database (see slot_file_store.h).
class SlotFile {
  public:
    SlotFile() = default;
    // An empty file for the church whose key is key.
    SlotFile(const QString& churchName, const ChurchKey& key);

    const QString& churchName() const { return churchName_; }
    void setChurchName(const QString& name) { churchName_ = name; }
    // The id of the key the slots hold (ChurchKey::id).
    const QString& keyId() const { return keyId_; }
    const QList<UserSlot>& userSlots() const { return userSlots_; }
    QStringList userNames() const;
    bool hasUser(const QString& userName) const { return find(userName) >= 0; }

    // Users the login lists who have no slot yet: their password could not be carried to
    // the church's key (only its hash was kept, or it breaks the password rule). They are
    // told to ask an Administrador for a new password; a slot made for them ends the wait.
    const QStringList& awaitingUsers() const { return awaitingUsers_; }
    void addAwaitingUser(const QString& userName);
    bool isAwaiting(const QString& userName) const { return awaitingUsers_.contains(userName); }
    // Every name the login lists: the users with a slot, then those awaiting one.
    QStringList loginNames() const { return userNames() + awaitingUsers_; }

    // Gives the user a new slot opened by password, in place of the one they had (a change
    // of password) or after the others (a new user). key must be the file's key. Returns
    // why it was refused, in the secretary's words, or an empty text.
    QString setUserSlot(const QString& userName, QStringView password, const ChurchKey& key,
                        const SlotCost& cost);
    // Takes the user's slot out; false when there was none.
    bool removeUser(const QString& userName);

    // The church key, opened with the user's password. A name with no slot spends the
    // same Argon2id as a slot of this file before it answers, so a wrong name takes as
    // long as a wrong password. A slot that opens a key other than the file's is damaged.
    SlotOpening openChurchKey(const QString& userName, QStringView password) const;

    // Gives every user newKey in place of the current key, with no password: the key is
    // sealed to each user's public key, and the file takes the new key's id. Returns the
    // users whose slot is damaged and could not take it (left as they were: they no longer
    // open and need a new password).
    QStringList giveNewKey(const ChurchKey& newKey);

    // The file's slots as read from disk (slot_file_store.h).
    static SlotFile fromStored(const QString& churchName, const QString& keyId,
                               QList<UserSlot> userSlots, QStringList awaitingUsers = {});

  private:
    int find(const QString& userName) const;
    // What Argon2id costs in this file: its first whole slot's cost, else the program's.
    SlotCost typicalCost() const;

    QString churchName_;
    QString keyId_;
    QList<UserSlot> userSlots_;
    QStringList awaitingUsers_;
};

// A user and the password their new slot is opened with.
struct NewPassword {
    QString userName;
    QString password;
};

// What rebuilding a slot file gave.
struct SlotFileRebuild {
    std::optional<SlotFile> file;
    QString refusedUser;  // the user whose password was refused, and why
    QString refusal;
};

// A new slot file made from the recovery code alone, when the slot file was lost or
// damaged: the church key is derived from the code and every user given a new key pair
// and a slot opened by their new password.
SlotFileRebuild rebuildSlotFile(const QString& churchName, const RecoveryCode& code,
                                const QList<NewPassword>& passwords, const SlotCost& cost);

}  // namespace velorina
