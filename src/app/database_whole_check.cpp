/*
 * Runs the engine's page-by-page check of a local database file on request and turns what it found
 * into one message for the user. A database on a server is turned away before anything is touched.
 * A sound result clears the owed whole check in the station lock, so the next start checks only
 * the header and schema.
 */
#include "app/database_whole_check.h"

#include "app/start_condition_text.h"
#include "data/data_store.h"
#include "data/engine_condition.h"
#include "data/station_lock.h"

#include <QDir>

namespace velorina {

// Scales done over total to 0..kProgressScale: 250 of 1000 pages gives 250. A total of zero or
// less reads as finished (1000), so there is no division by zero.
int progressPermille(qint64 done, qint64 total) {
    return total > 0 ? static_cast<int>(done * kProgressScale / total) : kProgressScale;
}

WholeCheckOutcome checkWholeDatabase(DataStore& store, const CheckProgress& progress) {
    if (store.onServer()) {
        return {false, QStringLiteral("O banco de dados está no servidor %1: quem confere as "
                                      "páginas dele é o próprio servidor.")
                           .arg(store.place())};
    }
    // The check reads through a connection of its own; this copy's unit of work, if any,
    // must not hold the file meanwhile.
    store.abandonUnitOfWork();
    const QString path = store.databasePath();
    const DatabaseInspection found = inspectDatabaseAside(path, store.password(), progress);
    switch (found.condition) {
        case DatabaseCondition::Sound:
            store.stationLock().wholeCheckDone();
            return {true, QStringLiteral("O banco de dados %1 foi conferido página por página e "
                                         "está em bom estado.")
                              .arg(u'"' + QDir::toNativeSeparators(path) + u'"')};
        case DatabaseCondition::Damaged:
            return {false, engineConditionMessage(EngineCondition::Damaged, path)};
        case DatabaseCondition::Missing:
            return {false, engineConditionMessage(EngineCondition::CannotOpen, path)};
        case DatabaseCondition::Empty:
        case DatabaseCondition::NotDatabase:
        case DatabaseCondition::InUse:
        case DatabaseCondition::Unreadable:
        case DatabaseCondition::OtherKey:
            break;
    }
    return {false, startConditionText(found.condition, path)};
}

}  // namespace velorina
