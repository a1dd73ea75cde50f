#pragma once

#include "statistics/yearly_figures.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

class DataStore;
struct ReportDesigner;

// The printed statistics sheet: staged in TBRelEstatistica (Item, Masc, Fem).
const ReportDesigner& designerDREstatistica();

// The church's four names as the printed header shows them, top down: national church,
// synod, presbytery, church.
QStringList churchNames(DataStore& store);

// The printed statistics sheet as rows of three texts: a caption, then the men's figure and
// the women's (or a single figure, or a column's caption). It opens with the church's names
// and the year, holds every caption of the sheet with its figures (a blank figure prints as
// a line to write on) and ends with the print date and the lines for the signatures of the
// council's clerk and of the pastor.
std::vector<QStringList> statisticsReportRows(const QStringList& church, const QString& year,
                                              const SheetFigures& figures, const QDate& printed);

// The columns of the exported sheet.
extern const QStringList kStatisticsExportHeaders;

// The exported sheet: one row per figure of the sheet, in sheet order: the block (or
// section), the row's caption, the column ("MASC", "FEM", or empty for a single figure),
// the figure, and whether it is "CALCULADO" (as counted), "CORRIGIDO" (typed over the
// counted figure) or "DIGITADO" (a figure the movements do not give).
std::vector<QStringList> statisticsExportRows(const QString& year, const SheetFigures& figures,
                                              const SheetFigures& computed);

}  // namespace velorina
