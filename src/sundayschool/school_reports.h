#pragma once

#include "reports/report_designer.h"
#include "reports/staging_table.h"
#include "sundayschool/school_data.h"

#include <vector>

namespace velorina {

// The Sunday school's printouts, staged in TBRelEscola (Nome, C1 to C15).
constexpr int kStagedColumns = 15;
QStringList schoolStagingColumns();

// How many dates one block of the attendance sheet holds across the page.
constexpr int kSheetDates = 14;

// The class attendance sheet of a quarter: the class's students (by name) against the
// dates, each with an empty box to tick by hand; the dates are the quarter's Sundays and
// every other day the class met in it. More dates than a block holds go on in further
// blocks under their own captions. Lines for visitors, Bibles and the offering close each
// block.
ReportDesigner attendanceSheetDesigner(int dates);
std::vector<StagingRow> attendanceSheetRows(const SchoolData& data, const QString& church,
                                            qint64 schoolClass, int year, int quarter);
// The dates the sheet has columns for.
std::vector<QDate> attendanceSheetDates(const SchoolData& data, qint64 schoolClass, int year,
                                        int quarter);

// The quarter's summary: one line per class that was active or met in the quarter, and the
// school's line: enrolled, lessons, average attendance, visitors, Bibles, offerings.
const ReportDesigner& quarterSummaryDesigner();
std::vector<StagingRow> quarterSummaryRows(const SchoolData& data, const QString& church, int year,
                                           int quarter);

// The students (enrolled now) born in a month, by day: name, class, day.
const ReportDesigner& studentBirthdaysDesigner();
std::vector<StagingRow> studentBirthdayRows(const SchoolData& data, const QString& church,
                                            int month);

}  // namespace velorina
