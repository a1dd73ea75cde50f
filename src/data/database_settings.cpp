#include "data/database_settings.h"

#include "data/data_store.h"

#include <QDir>
#include <QSettings>

namespace velorina {

QString configuredDatabasePassword(const QString& programFolder) {
    const QSettings settings(QDir(programFolder).filePath(QStringLiteral("velorina.ini")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("banco/senha"), DataStore::defaultPassword()).toString();
}

}  // namespace velorina
