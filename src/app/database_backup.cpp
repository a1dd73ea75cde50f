#include "app/database_backup.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace velorina {
namespace {

const QString kWriting = QStringLiteral(".gravando");

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

bool copyAndSync(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) ||
        !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            return false;
        }
        if (target.write(block) != block.size()) {
            return false;
        }
    }
    return source.error() == QFileDevice::NoError && target.flush() &&
           ::fsync(target.handle()) == 0;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

qint64 pragmaNumber(SqliteConnection& connection, const QString& pragma) {
    SqliteStatement statement = connection.prepare(QStringLiteral("PRAGMA ") + pragma);
    statement.bind({});
    return statement.step() ? statement.value(0).toLongLong() : -1;
}

// True when the copy is a whole, sound database: it opens with the key, its length is its
// page count in whole pages (a copy cut inside its last page is not), and the engine's
// own check of every page finds nothing wrong.
bool isSoundDatabase(const QString& path, const QString& password) {
    try {
        SqliteConnection connection(path, password);
        const qint64 pageSize = pragmaNumber(connection, QStringLiteral("page_size"));
        const qint64 pageCount = pragmaNumber(connection, QStringLiteral("page_count"));
        if (pageSize <= 0 || pageCount <= 0 || QFileInfo(path).size() != pageSize * pageCount) {
            return false;
        }
        SqliteStatement check = connection.prepare(QStringLiteral("PRAGMA quick_check"));
        check.bind({});
        return check.step() && check.value(0).toString() == u"ok" && !check.step();
    } catch (const DbError&) {
        return false;
    }
}

QDate dayOfDatedBackup(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^BDAROLVASTRA-(\\d{4}-\\d{2}-\\d{2})\\.mdb$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), Qt::ISODate) : QDate();
}

// Removes the dated copies older than the latest kDatedBackupsKept days.
void pruneDatedBackups(const QString& folder) {
    std::vector<std::pair<QDate, QString>> dated;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (const QDate day = dayOfDatedBackup(name); day.isValid()) {
            dated.emplace_back(day, name);
        }
    }
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a > b; });
    for (size_t i = kDatedBackupsKept; i < dated.size(); ++i) {
        QFile::remove(QDir(folder).filePath(dated[i].second));
    }
}

QString notMadeMessage(const QString& folder, const QString& reason) {
    return QStringLiteral(
               "A cópia de segurança não foi feita em %1: %2. As cópias "
               "anteriores foram mantidas.")
        .arg(quoted(folder), reason);
}

}  // namespace

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("BKP/") + DataStore::databaseFileName());
}

QString datedBackupPath(const QString& programFolder, const QDate& day) {
    return QDir(programFolder)
        .filePath(QStringLiteral("BKP/BDAROLVASTRA-%1.mdb").arg(day.toString(Qt::ISODate)));
}

BackupOutcome makeExitBackup(DataStore& store, const QDate& today) {
    store.releaseFile();
    const QString folder = QDir(store.programFolder()).filePath(QStringLiteral("BKP"));
    const QString target = backupPath(store.programFolder());
    const QString dated = datedBackupPath(store.programFolder(), today);
    const QString temporary = target + kWriting;
    const QString datedTemporary = dated + kWriting;
    const auto fail = [&](const QString& reason) {
        QFile::remove(temporary);
        QFile::remove(datedTemporary);
        return BackupOutcome{false, notMadeMessage(folder, reason)};
    };
    if (!QDir().mkpath(folder) || !copyAndSync(store.databasePath(), temporary)) {
        if (!QFileInfo(store.databasePath()).isFile()) {
            return fail(QStringLiteral("o banco de dados %1 não pôde ser lido")
                            .arg(quoted(store.databasePath())));
        }
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    if (!isSoundDatabase(temporary, store.password())) {
        return fail(QStringLiteral("o banco de dados %1 está danificado e não serve de cópia")
                        .arg(quoted(store.databasePath())));
    }
    QFile::setPermissions(temporary, QFile::permissions(store.databasePath()));
    if (!copyAndSync(temporary, datedTemporary)) {
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    QFile::setPermissions(datedTemporary, QFile::permissions(store.databasePath()));
    if (!renameOver(temporary, target) || !renameOver(datedTemporary, dated)) {
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    pruneDatedBackups(folder);
    return {true, QString()};
}

}  // namespace velorina
