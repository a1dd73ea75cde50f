/*
 * Moves a church between the local database file and a server. openNamedServer connects to the
 * server that velorina.ini names. sendFileToServer copies every table of the file to the server,
 * then the slot file. saveDatabaseFileFrom writes a connection's data to a new file under a
 * temporary name, checks it, and only then renames it over the target.
 */
#include "app/server_transfer.h"

#include "app/server_church_key.h"
#include "keys/slot_file_store.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/database_settings.h"
#include "data/db_error.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace velorina {
namespace {

QString quoted(const QString& path) {
    // Wraps a path in double quotes with the platform's separators; on Windows, C:/Igreja/dados.db
    // becomes "C:\Igreja\dados.db".
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

}  // namespace

std::unique_ptr<Connection> openNamedServer(const QString& programFolder) {
    const DatabaseChoice named = namedServer(programFolder);
    // The onServer test comes first, so a problem in the settings is thrown only when a server is
    // named.
    if (!named.onServer) {
        return nullptr;
    }
    if (!named.problem.isEmpty()) {
        throw DbError(DbError::kNotUpdatable, named.problem);
    }
    return std::make_unique<ServerConnection>(named.server);
}

QString serverSettingsHelp() {
    return QStringLiteral(
        "[banco]\n"
        "tipo=postgresql\n"
        "servidor=endereço do servidor\n"
        "porta=5432\n"
        "nome=nome do banco de dados\n"
        "usuario=usuário do banco de dados\n"
        "senha=senha desse usuário\n"
        "ssl=sim");
}

TransferOutcome sendFileToServer(DataStore& store, Connection& server) {
    TransferOutcome outcome;
    const QString path = store.databasePath();
    if (!QFileInfo::exists(path)) {
        outcome.reason =
            QStringLiteral("não há banco de dados neste computador (%1)").arg(quoted(path));
        return outcome;
    }
    // The store lets go of the file while it is copied; the copy reads it in a transaction
    // of its own.
    store.releaseFile();
    try {
        SqliteConnection file(path, store.password());
        outcome = copyEveryTable(file, server);
        // The users' slots go along, so that the stations make their copies of the server's
        // data with the church's key.
        const SlotFileReading keySlots = readSlotFile(slotFilePathFor(path));
        // Slots are written only after every table came across, in a unit of their own; with no
        // readable slot file the server gets none, and its first login makes a key.
        if (outcome.done && keySlots.read()) {
            server.beginUnit(UnitOfWork::Write);
            writeSlotsTo(server, keySlots.file);
            server.execute(QStringLiteral("COMMIT"));
        }
    } catch (const DbError& error) {
        outcome.reason = QStringLiteral("o banco de dados %1 não pôde ser lido: %2")
                             .arg(quoted(path), error.description());
    }
    return outcome;
}

CopyOutcome saveDatabaseFileFrom(Connection& from, const QString& target, const QString& password) {
    CopyOutcome outcome;
    const QString temporary = target + QStringLiteral(".gravando");
    // Each failure removes the temporary file and its journal, leaving target as it was, and
    // returns the outcome with the reason in its message.
    const auto fail = [&](const QString& reason) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        outcome.message = QStringLiteral(
                              "O arquivo %1 não foi gravado: %2. Nenhum arquivo existente foi "
                              "alterado.")
                              .arg(quoted(target), reason);
        return outcome;
    };
    // A copy left unfinished by an earlier attempt is no one's.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    const TransferOutcome written = writeDatabaseFile(from, temporary, password);
    if (!written.done) {
        return fail(written.reason);
    }
    const DatabaseInspection checked = inspectDatabase(temporary, password, 0, true);
    // Anything but Sound is a failure, so a file that opens but fails the check never takes the
    // target's name.
    if (checked.condition != DatabaseCondition::Sound) {
        return fail(QStringLiteral("o arquivo gravado não passou na verificação"));
    }
    // renameOver is the single step that replaces target; when it fails, the old file still
    // stands.
    if (!renameOver(temporary, target)) {
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    outcome.done = true;
    outcome.path = target;
    outcome.members = checked.members;
    // The time is read from the renamed file itself, so it is the stamp the file system now shows.
    outcome.when = QFileInfo(target).lastModified();
    return outcome;
}

}  // namespace velorina
