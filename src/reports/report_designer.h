#pragma once

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QRectF;

namespace velorina {

// One column of a designer's detail line: the staging column it prints and its width.
struct DesignerColumn {
    QString field;
    double widthMm = 0;
    // A text wider than the column prints in smaller type, whole, instead of cut short: a
    // day's date must be read in full.
    bool shrinkToFit = false;
};

// What a printed report looks like, as data: the report header (the logo, a fixed caption
// and its rules), the detail line (staging columns side by side) and the page footer.
// The engine prints every staging row as one detail line, in the order the rows were added.
struct ReportDesigner {
    QString name;   // DRNiver, DRMembros...
    QString table;  // the staging table it prints
    QString caption;
    int headerRules = 1;
    std::vector<DesignerColumn> columns;
    bool footerDate = true;
    bool footerPageNumber = true;
    // Height of a detail line; 0 keeps the font's own line spacing. An attendance list
    // leaves room to sign on every line.
    double lineHeightMm = 0;
    QString fillInLine = QString();  // a line to fill in by hand under the caption
    bool picture = true;             // the emblem beside the caption
    // Height of a line that holds a blank to fill in by hand (a cell of underscores beside
    // another cell), so there is room to write on it; 0 prints it as any other line.
    double writingLineMm = 0;
    // The column captions (the first line of more than one cell, with the rule under it)
    // open every page after the first as well.
    bool repeatCaptions = true;
    // The report's part of the file name offered when it is saved, e.g. "aniversariantes".
    QString fileName = QString();
    // A picture (a chart) drawn under the detail lines on the page where they end, filling
    // the room down to the footer; none when empty.
    std::function<void(QPainter&, const QRectF&)> figure = {};
    // A row whose first cell is this text is not printed: the rows after it start a new
    // page (a book's opening and closing terms, each on a page of its own). Empty: none.
    QString pageBreak = QString();
    // A text that prints as the number of pages the whole report takes (a book's terms
    // state it). Empty: none.
    QString pageCountMark = QString();

    QStringList fields() const;
};

// The designers of the report console's reports.
const ReportDesigner& designerDRNiver();
// The birthday list of every month, under its own caption.
const ReportDesigner& designerDRNiverOfTheYear();
const ReportDesigner& designerDRCasamentos();
const ReportDesigner& designerDRMembros();
const ReportDesigner& designerDRLista();
const ReportDesigner& designerDRDados();
const ReportDesigner& designerDRDizimos();
const ReportDesigner& designerDRPastores();
const ReportDesigner& designerDROficiais();

}  // namespace velorina
