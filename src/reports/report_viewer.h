#pragma once

#include "reports/staging_table.h"

#include <vector>

namespace velorina {

struct ReportDesigner;

// Shows a staged report: the station's rows of its staging table, in insertion order, laid out
// by its designer. The program shows a preview window; tests record what was shown.
class ReportViewer {
  public:
    virtual ~ReportViewer() = default;
    virtual void showReport(const ReportDesigner& designer, std::vector<StagingRow> rows) = 0;
};

}  // namespace velorina
