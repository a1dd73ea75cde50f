#pragma once

#include <QStringList>

namespace velorina {

class Connection;

// Keeps TBMembros.NumeroMes (the calendar number of the birth month, which birthday lists
// order by) in step with the month name in Mes1. Reads every member once and writes only
// the rows whose number differs, so a roll that is already right is not written at all.
// A name matches a month as "Mes1 LIKE 'MONTH%'" does in the program's comparison; a row
// that matches no month keeps its number. Returns how many rows were written.
int refreshMonthNumbers(Connection& connection, const QStringList& months);

}  // namespace velorina
