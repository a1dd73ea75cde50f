#include "app/database_backup.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace velorina {
namespace {

const QString kWriting = QStringLiteral(".gravando");

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// How a copy ended: made, or why not.
enum class CopyResult { Made, SourceUnreadable, DiskFull, NotWritable };

bool isDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// Copies from into to and waits until the copy is on the disk. A write that fails tells
// whether the disk was full.
CopyResult copyAndSync(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return CopyResult::SourceUnreadable;
    }
    const int target =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (target < 0) {
        return isDiskFull(errno) ? CopyResult::DiskFull : CopyResult::NotWritable;
    }
    const auto failed = [target](int error) {
        ::close(target);
        return isDiskFull(error) ? CopyResult::DiskFull : CopyResult::NotWritable;
    };
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            ::close(target);
            return CopyResult::SourceUnreadable;
        }
        for (qsizetype written = 0; written < block.size();) {
            const ssize_t step = ::write(target, block.constData() + written,
                                         static_cast<size_t>(block.size() - written));
            if (step < 0 && errno == EINTR) {
                continue;
            }
            if (step <= 0) {
                return failed(step < 0 ? errno : ENOSPC);
            }
            written += step;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        ::close(target);
        return CopyResult::SourceUnreadable;
    }
    if (::fsync(target) != 0) {
        return failed(errno);
    }
    if (::close(target) != 0) {
        return isDiskFull(errno) ? CopyResult::DiskFull : CopyResult::NotWritable;
    }
    return CopyResult::Made;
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
    const QString notWritable = QStringLiteral("a pasta não pode ser gravada");
    const QString diskFull =
        QStringLiteral("o disco está cheio; libere espaço no disco para a próxima cópia");
    if (!QDir().mkpath(folder)) {
        return fail(notWritable);
    }
    switch (copyAndSync(store.databasePath(), temporary)) {
        case CopyResult::Made:
            break;
        case CopyResult::SourceUnreadable:
            return fail(QStringLiteral("o banco de dados %1 não pôde ser lido")
                            .arg(quoted(store.databasePath())));
        case CopyResult::DiskFull:
            return fail(diskFull);
        case CopyResult::NotWritable:
            return fail(notWritable);
    }
    if (!isSoundDatabase(temporary, store.password())) {
        return fail(QStringLiteral("o banco de dados %1 está danificado e não serve de cópia")
                        .arg(quoted(store.databasePath())));
    }
    QFile::setPermissions(temporary, QFile::permissions(store.databasePath()));
    switch (copyAndSync(temporary, datedTemporary)) {
        case CopyResult::Made:
            break;
        case CopyResult::DiskFull:
            return fail(diskFull);
        case CopyResult::SourceUnreadable:
        case CopyResult::NotWritable:
            return fail(notWritable);
    }
    QFile::setPermissions(datedTemporary, QFile::permissions(store.databasePath()));
    if (!renameOver(temporary, target) || !renameOver(datedTemporary, dated)) {
        return fail(notWritable);
    }
    pruneDatedBackups(folder);
    return {true, QString()};
}

void removeStaleBackupCopies(const QString& programFolder, const QDateTime& now) {
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("BKP")));
    const QFileInfoList copies =
        folder.entryInfoList({QStringLiteral("*") + kWriting}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& copy : copies) {
        if (copy.lastModified().secsTo(now) >= kStaleBackupCopySeconds) {
            QFile::remove(copy.absoluteFilePath());
        }
    }
}

}  // namespace velorina
