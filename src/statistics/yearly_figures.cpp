#include "statistics/yearly_figures.h"

#include "data/data_store.h"
#include "data/write_unit.h"

namespace velorina {
namespace {

const QString kYearRows = QStringLiteral("Select * from TBEstatistica where Ano = ?");

}  // namespace

std::optional<SheetFigures> keptFigures(DataStore& store, const QString& year) {
    SheetFigures figures;
    bool any = false;
    store.AbreDB();
    store.openRecordSet(kYearRows, CursorUse::List, {year});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        any = true;
        figures[rs.text(QStringLiteral("Campo"))] = rs.text(QStringLiteral("Valor"));
    }
    store.FechaDB();
    if (!any) {
        return std::nullopt;
    }
    return figures;
}

// The year's figures are replaced in one write unit: a row another station deleted meanwhile
// fails the unit (nothing is kept), so the year never ends with its figures twice.
void keepFigures(DataStore& store, const QString& year, const SheetFigures& figures) {
    WriteUnit unit(store);
    store.openRecordSet(kYearRows, CursorUse::Lookup, {year});
    RecordSet& rs = store.rs();
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    for (const auto& [field, value] : figures) {
        rs.addNew();
        rs.setField(QStringLiteral("Ano"), year);
        rs.setField(QStringLiteral("Campo"), field);
        rs.setField(QStringLiteral("Valor"), value);
        rs.update();
    }
    unit.commit();
}

}  // namespace velorina
