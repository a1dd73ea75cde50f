#pragma once

#include "app/database_copies.h"
#include "data/database_transfer.h"

#include <QString>

#include <functional>
#include <memory>

namespace velorina {

class Connection;
class DataStore;

// Opens the server named in velorina.ini, for moving a church there and back. Returns null
// when velorina.ini names no server; throws DbError, with the plain reason, when the server
// named cannot be reached or refuses the login.
using ServerOpener = std::function<std::unique_ptr<Connection>()>;

// Whether velorina.ini in the program folder puts the database on a server ("tipo" of the
// [banco] group is "postgresql"; absent or "arquivo" is the file).
bool settingsChooseServer(const QString& programFolder);

// The lines of the [banco] group that name a server, for the user who has none yet.
QString serverSettingsHelp();

// Copies everything of the database file into the server, which must be empty, in one
// transaction on the server, the rows of each table counted on both sides (see
// copyEveryTable). The file is read in one unit of work and never changed.
TransferOutcome sendFileToServer(DataStore& store, Connection& server);

// Writes a new database file at target, keyed with password, holding everything of from.
// The file is written beside its final name, checked as the exit copy is (opens with the
// key, whole pages, quick_check) and only then takes its name, in one rename: a copy that
// fails replaces nothing.
CopyOutcome saveDatabaseFileFrom(Connection& from, const QString& target, const QString& password);

}  // namespace velorina
