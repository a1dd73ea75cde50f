#pragma once

#include "minutes/minute.h"
#include "reports/report_designer.h"
#include "reports/staging_table.h"

#include <map>
#include <set>

namespace velorina {

// The minutes book's printouts, staged in TBRelAta (one text per line) and laid out by the
// report engine on A4: lines wrapped to the page, a page number on every page.
const ReportDesigner& minutesDesigner();

// What a printout tells besides the minutes: the church heading, and the names of the
// members cited (by code) for the book's index.
struct MinutesPrintContext {
    QString church;
    QString town;
    QDate printDate;
    std::map<qint64, QString> memberNames;
};

// One minute as pages of its book: the church heading, the minute's number, date and kind,
// place, who presided and took it, who was present and the quorum, its text, its status,
// and the lines where the president and the secretary sign.
std::vector<StagingRow> minuteRows(const Minute& minute, const QString& quorumLine,
                                   const MinutesPrintContext& context);

// The book of a body for a period: the "Termo de Abertura" page (the number of pages, the
// date, signatures), each minute in number order, an index of the members cited (each with
// the numbers of the minutes citing him) and the "Termo de Encerramento" page. pages is the
// number of pages is the designer's page count mark, which the report engine fills in.
std::vector<StagingRow> bookRows(MinuteBody body, const std::vector<Minute>& minutes,
                                 const std::map<int, std::set<qint64>>& cited, const QDate& from,
                                 const QDate& to, const MinutesPrintContext& context);

// A text broken into lines of at most width characters at blanks, each paragraph (a line
// break in the text) starting a new line; a blank paragraph gives an empty line.
QStringList bookLines(const QString& text, int width);

}  // namespace velorina
