#pragma once

#include <QString>

class QTemporaryDir;

namespace velorina {

// Creates a fresh database in folder, as the program ships it, and returns its path.
// Throws std::runtime_error when the folder or the database cannot be made.
QString createBenchDatabase(const QTemporaryDir& folder);

}  // namespace velorina
