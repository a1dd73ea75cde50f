#pragma once

#include <QStringList>

namespace velorina {

class DataStore;

// Keeps TBMembros.NumeroMes (the calendar number of the birth month, which birthday lists
// order by) in step with the month name in Mes1. Reads every member once in a read unit and
// writes, in one write unit, only the rows whose number differs, so a roll that is already
// right is not written at all.
// A name matches a month as "Mes1 LIKE 'MONTH%'" does in the program's comparison; a row
// that matches no month keeps its number. Returns how many rows were written.
int refreshMonthNumbers(DataStore& store, const QStringList& months);

}  // namespace velorina
