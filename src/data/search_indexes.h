#pragma once

#include <QStringList>

namespace velorina {

// The indexes that keep look-ups quick on a roll of many members. Each statement creates
// its index only when it is missing, so they can be run on any file any number of times.
// An index changes no result: the searches it serves give the same rows without it.
const QStringList& searchIndexStatements();

// The indexes of a member's history and society rows by member code, also made when those
// tables are made.
QString historyIndexStatement();
QString societyRollIndexStatement();

}  // namespace velorina
