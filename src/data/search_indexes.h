#pragma once

#include <QStringList>

namespace velorina {

// The indexes that keep look-ups quick on a roll of many members. Each statement creates
// its index only when it is missing, so they can be run on any file any number of times.
// An index changes no result: the searches it serves give the same rows without it.
const QStringList& searchIndexStatements();

}  // namespace velorina
