/*
 * Turns engine failures into conditions a user can act on, and into Portuguese messages naming the
 * database. engineCondition maps a SQLite result code, or one of the server-only codes DbError
 * defines, onto EngineCondition. engineConditionMessage turns a condition into text; for the
 * read-only and cannot-open conditions it consults writeRefusal to say whether the file or its
 * folder refuses writes. The DbError overloads treat an error without an engine code as Other,
 * which has no message.
 */
#include "data/engine_condition.h"

#include "data/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

namespace velorina {
namespace {

// Puts the path in double quotes, with the platform's separators, for use in messages.
QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// Tries to open the file for writing. Only a permission or read-only-filesystem refusal counts as
// not writable; a missing file or any other failure counts as writable and is left to the folder
// check or the general message.
bool fileIsWritable(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno != EACCES && errno != EPERM && errno != EROFS;
    }
    ::close(descriptor);
    return true;
}

// Asks for write and search permission on the folder as the effective user (AT_EACCESS), which is
// needed to create files beside the database.
bool folderIsWritable(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) ==
           0;
}

}  // namespace

EngineCondition engineCondition(int resultCode) {
    // Memory running out is the program's trouble, not the disk's.
    if (resultCode == SQLITE_IOERR_NOMEM) {
        return EngineCondition::Other;
    }
    // The server codes are tested before the low-byte switch, since their low bytes would
    // otherwise be read as primary codes: 0x7F0003 & 0xff is 3, SQLITE_PERM, which would come out
    // as ReadOnly.
    if (resultCode == DbError::kEngineChangedElsewhere) {
        return EngineCondition::ChangedElsewhere;
    }
    if (resultCode == DbError::kEngineServerLost) {
        return EngineCondition::ServerLost;
    }
    if (resultCode == DbError::kEngineServerRefused) {
        return EngineCondition::ServerRefused;
    }
    // An extended code keeps its primary code in its low byte.
    switch (resultCode & 0xff) {
        // SQLITE_PROTOCOL reports a race in the file-locking protocol, so it is offered as busy,
        // and the operation can be retried.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return EngineCondition::Busy;
        case SQLITE_FULL:
            return EngineCondition::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return EngineCondition::ReadOnly;
        case SQLITE_CORRUPT:
            return EngineCondition::Damaged;
        case SQLITE_NOTADB:
            return EngineCondition::NotADatabase;
        case SQLITE_IOERR:
            return EngineCondition::IoError;
        case SQLITE_CANTOPEN:
            return EngineCondition::CannotOpen;
        default:
            return EngineCondition::Other;
    }
}

EngineCondition engineCondition(const DbError& error) {
    return error.engineCode() == 0 ? EngineCondition::Other : engineCondition(error.engineCode());
}

// The file is checked first, so a read-only file gets the file's message even when its folder is
// read-only too. An empty result sends callers back to their general message.
QString writeRefusal(const QString& databasePath) {
    if (!fileIsWritable(databasePath)) {
        return QStringLiteral(
                   "O arquivo %1 está protegido contra gravação e não pode ser "
                   "gravado. Nada foi alterado.")
            .arg(quoted(databasePath));
    }
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (!folderIsWritable(folder)) {
        return QStringLiteral(
                   "A pasta %1 não permite gravação, e o banco de dados %2 não pode "
                   "ser gravado nela. Nada foi alterado.")
            .arg(quoted(folder), quoted(databasePath));
    }
    return {};
}

// Yields an empty text for Other, and after the switch for a value outside the enumeration; every
// other condition yields a sentence.
QString engineConditionMessage(EngineCondition condition, const QString& databasePath) {
    const QString file = quoted(databasePath);
    switch (condition) {
        case EngineCondition::Other:
            return {};
        case EngineCondition::Busy:
            // Said when another station kept the file past the wait: nothing of the
            // operation was written, and the same operation can simply be tried again.
            return QStringLiteral("O banco de dados está em uso em outra estação. Tente de novo.");
        case EngineCondition::DiskFull:
            return QStringLiteral(
                       "O disco onde está o banco de dados %1 está cheio. Nada foi "
                       "alterado. Libere espaço no disco e tente novamente.")
                .arg(file);
        case EngineCondition::ReadOnly:
            // ReadOnly and CannotOpen both try writeRefusal first, so that a permission problem
            // names the exact file or folder; the general advice follows only when neither is
            // read-only.
            if (const QString refusal = writeRefusal(databasePath); !refusal.isEmpty()) {
                return refusal;
            }
            return QStringLiteral(
                       "O banco de dados %1 não pode ser gravado. Nada foi alterado. "
                       "Verifique se o arquivo e a sua pasta permitem gravação e tente "
                       "novamente.")
                .arg(file);
        case EngineCondition::Damaged:
            return QStringLiteral(
                       "O banco de dados %1 está danificado. Nada foi alterado. Restaure "
                       "uma cópia de segurança (pasta BKP) ou procure o suporte.")
                .arg(file);
        case EngineCondition::NotADatabase:
            return QStringLiteral(
                       "O arquivo %1 não é um banco de dados que o programa consiga ler, "
                       "ou está danificado. Nada foi alterado. Restaure uma cópia de "
                       "segurança (pasta BKP) ou procure o suporte.")
                .arg(file);
        case EngineCondition::IoError:
            return QStringLiteral(
                       "Ocorreu um erro do disco ao ler ou gravar o banco de dados %1. "
                       "Nada foi alterado. Verifique o disco (ou a rede, se o arquivo "
                       "estiver em outro computador) e tente novamente.")
                .arg(file);
        case EngineCondition::CannotOpen:
            if (const QString refusal = writeRefusal(databasePath); !refusal.isEmpty()) {
                return refusal;
            }
            return QStringLiteral(
                       "O banco de dados %1 não pôde ser aberto. Nada foi alterado. "
                       "Verifique se o arquivo e a sua pasta existem e podem ser acessados "
                       "e tente novamente.")
                .arg(file);
        case EngineCondition::ChangedElsewhere:
            return changedElsewhereMessage();
        case EngineCondition::ServerLost:
            // The text given as databasePath goes in unquoted here, as the server's name.
            return QStringLiteral(
                       "A conexão com o servidor %1 foi perdida. Nada foi alterado. "
                       "Verifique a rede e se o servidor está ligado e tente novamente.")
                .arg(databasePath);
        case EngineCondition::ServerRefused:
            return QStringLiteral(
                       "Não foi possível conectar ao servidor %1. Nada foi alterado. Verifique "
                       "a seção [banco] de velorina.ini e a rede e tente novamente.")
                .arg(databasePath);
    }
    return {};
}

QString changedElsewhereMessage() {
    return QStringLiteral(
        "Este cadastro foi alterado em outra estação. Os dados foram recarregados.");
}

QString engineConditionMessage(const DbError& error, const QString& databasePath) {
    // Why the server could not be used was worked out when it refused: that is the message.
    if (engineCondition(error) == EngineCondition::ServerRefused) {
        return error.description();
    }
    return engineConditionMessage(engineCondition(error), databasePath);
}

}  // namespace velorina
