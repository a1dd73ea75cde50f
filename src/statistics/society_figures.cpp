/*
 * Fills the sheet's society fields from the society rolls. A one-row probe of TBSociedadeMembros
 * decides whether anything is counted; if so, the active-member counts and the departments of the
 * year are looked up by society name for each society line the sheet defines.
 */
#include "statistics/society_figures.h"

#include "data/data_store.h"
#include "societies/society_roll.h"
#include "statistics/statistics_sheet.h"

namespace velorina {
namespace {

// Opens the store, reads at most one row and closes it again, so the probe leaves no record set
// open for the readings that follow.
bool anyRoll(DataStore& store) {
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBSociedadeMembros limit 1"),
                        CursorUse::List);
    const bool any = !store.rs().eof();
    store.FechaDB();
    return any;
}

}  // namespace

SheetFigures societyFigures(DataStore& store, int year) {
    SheetFigures figures;
    if (!anyRoll(store)) {
        return figures;
    }
    const std::map<QString, int> members = activeMemberCounts(store);
    const std::map<QString, QString> departments = departmentsOf(store, year);
    for (const SocietyLine& line : StatisticsSheet::societies()) {
        const auto counted = members.find(line.name);
        // A society with no active members still gets "0", while its departments field is only set
        // when a value was found for it.
        figures[line.membersField] =
            QString::number(counted == members.end() ? 0 : counted->second);
        if (const auto kept = departments.find(line.name); kept != departments.end()) {
            figures[line.departmentsField] = kept->second;
        }
    }
    return figures;
}

}  // namespace velorina
