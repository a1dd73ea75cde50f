/*
 * Keeps the users with a slot and the users awaiting one as separate lists. addAwaitingUser skips
 * names that already have a slot, and setUserSlot takes the name out of the awaiting list. Opening
 * checks the key a slot yields against keyId_. giveNewKey replaces keyId_ after resealing, so
 * slots that missed the new key then open as damaged.
 */
#include "keys/slot_file.h"

namespace velorina {

SlotFile::SlotFile(const QString& churchName, const ChurchKey& key)
    : churchName_(churchName), keyId_(key.id()) {}

SlotFile SlotFile::fromStored(const QString& churchName, const QString& keyId,
                              QList<UserSlot> userSlots, QStringList awaitingUsers) {
    // Awaiting names go through addAwaitingUser, so a stored name that already has a slot, or
    // appears twice, is dropped.
    SlotFile file;
    file.churchName_ = churchName;
    file.keyId_ = keyId;
    file.userSlots_ = std::move(userSlots);
    for (const QString& name : awaitingUsers) {
        file.addAwaitingUser(name);
    }
    return file;
}

void SlotFile::addAwaitingUser(const QString& userName) {
    if (!hasUser(userName) && !awaitingUsers_.contains(userName)) {
        awaitingUsers_ << userName;
    }
}

QStringList SlotFile::userNames() const {
    QStringList names;
    for (const UserSlot& slot : userSlots_) {
        names << slot.userName;
    }
    return names;
}

int SlotFile::find(const QString& userName) const {
    for (int i = 0; i < userSlots_.size(); ++i) {
        if (userSlots_[i].userName == userName) {
            return i;
        }
    }
    return -1;
}

QString SlotFile::setUserSlot(const QString& userName, QStringView password, const ChurchKey& key,
                              const SlotCost& cost) {
    // A key other than the file's is refused before any slot is made.
    if (key.id() != keyId_) {
        return QStringLiteral("A chave dada não é a chave desta igreja.");
    }
    SlotMaking making = makeUserSlot(userName, password, key, cost);
    if (!making.slot) {
        return making.refusal;
    }
    // Replacing the slot at its index keeps the user's place in the login order; a new user goes
    // last.
    const int at = find(userName);
    if (at >= 0) {
        userSlots_[at] = std::move(*making.slot);
    } else {
        userSlots_.append(std::move(*making.slot));
    }
    awaitingUsers_.removeAll(userName);
    return {};
}

bool SlotFile::removeUser(const QString& userName) {
    const int at = find(userName);
    if (at < 0) {
        // A name with no slot may still be awaiting, and taking it off that list counts as a
        // removal.
        return awaitingUsers_.removeAll(userName) > 0;
    }
    userSlots_.removeAt(at);
    return true;
}

SlotCost SlotFile::typicalCost() const {
    for (const UserSlot& slot : userSlots_) {
        // Slots whose recorded cost is out of bounds are skipped. For example, a first slot with
        // opsLimit 0 is passed over and the second slot's cost is used.
        if (const auto cost = SlotCost::recorded(slot.opsLimit, slot.memLimit)) {
            return *cost;
        }
    }
    return SlotCost::programCost();
}

SlotOpening SlotFile::openChurchKey(const QString& userName, QStringView password) const {
    const int at = find(userName);
    if (at < 0) {
        spendLikeASlot(typicalCost());
        SlotOpening opening;
        opening.status = SlotOpening::Status::UnknownUser;
        return opening;
    }
    SlotOpening opening = openUserSlot(userSlots_[at], password);
    if (opening.opened() && opening.key->id() != keyId_) {
        // A slot left holding a key the file no longer has (a key change it missed).
        opening.key.reset();
        opening.status = SlotOpening::Status::DamagedSlot;
    }
    return opening;
}

QStringList SlotFile::giveNewKey(const ChurchKey& newKey) {
    QStringList left;
    for (UserSlot& slot : userSlots_) {
        // A slot that cannot take the new key keeps its old one. keyId_ changes anyway, so
        // openChurchKey later reports that slot as damaged.
        if (!resealToSlot(slot, newKey)) {
            left << slot.userName;
        }
    }
    keyId_ = newKey.id();
    return left;
}

SlotFileRebuild rebuildSlotFile(const QString& churchName, const RecoveryCode& code,
                                const QList<NewPassword>& passwords, const SlotCost& cost) {
    SlotFileRebuild rebuild;
    // Every slot is set with the key derived from the code, so setUserSlot's key check passes. The
    // first refused password stops the rebuild, and no file is returned even if earlier users were
    // given slots.
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    SlotFile file(churchName, key);
    for (const NewPassword& user : passwords) {
        const QString refusal = file.setUserSlot(user.userName, user.password, key, cost);
        if (!refusal.isEmpty()) {
            rebuild.refusedUser = user.userName;
            rebuild.refusal = refusal;
            return rebuild;
        }
    }
    rebuild.file = std::move(file);
    return rebuild;
}

}  // namespace velorina
