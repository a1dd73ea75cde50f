#pragma once

#include "app/database_copies.h"
#include "data/connection.h"
#include "data/database_transfer.h"

#include <QString>

#include <functional>
#include <memory>

namespace velorina {

class DataStore;

// Opens the server named in velorina.ini, for moving a church there and back. Returns null
// when velorina.ini names no server; throws DbError, with the plain reason, when the server
// named cannot be reached or refuses the login.
using ServerOpener = std::function<std::unique_ptr<Connection>()>;

// The program's ServerOpener: the server velorina.ini in the program folder names (see
// namedServer), connected; null when it names none. A line that cannot be used, or a server
// that cannot be reached, is thrown as DbError with the plain reason.
std::unique_ptr<Connection> openNamedServer(const QString& programFolder);

// The lines of the [banco] group that name a server, for the user who has none yet.
QString serverSettingsHelp();

// Copies everything of the database file in the program folder into the server, which must
// be empty, in one transaction on the server, the rows of each table counted on both sides
// (see copyEveryTable). The file is only read, in one transaction, whether the program
// still works on it or already on the server.
TransferOutcome sendFileToServer(DataStore& store, Connection& server);

// Writes a new database file at target, keyed with password, holding everything of from.
// The file is written beside its final name, checked as the exit copy is (opens with the
// key, whole pages, quick_check) and only then takes its name, in one rename: a copy that
// fails replaces nothing.
CopyOutcome saveDatabaseFileFrom(Connection& from, const QString& target, const QString& password);

}  // namespace velorina
