#pragma once

#include <QString>

namespace velorina {

class ReportEngine;

// The pages of a PDF file, counted by its page objects; 0 when it cannot be read.
int pdfPages(const QString& path);

// The pages the engine lays its rows on, painted once on a PDF in memory.
int expectedPages(const ReportEngine& engine);

}  // namespace velorina
