#include "scenario_church_key.h"

#include "app/older_file_move.h"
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

}  // namespace

QString keyDatabaseLikeFirstLogin(const QString& folder) {
    ScriptedPrompt prompt;
    DataStore store(folder, DataStore::defaultPassword(), prompt);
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
    // Without a church or a user the first start's own path makes the key.
    if (users.isEmpty() || church.isEmpty()) {
        return {};
    }
    const OlderFileMove move = moveToChurchKey(store, church, passwords, users);
    return move.done ? store.password() : QString();
}

}  // namespace velorina::testing
