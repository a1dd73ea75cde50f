#pragma once

#include "statistics/yearly_figures.h"

namespace velorina {

class DataStore;

// The internal societies' figures of the statistics sheet, by field: each society's
// "Nº Membros" is its active members on the roll, and its "Nº Dptos" the departments kept
// with its board of the year (or of the latest earlier year). Nothing is counted while no
// member is on any society's roll, so a church that does not keep the rolls types the
// figures as before; a society with no departments kept has none counted.
SheetFigures societyFigures(DataStore& store, int year);

}  // namespace velorina
