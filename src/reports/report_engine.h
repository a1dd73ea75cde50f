#pragma once

#include "reports/report_designer.h"
#include "reports/staging_table.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace velorina {

// Lays a staged report out on A4 pages: the designer's report header (logo, caption,
// rules) on the first page, one detail line per staging row in the order the rows were
// added, and the page footer (print date, "Pág." and the page number, a rule) on every
// page. Every page after the first opens with the column captions again; lines with a
// blank to fill in by hand get room to write on. Every text prints in the one detail font,
// cut short with "…" when its column is too narrow. The same layout goes to the printer,
// the preview and PDF files.
class ReportEngine {
  public:
    ReportEngine(ReportDesigner designer, std::vector<StagingRow> rows, QDate printDate);

    // A picture the church chose to print instead of the program's own emblem.
    void setLogo(QImage logo) { logo_ = std::move(logo); }

    // Paints every page on the painter's device, from the paper's top-left corner;
    // newPage moves the device on to a fresh page and returns false when it cannot.
    // Returns the number of pages painted.
    int paint(QPainter& painter, const std::function<bool()>& newPage) const;

    // How many pages the report takes, laid out as paint lays it out.
    int pageCount() const;

    // Writes the report as a PDF file. False, with the reason, when it cannot.
    bool writePdf(const QString& path, QString* reason) const;

    // Prints on a printer set up by the caller (the print dialog or the preview); the
    // engine sets the paper to A4 and takes the whole sheet.
    void print(QPrinter& printer) const;

    const ReportDesigner& designer() const { return designer_; }
    const std::vector<StagingRow>& rows() const { return rows_; }
    const QDate& printDate() const { return printDate_; }

  private:
    // The rows as they print: the page count mark replaced by the number of pages.
    std::vector<StagingRow> printedRows() const;
    int paintRows(QPainter& painter, const std::function<bool()>& newPage,
                  const std::vector<StagingRow>& rows) const;

    ReportDesigner designer_;
    std::vector<StagingRow> rows_;
    QDate printDate_;
    QImage logo_;
};

}  // namespace velorina
