#include "bench_database.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace velorina {

QString createBenchDatabase(const QTemporaryDir& folder) {
    if (!folder.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    const QString path = QDir(folder.path()).filePath(DataStore::databaseFileName());
    QString reason;
    if (!createFreshDatabase(path, DataStore::defaultPassword(), QDate::currentDate(), &reason)) {
        throw std::runtime_error(reason.toStdString());
    }
    return path;
}

}  // namespace velorina
