#pragma once

#include "statistics/yearly_figures.h"

#include <QStringList>

namespace velorina {

class DataStore;
struct SchoolData;

// The Sunday school's figures of a year on the statistics sheet, by field:
// - classes: the classes that met in the year or had a student enrolled in it;
// - teachers: the members teaching those classes, each once;
// - students enrolled on 31 December;
// - average attendance: the sum of those classes' averages over the year's lessons (the
//   school on a usual lesson day), with one decimal.
SheetFigures sundaySchoolFigures(const SchoolData& data, int year);
SheetFigures sundaySchoolFigures(DataStore& store, int year);

// The fields above, in sheet order.
const QStringList& sundaySchoolFields();

}  // namespace velorina
