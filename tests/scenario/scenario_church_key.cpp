#include "scenario_church_key.h"

#include "app/older_file_move.h"
#include "app/server_church_key.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/older_file_keys.h"
#include "keys/church_key.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"

namespace velorina::testing {
namespace {

void readUsersAndChurch(DataStore& store, QList<NewPassword>& passwords, QStringList& users,
                        QString& church) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT Usuario, senha FROM TBSenha"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        users << rs.text(QStringLiteral("Usuario"));
        passwords.append({users.last(), rs.text(QStringLiteral("senha")).toLower()});
    }
    store.rs().close();
    store.openRecordSet(QStringLiteral("SELECT Igreja FROM TbIgrejas"), CursorUse::List);
    if (!store.rs().eof()) {
        church = store.rs().text(QStringLiteral("Igreja"));
    }
    store.rs().close();
    store.FechaDB();
}

// On the server the church key enciphers only the copies: it is made as at the first login
// after the move, with a slot for every user whose password the server keeps in clear.
void keyServerLikeFirstLogin(DataStore& store) {
    store.setSlotCost(SlotCostForTests::lowAnyPassword());
    QList<NewPassword> passwords;
    QStringList users;
    QString church;
    try {
        readUsersAndChurch(store, passwords, users, church);
        if (users.isEmpty() || readServerSlots(store)) {
            return;
        }
        const ChurchKey key = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
        SlotFile keySlots(church, key);
        for (const NewPassword& user : passwords) {
            keySlots.setUserSlot(user.userName, user.password, key, store.slotCost());
        }
        writeServerSlots(store, keySlots);
    } catch (const DbError&) {
        store.abandonUnitOfWork();  // a server the scenario is about is left to the program
    }
}

}  // namespace

QString keyDatabaseLikeFirstLogin(const QString& folder) {
    ScriptedPrompt prompt;
    DataStore store(folder, DataStore::defaultPassword(), prompt);
    if (store.onServer() && store.settingProblem().isEmpty()) {
        keyServerLikeFirstLogin(store);
        return {};
    }
    // A setting, a file or a lock the scenario is about is left for the program to meet.
    if (store.onServer() || !store.settingProblem().isEmpty() ||
        olderKeyOpening(store.databasePath(), folder) != DataStore::defaultPassword()) {
        return {};
    }
    store.setSlotCost(SlotCostForTests::lowAnyPassword());
    QList<NewPassword> passwords;
    QStringList users;
    QString church;
    try {
        readUsersAndChurch(store, passwords, users, church);
    } catch (const DbError&) {
        return {};
    }
    // Without a user the first start's own path makes the key.
    if (users.isEmpty()) {
        return {};
    }
    const OlderFileMove move = moveToChurchKey(store, church, passwords, users);
    return move.done ? store.password() : QString();
}

}  // namespace velorina::testing
