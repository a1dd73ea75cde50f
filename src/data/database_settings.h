#pragma once

#include <QString>

namespace velorina {

// The database password: the "senha" key of the [banco] group in velorina.ini in the
// program folder, or the password the database ships with when there is no such setting.
QString configuredDatabasePassword(const QString& programFolder);

}  // namespace velorina
