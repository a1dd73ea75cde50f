#pragma once

#include <QString>

#include <vector>

namespace velorina {

// One column of a designer's detail line: the staging column it prints and its width.
struct DesignerColumn {
    QString field;
    double widthMm = 0;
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

    QStringList fields() const;
};

// The designers of the report console's reports.
const ReportDesigner& designerDRNiver();
const ReportDesigner& designerDRCasamentos();
const ReportDesigner& designerDRMembros();
const ReportDesigner& designerDRLista();
const ReportDesigner& designerDRDados();

}  // namespace velorina
