#pragma once

#include "reports/report_designer.h"
#include "reports/staging_table.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velorina {

class RecoveryCode;
class ReportViewer;

// The "Folha de recuperação": one page with the church, the day it was printed, the
// recovery code, and in plain words what the code opens and where to keep the sheet.
const ReportDesigner& designerFolhaRecuperacao();

// The sheet's lines. The code is only ever held in memory for the preview; the sheet is
// never staged in the database.
std::vector<StagingRow> recoverySheetRows(const QString& church, const QDate& day,
                                          const RecoveryCode& code);

// Shows the sheet's preview, from which it is printed or saved as PDF.
void showRecoverySheet(ReportViewer& viewer, const QString& church, const QDate& day,
                       const RecoveryCode& code);

// The explanation wrapped in lines of at most width characters, cut between words.
QStringList wrappedLines(const QString& text, int width);

}  // namespace velorina
