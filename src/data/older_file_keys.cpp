#include "data/older_file_keys.h"

#include "data/data_store.h"
#include "data/database_settings.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QFileInfo>

namespace velorina {

QStringList olderFileKeys(const QString& programFolder) {
    QStringList keys{configuredDatabasePassword(programFolder), DataStore::defaultPassword(),
                     QString()};
    keys.removeDuplicates();
    return keys;
}

std::optional<QString> olderKeyOpening(const QString& path, const QString& programFolder) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    for (const QString& key : olderFileKeys(programFolder)) {
        try {
            SqliteConnection connection(path, key);
            return key;
        } catch (const DbError&) {
            // Another key, a damaged file or one in use: the next key is tried; the start's
            // check names what the file is.
        }
    }
    return std::nullopt;
}

}  // namespace velorina
