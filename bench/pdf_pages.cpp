/*
 * Counts pages two ways: those of a PDF file already written, by scanning its bytes for page
 * objects, and those a report engine lays out, by painting it once onto an A4 portrait PDF held in
 * memory with no margins.
 */
#include "pdf_pages.h"

#include "reports/report_engine.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace velorina {

int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray bytes = file.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0;
         at = bytes.indexOf("/Type /Page", at + 1)) {
        // Eleven is the length of "/Type /Page"; a match followed by "s" is the "/Type /Pages"
        // tree node, not a page, so it is not counted.
        pages += bytes.mid(at + 11, 1) != "s" ? 1 : 0;
    }
    return pages;
}

int expectedPages(const ReportEngine& engine) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // The engine's paint returns the page count, calling the lambda each time it needs a new page.
    return engine.paint(painter, [&writer] { return writer.newPage(); });
}

}  // namespace velorina
