/*
 * Removes what is left of erased rows in the way the storage allows. A server database vacuums the
 * touched tables over a separate connection; a file database is compacted whole.
 */
#include "app/erased_data_leftovers.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/server_connection.h"

namespace velorina {
namespace {

// On a connection of its own, outside the program's units of work: VACUUM runs in no
// transaction.
Compaction vacuumOnServer(DataStore& store, const QStringList& touchedTables) {
    Compaction outcome;
    try {
        ServerConnection server(store.server());
        const QStringList refused = server.vacuumTables(touchedTables);
        // The refused tables are named so the technician knows which still need VACUUM. The
        // outcome's state is left as constructed, not Done.
        if (!refused.isEmpty()) {
            outcome.message =
                QStringLiteral(
                    "O servidor não deixou este usuário limpar as tabelas %1: só o dono do "
                    "banco de dados pode fazê-lo. Peça ao técnico que execute VACUUM nelas.")
                    .arg(refused.join(QStringLiteral(", ")));
            return outcome;
        }
    } catch (const DbError&) {
        // Any engine failure names every touched table, since which of them were vacuumed before
        // it is not known.
        outcome.message = QStringLiteral(
                              "Não foi possível limpar no servidor os restos dos dados "
                              "apagados. Peça ao técnico que execute VACUUM nas tabelas %1.")
                              .arg(touchedTables.join(QStringLiteral(", ")));
        return outcome;
    }
    outcome.state = Compaction::State::Done;
    return outcome;
}

}  // namespace

Compaction removeErasedLeftovers(DataStore& store, const QStringList& touchedTables) {
    if (store.onServer()) {
        return vacuumOnServer(store, touchedTables);
    }
    return compactDatabaseFile(store);
}

}  // namespace velorina
