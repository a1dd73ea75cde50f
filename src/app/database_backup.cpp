#include "app/database_backup.h"

#include "data/data_store.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <cstdio>

namespace velorina {
namespace {

bool copyAndSync(const QString& from, QFile& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            return false;
        }
        if (to.write(block) != block.size()) {
            return false;
        }
    }
    return to.flush() && ::fsync(to.handle()) == 0;
}

}  // namespace

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("BKP/") + DataStore::databaseFileName());
}

bool replaceBackup(DataStore& store) {
    store.releaseFile();
    const QString folder = QDir(store.programFolder()).filePath(QStringLiteral("BKP"));
    QDir().mkpath(folder);
    const QString target = backupPath(store.programFolder());
    const QString temporary = target + QStringLiteral(".gravando");
    QFile copy(temporary);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const bool written = copyAndSync(store.databasePath(), copy);
    copy.close();
    const bool placed = written && copy.setPermissions(QFile::permissions(store.databasePath())) &&
                        std::rename(QFile::encodeName(temporary).constData(),
                                    QFile::encodeName(target).constData()) == 0;
    if (!placed) {
        QFile::remove(temporary);
    }
    return placed;
}

}  // namespace velorina
