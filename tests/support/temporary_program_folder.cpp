#include "support/temporary_program_folder.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"

#include <QDir>

#include <stdexcept>

namespace velorina::testing {

TemporaryProgramFolder::TemporaryProgramFolder(Database database, const QDate& today) {
    if (!directory_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    if (database == Database::Fresh) {
        QString reason;
        if (!createFreshDatabase(databasePath(), DataStore::defaultPassword(), today, &reason)) {
            throw std::runtime_error(reason.toStdString());
        }
    }
}

QString TemporaryProgramFolder::databasePath() const {
    return filePath(DataStore::databaseFileName());
}

QString TemporaryProgramFolder::filePath(const QString& relative) const {
    return QDir(directory_.path()).filePath(relative);
}

}  // namespace velorina::testing
