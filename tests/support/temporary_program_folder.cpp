/*
 * Creates the temporary folder and, for Database::Fresh, either prepares an empty server database
 * and writes its settings into the folder, or creates a fresh database file with the default
 * password. Database::None leaves the folder empty.
 */
#include "support/temporary_program_folder.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "support/test_server.h"

#include <QDir>

#include <stdexcept>

namespace velorina::testing {

TemporaryProgramFolder::TemporaryProgramFolder(Database database, const QDate& today)
    : fileKey_(DataStore::defaultPassword()) {
    if (!directory_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    if (database == Database::Fresh && testsUseServer()) {
        const std::optional<ServerSettings> server = testServer();
        if (!server) {
            throw std::runtime_error("VELORINA_TEST_SERVER is not set");
        }
        server_ = std::make_unique<ServerTestDatabase>(*server);
        // The settings are written into the folder first, so that openDatabase, which reads the
        // folder's configuration, finds the server.
        server_->writeSettings(path());
        ServerConnection connection(server_->settings());
        // Fills the server database with the fresh schema only if it is still empty.
        createFreshSchemaWhenEmpty(connection, today);
    } else if (database == Database::Fresh) {
        QString reason;
        if (!createFreshDatabase(databasePath(), DataStore::defaultPassword(), today, &reason)) {
            throw std::runtime_error(reason.toStdString());
        }
    }
}

TemporaryProgramFolder::~TemporaryProgramFolder() = default;

std::unique_ptr<Connection> TemporaryProgramFolder::openDatabase(const QString& key) const {
    // The choice follows what the folder's configuration says at call time, not the constructor's
    // argument.
    const DatabaseChoice choice = configuredDatabase(path());
    if (choice.onServer) {
        return std::make_unique<ServerConnection>(choice.server);
    }
    // An empty key falls back to fileKey_, which setFileKey may have changed.
    return std::make_unique<SqliteConnection>(databasePath(), key.isEmpty() ? fileKey_ : key);
}

QString TemporaryProgramFolder::databasePath() const {
    return filePath(DataStore::databaseFileName());
}

QString TemporaryProgramFolder::filePath(const QString& relative) const {
    return QDir(directory_.path()).filePath(relative);
}

}  // namespace velorina::testing
