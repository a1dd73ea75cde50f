#pragma once

#include "data/movement_history.h"
#include "reports/staging_table.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

// The church's names as the four header combos hold them.
struct ChurchHeader {
    QString nacional;
    QString sinodo;
    QString presbiterio;
    QString igreja;
};

// A row of underscores, the printed rule under a caption or a blank to write on.
QString underscores(int count);

// The staging rows of each report, from the preview list's rows (item text first, then the
// sub-items, as the console's lists hold them). Every report opens with the church header
// block: an empty row, the four church names, an empty row.
std::vector<StagingRow> birthdayReportRows(const ChurchHeader& header, const QString& month,
                                           const std::vector<QStringList>& listRows);
std::vector<StagingRow> weddingReportRows(const ChurchHeader& header, const QString& month,
                                          const std::vector<QStringList>& listRows);
// total is the member count as the console shows it ("07").
std::vector<StagingRow> memberListReportRows(const ChurchHeader& header,
                                             const QString& congregation, const QString& total,
                                             const std::vector<QStringList>& listRows);

struct AssemblyDetails {
    QString minutes;  // the minutes number typed
    QString date;     // the assembly date, dd/MM/yyyy
    QString members;  // the professing members counted
    QString quorum;   // the quorum required
};
std::vector<StagingRow> attendanceReportRows(const ChurchHeader& header,
                                             const AssemblyDetails& assembly,
                                             const std::vector<QStringList>& listRows);

// The record sheet: filled from the members' rows (item text then the 24 record fields,
// the form and the date of admission), with the birth day and month of the member chosen,
// and then each member's movements (histories, in step with members, newest first); or
// blank to be filled by hand.
std::vector<StagingRow> recordSheetRows(const ChurchHeader& header,
                                        const std::vector<QStringList>& members,
                                        const QString& birthDay, const QString& birthMonth,
                                        const std::vector<std::vector<HistoryRow>>& histories = {});
std::vector<StagingRow> blankRecordSheetRows(const ChurchHeader& header);

}  // namespace velorina
