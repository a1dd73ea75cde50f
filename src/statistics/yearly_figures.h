#pragma once

#include <QString>

#include <map>
#include <optional>

namespace velorina {

class DataStore;

// The statistics sheet's figures of one year, by field name.
using SheetFigures = std::map<QString, QString>;

// The figures kept for a year in TBEstatistica (one row per field: Ano, Campo, Valor);
// nothing when the year has none kept.
std::optional<SheetFigures> keptFigures(DataStore& store, const QString& year);

// Keeps figures as the year's figures, replacing what the year had, in one unit of work:
// when anything fails the year keeps its old figures and the error is thrown.
void keepFigures(DataStore& store, const QString& year, const SheetFigures& figures);

}  // namespace velorina
