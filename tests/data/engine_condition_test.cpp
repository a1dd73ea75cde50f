// Every engine result code a secretary can meet becomes one plain Portuguese message that
// names the file and says what to do; the engine's own English never reaches her, and the
// program's own errors stay technical.
#include "data/engine_condition.h"
#include "data/db_error.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace velorina {
namespace {

using C = EngineCondition;

// One engine result code and the condition it must map to.
struct CodeCase {
    int code;
    EngineCondition condition;
};

// Primary codes come first, then extended ones. Each extended code keeps its primary's condition
// except SQLITE_IOERR_NOMEM, which is memory, not input or output, and maps to Other.
// SQLITE_PROTOCOL counts as Busy and SQLITE_PERM as ReadOnly.
const CodeCase kCodes[] = {
    {SQLITE_OK, C::Other},
    {SQLITE_ERROR, C::Other},
    {SQLITE_INTERNAL, C::Other},
    {SQLITE_PERM, C::ReadOnly},
    {SQLITE_ABORT, C::Other},
    {SQLITE_BUSY, C::Busy},
    {SQLITE_LOCKED, C::Busy},
    {SQLITE_NOMEM, C::Other},
    {SQLITE_READONLY, C::ReadOnly},
    {SQLITE_INTERRUPT, C::Other},
    {SQLITE_IOERR, C::IoError},
    {SQLITE_CORRUPT, C::Damaged},
    {SQLITE_NOTFOUND, C::Other},
    {SQLITE_FULL, C::DiskFull},
    {SQLITE_CANTOPEN, C::CannotOpen},
    {SQLITE_PROTOCOL, C::Busy},
    {SQLITE_EMPTY, C::Other},
    {SQLITE_SCHEMA, C::Other},
    {SQLITE_TOOBIG, C::Other},
    {SQLITE_CONSTRAINT, C::Other},
    {SQLITE_MISMATCH, C::Other},
    {SQLITE_MISUSE, C::Other},
    {SQLITE_NOLFS, C::Other},
    {SQLITE_AUTH, C::Other},
    {SQLITE_FORMAT, C::Other},
    {SQLITE_RANGE, C::Other},
    {SQLITE_NOTADB, C::NotADatabase},
    {SQLITE_NOTICE, C::Other},
    {SQLITE_WARNING, C::Other},
    {SQLITE_ROW, C::Other},
    {SQLITE_DONE, C::Other},
    {SQLITE_BUSY_RECOVERY, C::Busy},
    {SQLITE_BUSY_SNAPSHOT, C::Busy},
    {SQLITE_LOCKED_SHAREDCACHE, C::Busy},
    {SQLITE_READONLY_RECOVERY, C::ReadOnly},
    {SQLITE_READONLY_CANTLOCK, C::ReadOnly},
    {SQLITE_READONLY_ROLLBACK, C::ReadOnly},
    {SQLITE_READONLY_DBMOVED, C::ReadOnly},
    {SQLITE_IOERR_READ, C::IoError},
    {SQLITE_IOERR_SHORT_READ, C::IoError},
    {SQLITE_IOERR_WRITE, C::IoError},
    {SQLITE_IOERR_FSYNC, C::IoError},
    {SQLITE_IOERR_DIR_FSYNC, C::IoError},
    {SQLITE_IOERR_TRUNCATE, C::IoError},
    {SQLITE_IOERR_FSTAT, C::IoError},
    {SQLITE_IOERR_UNLOCK, C::IoError},
    {SQLITE_IOERR_RDLOCK, C::IoError},
    {SQLITE_IOERR_DELETE, C::IoError},
    {SQLITE_IOERR_LOCK, C::IoError},
    {SQLITE_IOERR_CLOSE, C::IoError},
    {SQLITE_IOERR_ACCESS, C::IoError},
    {SQLITE_IOERR_CHECKRESERVEDLOCK, C::IoError},
    {SQLITE_IOERR_SHMOPEN, C::IoError},
    {SQLITE_IOERR_SHMSIZE, C::IoError},
    {SQLITE_IOERR_SHMMAP, C::IoError},
    {SQLITE_IOERR_SEEK, C::IoError},
    {SQLITE_IOERR_DELETE_NOENT, C::IoError},
    {SQLITE_IOERR_MMAP, C::IoError},
    {SQLITE_IOERR_GETTEMPPATH, C::IoError},
    {SQLITE_IOERR_BLOCKED, C::IoError},
    {SQLITE_IOERR_SHMLOCK, C::IoError},
    {SQLITE_IOERR_DIR_CLOSE, C::IoError},
    {SQLITE_IOERR_VNODE, C::IoError},
    {SQLITE_IOERR_NOMEM, C::Other},
    {SQLITE_IOERR_CONVPATH, C::IoError},
    {SQLITE_CORRUPT_VTAB, C::Damaged},
    {SQLITE_CANTOPEN_NOTEMPDIR, C::CannotOpen},
    {SQLITE_CANTOPEN_ISDIR, C::CannotOpen},
    {SQLITE_CANTOPEN_FULLPATH, C::CannotOpen},
    {SQLITE_CANTOPEN_CONVPATH, C::CannotOpen},
    {SQLITE_CONSTRAINT_UNIQUE, C::Other},
    {SQLITE_CONSTRAINT_NOTNULL, C::Other},
    {SQLITE_ABORT_ROLLBACK, C::Other},
};

// Words of the engine's own messages that must not reach the user.
const QRegularExpression kEnglish(
    QStringLiteral("\\b(database|disk|locked|busy|full|malformed|image|error|unable|open|"
                   "file|readonly|attempt|write|table|such|not)\\b"),
    QRegularExpression::CaseInsensitiveOption);

TEST(EngineCondition, EachResultCodeIsOnePlainMessage) {
    // The file name that a message must quote.
    const QString path = QStringLiteral("/tmp/igreja/BDAROLVASTRA.mdb");
    for (const CodeCase& each : kCodes) {
        // The engine's English text for the code. It serves both as the error text and as what the
        // message must not contain.
        const QString english = QString::fromUtf8(sqlite3_errstr(each.code));
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(each.code).arg(english).toStdString());
        // The low byte is the primary code, and the full value is passed as the extended code. For
        // example, SQLITE_IOERR_READ is 266, and 266 & 0xff = 10 = SQLITE_IOERR.
        const DbError error((each.code & 0xff), english, each.code);
        EXPECT_EQ(engineCondition(error), each.condition);
        const QString message = engineConditionMessage(error, path);
        // Conditions the program does not describe produce an empty message.
        if (each.condition == C::Other) {
            EXPECT_TRUE(message.isEmpty());
            continue;
        }
        // Checks both the engine's whole sentence and each English word listed in kEnglish.
        EXPECT_FALSE(message.contains(english, Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_FALSE(kEnglish.match(message).hasMatch()) << message.toStdString();
        // Another station's lock passes: the same operation is simply tried again.
        if (each.condition == C::Busy) {
            // The busy message is fixed and names no file.
            EXPECT_EQ(
                message,
                QStringLiteral("O banco de dados está em uso em outra estação. Tente de novo."));
            continue;
        }
        // The path must appear inside double quotes.
        EXPECT_TRUE(message.contains(u'"' + path + u'"')) << message.toStdString();
        // What to do comes after what happened.
        EXPECT_TRUE(message.contains(QStringLiteral("tente novamente")) ||
                    message.contains(QStringLiteral("Restaure")) ||
                    message.contains(QStringLiteral("gravação")))
            << message.toStdString();
    }
}

TEST(EngineCondition, TheProgramsOwnErrorsAreNotEngineConditions) {
    // Error 13 is a type mismatch of the program, whatever the engine's code 13 means.
    EXPECT_EQ(engineCondition(DbError(13, QStringLiteral("Tipos incompatíveis"))), C::Other);
    EXPECT_EQ(engineCondition(DbError(DbError::kObjectClosed, QStringLiteral("fechado"))),
              C::Other);
}

}  // namespace
}  // namespace velorina
