#pragma once

#include "reports/report_rows.h"

namespace velorina {

struct ReportDesigner;

// The printed list of a society's members (TBRelSociedade).
const ReportDesigner& designerDRSociedade();

// One member on a society's printed list.
struct SocietyListMember {
    QString name;
    QString roll;
    QString place;   // where the member attends
    QString mobile;  // as stored
    QString post;    // the board post of the year printed, if any
};

// The church header, the society's title with its member count and year, the captions and
// one row per member, in the order given.
std::vector<StagingRow> societyReportRows(const ChurchHeader& header, const QString& society,
                                          const QString& year,
                                          const std::vector<SocietyListMember>& members);

}  // namespace velorina
