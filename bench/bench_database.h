#pragma once

#include <QString>

class QTemporaryDir;

namespace velorina {

// Creates a fresh database in folder, as the program ships it, and returns its path.
// Throws std::runtime_error when the folder or the database cannot be made.
QString createBenchDatabase(const QTemporaryDir& folder);

// Takes "--servidor" out of the arguments; true when it was there.
bool takeServerOption(int& argc, char** argv);
// Moves the bench database of folder to a new database on the PostgreSQL server named by
// VELORINA_TEST_SERVER ("host:port:user:password", as scripts/test_server.sh prints it) and
// writes the velorina.ini that puts the program there. The file stays, for the floors.
// Throws std::runtime_error when there is no such server or the copy fails.
void moveBenchDatabaseToServer(const QTemporaryDir& folder);

}  // namespace velorina
