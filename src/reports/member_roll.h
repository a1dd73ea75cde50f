#pragma once

#include "reports/report_rows.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

class DataStore;
struct ReportDesigner;

// The whole roll of the church: every member of the main church and of every congregation
// in one list, in the register's name order, whatever the place they attend.
enum class RollFilter { Active, Inactive, All };

struct RollMember {
    qint64 code = 0;
    QString roll;          // registro as stored, "1.234"
    QString name;          // Membro
    QString congregation;  // OndeCongrega: "SEDE" or a congregation's name
    QString communicant;   // Professo: "SIM" or "NÃO"
    QString standing;      // what the standing flags say, e.g. "TRANSFERIDO"
};

// The standing a member's flags give, most telling first: deceased, excluded, transferred,
// on the separate roll, otherwise inactive; for an active member under discipline or active.
QString standingOf(const QString& ativo, const QString& falecido, const QString& excluido,
                   const QString& transferido, const QString& rolSeparado,
                   const QString& disciplina);

// The members the filter takes (active: Ativo "SIM"; inactive: anything else), ordered by
// name in the register's text order, then by roll number, then by code.
std::vector<RollMember> readRoll(DataStore& store, RollFilter filter);

// The members of each place and the communicants among them, the main church first, then
// the congregations in name order.
struct RollTotal {
    QString congregation;
    int members = 0;
    int communicants = 0;
};
std::vector<RollTotal> rollTotals(const std::vector<RollMember>& members);

// What the filter's printout and file are called: "MEMBROS ATIVOS", "rol-de-membros-ativos".
QString rollTitle(RollFilter filter);
QString rollFileName(RollFilter filter);

// The printout's rows for TBRelRol: the church header, the title, the captions and their
// rule, one row per member, then the totals per place and of the church.
std::vector<StagingRow> rollReportRows(const ChurchHeader& header, RollFilter filter,
                                       const std::vector<RollMember>& members);

// The spreadsheet's captions and one line per member, in the list's order.
QStringList rollCsvHeaders();
std::vector<QStringList> rollCsvRows(const std::vector<RollMember>& members);

// The church's names from its record (the first row of TbIgrejas), empty when none.
ChurchHeader readChurchHeader(DataStore& store);

const ReportDesigner& designerDRRol();

}  // namespace velorina
