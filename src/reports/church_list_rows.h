#pragma once

#include "reports/report_rows.h"

#include <map>

namespace velorina {

// The tithes and offerings sheet of the main church ("SEDE") or of a congregation, from
// LstDizimistas' rows: each member with lines for the tithe, the offering and the total,
// five spare lines, the totals and the deacons' signatures, whatever the member count.
std::vector<StagingRow> tithesReportRows(const ChurchHeader& header, const QString& place,
                                         const std::vector<QStringList>& listRows);

// The former pastors, from LstPastores' rows.
std::vector<StagingRow> exPastorReportRows(const ChurchHeader& header,
                                           const std::vector<QStringList>& listRows);

// The lists of members who left the active roll or are under discipline.
enum class InactiveList { Transferred, Excluded, SeparateRoll, Deceased, Discipline };
std::vector<StagingRow> inactiveReportRows(const ChurchHeader& header, InactiveList kind,
                                           const std::vector<QStringList>& listRows);
// The list's part of the name its files are offered under, e.g. "membros-transferidos".
QString inactiveListFileName(InactiveList kind);

// The active officers, from LstOficiais' rows. With one office chosen (not empty, not
// "TODOS") the office column is left out, since the title row names it.
std::vector<StagingRow> officerReportRows(const ChurchHeader& header, const QString& office,
                                          const std::vector<QStringList>& listRows);

// The pastors, from LstPastores' rows.
std::vector<StagingRow> pastorReportRows(const ChurchHeader& header,
                                         const std::vector<QStringList>& listRows);

}  // namespace velorina
