#include "data/database_export.h"

#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "keys/secret_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>

namespace velorina {
namespace {

// The engine calls the progress handler every this many steps of its machine.
constexpr int kProgressSteps = 20000;
const QString kTargetSchema = QStringLiteral("novo");

struct ProgressWatch {
    QString target;
    qint64 total = 0;
    const ExportProgress* report = nullptr;
};

int reportProgress(void* context) {
    const auto* watch = static_cast<const ProgressWatch*>(context);
    (*watch->report)(QFileInfo(watch->target).size(), watch->total);
    return 0;
}

void syncFile(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

std::map<QString, qint64> rowCounts(SqliteConnection& connection, const QString& schema) {
    std::map<QString, qint64> counts;
    QStringList tables;
    {
        Statement names = connection.prepare(
            QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' AND "
                           "name NOT LIKE 'sqlite_%'")
                .arg(schema));
        while (names.step()) {
            tables << names.value(0).toString();
        }
    }
    for (const QString& table : tables) {
        QString quotedName = table;
        quotedName.replace(u'"', QStringLiteral("\"\""));
        Statement count = connection.prepare(
            QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"").arg(schema, quotedName));
        counts[table] = count.step() ? count.columnInt64(0) : -1;
    }
    return counts;
}

QString notWrittenText(const QString& target) {
    return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(target);
}

// Checks the new file on a connection of its own: the key opens it, the engine finds
// nothing wrong, and every table holds the rows counted in the source.
bool exportHolds(const QString& target, const QString& targetKey,
                 const std::map<QString, qint64>& expected) {
    try {
        SqliteConnection written(target, targetKey);
        {
            Statement check = written.prepare(QStringLiteral("PRAGMA integrity_check"));
            if (!check.step() || check.value(0).toString() != u"ok") {
                return false;
            }
        }
        return rowCounts(written, QStringLiteral("main")) == expected;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

FileExport exportDatabaseFile(const QString& source, const QString& sourceKey,
                              const QString& target, const QString& targetKey,
                              const ExportProgress& progress) {
    FileExport outcome;
    QFile::remove(target);
    std::map<QString, qint64> expected;
    // The source's connection does not create files: the new one is made empty, private to
    // the computer's account, for the engine to fill.
    {
        QFile empty(target);
        if (!empty.open(QIODevice::WriteOnly) ||
            !empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            outcome.message = notWrittenText(target);
            return outcome;
        }
    }
    try {
        SqliteConnection from(source, sourceKey);
        // The key is written into the statement as a literal, its quotes doubled: the engine
        // reads a raw key (x'…') from the literal's text, not from a bound value.
        QString keyLiteral = targetKey;
        keyLiteral.replace(u'\'', QStringLiteral("''"));
        QString attach =
            QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY '%2'").arg(kTargetSchema, keyLiteral);
        from.execute(attach, {target});
        wipeText(keyLiteral);
        wipeText(attach);
        ProgressWatch watch{target, QFileInfo(source).size(), &progress};
        if (progress) {
            sqlite3_progress_handler(from.handle(), kProgressSteps, &reportProgress, &watch);
        }
        // The counts and the export read one snapshot of the source.
        from.execute(QStringLiteral("BEGIN"));
        expected = rowCounts(from, QStringLiteral("main"));
        from.execute(QStringLiteral("SELECT sqlcipher_export('%1')").arg(kTargetSchema));
        from.execute(QStringLiteral("COMMIT"));
        sqlite3_progress_handler(from.handle(), 0, nullptr, nullptr);
        from.execute(QStringLiteral("DETACH DATABASE %1").arg(kTargetSchema));
    } catch (const DbError&) {
        QFile::remove(target);
        outcome.message = notWrittenText(target);
        return outcome;
    }
    syncFile(target);
    if (!exportHolds(target, targetKey, expected)) {
        QFile::remove(target);
        outcome.message = QStringLiteral(
                              "O arquivo %1 foi gravado, mas não passou na conferência; "
                              "nada foi alterado.")
                              .arg(target);
        return outcome;
    }
    if (progress) {
        progress(QFileInfo(target).size(), QFileInfo(source).size());
    }
    outcome.done = true;
    return outcome;
}

bool roomForExport(const QString& path, qint64 bytes) {
    // The engine's journal and the check need room beside the new file.
    constexpr qint64 kMargin = 16 * 1024 * 1024;
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return !storage.isValid() || storage.bytesAvailable() >= bytes + bytes / 10 + kMargin;
}

void syncFolderOf(const QString& path) {
    syncFile(QFileInfo(path).absolutePath());
}

}  // namespace velorina
