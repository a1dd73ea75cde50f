#include "scenario_church_key.h"

#include "app/older_file_move.h"
#include "data/data_store.h"
#include "keys/church_key.h"
#include "support/scripted_prompt.h"
#include "support/slot_cost_for_tests.h"

#include <QFileInfo>

#include <stdexcept>

namespace velorina::testing {

QString keyDatabaseLikeFirstLogin(const QString& folder) {
    ScriptedPrompt prompt;
    DataStore store(folder, DataStore::defaultPassword(), prompt);
    if (store.onServer() || !QFileInfo::exists(store.databasePath())) {
        return {};
    }
    store.setSlotCost(SlotCostForTests::lowAnyPassword());
    QList<NewPassword> passwords;
    QStringList users;
    QString church;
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
    if (users.isEmpty()) {
        return {};
    }
    const OlderFileMove move = moveToChurchKey(store, church, passwords, users);
    if (!move.done) {
        throw std::runtime_error(move.message.toStdString());
    }
    return store.password();
}

}  // namespace velorina::testing
