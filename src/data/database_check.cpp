#include "data/database_check.h"

#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include <unistd.h>

#include <sqlite3.h>

namespace velorina {
namespace {

// The smallest database the program writes is a few pages of 4 KiB; anything under one
// engine header's worth of bytes cannot be one.
constexpr qint64 kSmallestDatabase = 512;

// How often the whole check run aside tells how far it got.
constexpr std::chrono::milliseconds kProgressStep{100};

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

// Runs quick_check; true when it found nothing wrong.
bool passesPageCheck(SqliteConnection& connection) {
    try {
        Statement check = connection.prepare(QStringLiteral("PRAGMA quick_check"));
        check.bind({});
        return check.step() && check.value(0).toString() == u"ok" && !check.step();
    } catch (const DbError& error) {
        // Another station holding the file, or a disk that fails, says nothing about the
        // pages: that is reported as what it is, never as damage.
        if (conditionOf(error) != DatabaseCondition::Damaged) {
            throw;
        }
        return false;
    }
}

// The bytes the thread has read through the system so far (its "rchar"): the file's pages,
// for a thread that reads nothing else.
qint64 bytesReadByThread(pid_t thread) {
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(thread));
    if (!io.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return 0;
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
                           bool countMembers) {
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
            (pages == PageCheck::Whole && !passesPageCheck(connection))) {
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
                                   bool countMembers) {
    return inspect(path, key, checkMilliseconds > 0 ? PageCheck::HeaderAndSchema : PageCheck::Whole,
                   countMembers);
}

DatabaseInspection inspectDatabaseHeader(const QString& path, const QString& key) {
    return inspect(path, key, PageCheck::HeaderAndSchema, false);
}

DatabaseInspection inspectDatabaseAside(const QString& path, const QString& key,
                                        const CheckProgress& progress) {
    const qint64 total = std::max<qint64>(1, QFileInfo(path).size());
    std::atomic<pid_t> checker{0};
    // The engine's page check is one step of the engine: it cannot tell how far it got, nor
    // let a thread that waits on it paint. It runs on a thread of its own, with a connection
    // of its own; how far it got is the bytes that thread has read.
    std::future<DatabaseInspection> checked =
        std::async(std::launch::async, [&path, &key, &checker] {
            checker = ::gettid();
            return inspect(path, key, PageCheck::Whole, false);
        });
    while (checked.wait_for(kProgressStep) != std::future_status::ready) {
        const pid_t thread = checker;
        if (progress && thread != 0) {
            progress(std::min(bytesReadByThread(thread), total - 1), total);
        }
    }
    if (progress) {
        progress(total, total);
    }
    return checked.get();
}

}  // namespace velorina
