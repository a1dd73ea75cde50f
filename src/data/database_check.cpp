#include "data/database_check.h"

#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sqlite3.h>

namespace velorina {
namespace {

// The smallest database the program writes is a few pages of 4 KiB; anything under one
// engine header's worth of bytes cannot be one.
constexpr qint64 kSmallestDatabase = 512;

// The first value the statement gives, as a number; -1 when it gives no row.
qint64 firstNumber(SqliteConnection& connection, const char* sql) {
    Statement statement = connection.prepare(QString::fromLatin1(sql));
    statement.bind({});
    return statement.step() ? statement.value(0).toLongLong() : -1;
}

// A plain (unencrypted) engine file or an Access file: another program's database.
bool hasForeignHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(19);
    return head.startsWith("SQLite format 3") || head.mid(4) == QByteArrayView("Standard Jet DB") ||
           head.mid(4) == QByteArrayView("Standard ACE DB");
}

// The condition of a file the engine could not open or read, from what it reported.
DatabaseCondition conditionOf(const DbError& error) {
    switch (engineCondition(error)) {
        case EngineCondition::Busy:
            return DatabaseCondition::InUse;
        case EngineCondition::ReadOnly:
        case EngineCondition::IoError:
        case EngineCondition::CannotOpen:
        case EngineCondition::ServerLost:
        case EngineCondition::ServerRefused:
            return DatabaseCondition::Unreadable;
        case EngineCondition::Damaged:
        case EngineCondition::NotADatabase:
        case EngineCondition::DiskFull:
        case EngineCondition::ChangedElsewhere:
        case EngineCondition::Other:
            break;
    }
    return DatabaseCondition::Damaged;
}

// What the engine's progress handler looks at while the page check runs: the bound, and
// how far the check has got, told at most every kProgressStep.
struct CheckWatch {
    sqlite3* db = nullptr;
    QElapsedTimer timer;
    qint64 limit = 0;
    bool reached = false;
    const CheckProgress* progress = nullptr;
    qint64 pages = 0;
    qint64 lastTold = 0;
};

constexpr qint64 kProgressStepMs = 100;

// The pages the connection has read from the file: on a connection that read nothing before
// the check, the pages the check has read.
qint64 pagesRead(sqlite3* db) {
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
    return current;
}

int watchCheck(void* context) {
    auto* watch = static_cast<CheckWatch*>(context);
    const qint64 elapsed = watch->timer.elapsed();
    if (watch->limit > 0 && elapsed > watch->limit) {
        watch->reached = true;
        return 1;
    }
    if (watch->progress != nullptr && elapsed - watch->lastTold >= kProgressStepMs) {
        watch->lastTold = elapsed;
        (*watch->progress)(std::min(pagesRead(watch->db), watch->pages - 1), watch->pages);
    }
    return 0;
}

// Runs quick_check; true when it found nothing wrong (or was stopped by the bound first).
bool passesPageCheck(SqliteConnection& connection, int checkMilliseconds,
                     const CheckProgress& progress) {
    CheckWatch watch;
    watch.db = connection.handle();
    watch.limit = checkMilliseconds;
    if (progress) {
        watch.progress = &progress;
        watch.pages = std::max<qint64>(1, firstNumber(connection, "PRAGMA page_count"));
    }
    if (checkMilliseconds > 0 || progress) {
        watch.timer.start();
        sqlite3_progress_handler(connection.handle(), 1000, &watchCheck, &watch);
    }
    bool ok = false;
    try {
        Statement check = connection.prepare(QStringLiteral("PRAGMA quick_check"));
        check.bind({});
        ok = check.step() && check.value(0).toString() == u"ok" && !check.step();
    } catch (const DbError& error) {
        sqlite3_progress_handler(connection.handle(), 0, nullptr, nullptr);
        // Another station holding the file, or a disk that fails, says nothing about the
        // pages: that is reported as what it is, never as damage.
        if (!watch.reached && conditionOf(error) != DatabaseCondition::Damaged) {
            throw;
        }
        return watch.reached;
    }
    sqlite3_progress_handler(connection.handle(), 0, nullptr, nullptr);
    if (progress) {
        progress(watch.pages, watch.pages);
    }
    return ok;
}

// Whether the file's length is the whole pages its header counts. Read inside one read
// transaction, under the engine's shared lock: another connection that writes meanwhile
// cannot make the file grow between the two readings, which would look like a file cut
// short or with bytes to spare.
bool lengthIsWholePages(SqliteConnection& connection, const QString& path) {
    connection.execute(QStringLiteral("BEGIN"));
    bool whole = false;
    try {
        // The first read takes the shared lock (waiting for a writer that is committing).
        firstNumber(connection, "SELECT count(*) FROM sqlite_master");
        const qint64 pageSize = firstNumber(connection, "PRAGMA page_size");
        const qint64 pageCount = firstNumber(connection, "PRAGMA page_count");
        whole = pageSize > 0 && pageCount > 0 && QFileInfo(path).size() == pageSize * pageCount;
    } catch (...) {
        connection.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
    connection.execute(QStringLiteral("COMMIT"));
    return whole;
}

enum class PageCheck { HeaderAndSchema, Whole };

DatabaseInspection inspect(const QString& path, const QString& key, PageCheck pages,
                           int checkMilliseconds, bool countMembers,
                           const CheckProgress& progress) {
    DatabaseInspection result;
    const QFileInfo info(path);
    if (!info.exists()) {
        return result;
    }
    result.size = info.size();
    result.modified = info.lastModified();
    if (!info.isFile() || !info.isReadable()) {
        result.condition = DatabaseCondition::Unreadable;
        return result;
    }
    if (result.size == 0) {
        result.condition = DatabaseCondition::Empty;
        return result;
    }
    if (result.size < kSmallestDatabase || hasForeignHeader(path)) {
        result.condition = DatabaseCondition::NotDatabase;
        return result;
    }
    try {
        SqliteConnection connection(path, key);
        // Reading the schema, which the length check does first, deciphers and verifies
        // every page of it.
        if (!lengthIsWholePages(connection, path) ||
            (pages == PageCheck::Whole &&
             !passesPageCheck(connection, checkMilliseconds, progress))) {
            result.condition = DatabaseCondition::Damaged;
            return result;
        }
        if (countMembers) {
            // Another program's file encrypted with the same key has no member table.
            if (firstNumber(connection,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                            "name = 'TBMembros' COLLATE NOCASE") != 1) {
                result.condition = DatabaseCondition::NotDatabase;
                return result;
            }
            result.members =
                static_cast<int>(firstNumber(connection, "SELECT count(*) FROM TBMembros"));
        }
        result.condition = DatabaseCondition::Sound;
    } catch (const DbError& error) {
        result.condition = conditionOf(error);
    }
    return result;
}

}  // namespace

DatabaseInspection inspectDatabase(const QString& path, const QString& key, int checkMilliseconds,
                                   bool countMembers, const CheckProgress& progress) {
    return inspect(path, key, PageCheck::Whole, checkMilliseconds, countMembers, progress);
}

DatabaseInspection inspectDatabaseHeader(const QString& path, const QString& key) {
    return inspect(path, key, PageCheck::HeaderAndSchema, 0, false, {});
}

}  // namespace velorina
