#include "support/temporary_program_folder.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "support/test_server.h"

#include <QDir>

#include <stdexcept>

namespace velorina::testing {

TemporaryProgramFolder::TemporaryProgramFolder(Database database, const QDate& today) {
    if (!directory_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    if (database == Database::Fresh && testsUseServer()) {
        const std::optional<ServerSettings> server = testServer();
        if (!server) {
            throw std::runtime_error("VELORINA_TEST_SERVER is not set");
        }
        server_ = std::make_unique<ServerTestDatabase>(*server);
        server_->writeSettings(path());
    } else if (database == Database::Fresh) {
        QString reason;
        if (!createFreshDatabase(databasePath(), DataStore::defaultPassword(), today, &reason)) {
            throw std::runtime_error(reason.toStdString());
        }
    }
}

TemporaryProgramFolder::~TemporaryProgramFolder() = default;

QString TemporaryProgramFolder::databasePath() const {
    return filePath(DataStore::databaseFileName());
}

QString TemporaryProgramFolder::filePath(const QString& relative) const {
    return QDir(directory_.path()).filePath(relative);
}

}  // namespace velorina::testing
