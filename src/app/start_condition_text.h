#pragma once

#include "data/database_check.h"

#include <QString>

namespace velorina {

// What the user reads at start about a database file that cannot be used as it is,
// naming the file: in use, unreadable, empty, not a Velorina database, damaged.
QString startConditionText(DatabaseCondition condition, const QString& path);

}  // namespace velorina
