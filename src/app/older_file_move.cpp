/*
 * Moves a file on an older key to a church key derived from a freshly generated recovery code.
 * Each user in passwords gets a slot in a new slot file, and a user whose slot is refused goes on
 * the awaiting list. Every name in allUsers is also passed to addAwaitingUser. writeUnderNewKey
 * then re-keys the store, and the code and the awaiting list are returned only when that succeeds.
 */
#include "app/older_file_move.h"

#include "app/church_key_change.h"
#include "data/data_store.h"
#include "keys/church_key.h"

namespace velorina {

OlderFileMove moveToChurchKey(DataStore& store, const QString& churchName,
                              const QList<NewPassword>& passwords, const QStringList& allUsers,
                              const ExportProgress& progress) {
    OlderFileMove move;
    RecoveryCode code = RecoveryCode::generate();
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    SlotFile keySlots(churchName, key);
    for (const NewPassword& user : passwords) {
        if (!keySlots.setUserSlot(user.userName, user.password, key, store.slotCost()).isEmpty()) {
            keySlots.addAwaitingUser(user.userName);
        }
    }
    for (const QString& user : allUsers) {
        keySlots.addAwaitingUser(user);
    }
    const KeyChangeOutcome written =
        writeUnderNewKey(store, store.password(), key, code, keySlots, progress);
    // On failure only the message comes back, so no code is handed over for a key that never took
    // hold.
    if (!written.done) {
        move.message = written.message;
        return move;
    }
    move.done = true;
    move.awaitingUsers = keySlots.awaitingUsers();
    move.code = std::move(code);
    return move;
}

}  // namespace velorina
