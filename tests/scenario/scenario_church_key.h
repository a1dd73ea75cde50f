#pragma once

#include <QString>

namespace velorina::testing {

// Moves the database file in folder to a church key of its own, as the first login does,
// with a slot at the cheap test cost for every user whose password the file keeps in clear
// (short and empty passwords included). Returns the new key in the form the file is opened
// with, or an empty text when there was nothing to move: no file, or no user yet (the first
// start's own path then makes the key).
QString keyDatabaseLikeFirstLogin(const QString& folder);

}  // namespace velorina::testing
