#pragma once

#include "statistics/yearly_figures.h"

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
// and the year, and holds every caption of the sheet with its figures; a blank figure
// prints as a line to write on.
std::vector<QStringList> statisticsReportRows(const QStringList& church, const QString& year,
                                              const SheetFigures& figures);

}  // namespace velorina
