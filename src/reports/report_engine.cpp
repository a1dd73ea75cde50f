#include "reports/report_engine.h"

#include "data/brazilian_format.h"
#include "reports/report_logo.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>

#include <cmath>

namespace velorina {
namespace {

// The sheet, in millimetres.
constexpr qreal kPageHeightMm = 297;
constexpr qreal kSideMarginMm = 15;
constexpr qreal kTopMarginMm = 12;
constexpr qreal kBottomMarginMm = 12;
constexpr qreal kLogoMm = 16;
constexpr qreal kHeaderMm = 24;
constexpr qreal kFooterMm = 9;
constexpr qreal kCellGapMm = 1.5;
// Text narrower than its column is never squeezed beyond this.
constexpr qreal kNarrowestStretch = 0.5;
// ... and its letters never made smaller than this.
constexpr qreal kSmallestShrink = 0.75;

QFont reportFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

bool onlyUnderscores(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'_'; });
}

// Paints one report on one device: sizes in the device's own units.
class PagePainter {
  public:
    PagePainter(QPainter& painter, const ReportDesigner& designer, const QDate& printDate,
                const QImage& logo)
        : painter_(painter),
          designer_(designer),
          printDate_(formatShortDate(printDate)),
          logo_(logo),
          unit_(painter.device()->logicalDpiX() / 25.4),
          detailFont_(reportFont(8.5)),
          detail_(detailFont_, painter.device()) {
        qreal x = mm(kSideMarginMm);
        for (const DesignerColumn& column : designer.columns) {
            columnLeft_.push_back(x);
            columnWidth_.push_back(mm(column.widthMm));
            x += mm(column.widthMm);
        }
        lineHeight_ = designer.lineHeightMm > 0 ? mm(designer.lineHeightMm)
                                                : std::ceil(detail_.lineSpacing() * 1.08);
        // Glyph runs suit the PDF engine (files and printers); the preview records its pages
        // as pictures, which store a glyph run far more slowly than a plain text.
        glyphRuns_ =
            painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Pdf;
        glyphs_ = QRawFont::fromFont(detailFont_);
        glyphs_.setPixelSize(detailFont_.pointSizeF() * painter.device()->logicalDpiY() / 72.0);
        underscoreAdvance_ = detail_.horizontalAdvance(u'_');
    }

    qreal mm(qreal millimetres) const { return millimetres * unit_; }
    qreal lineHeight() const { return lineHeight_; }
    qreal bodyTop(bool firstPage) const { return mm(kTopMarginMm + (firstPage ? kHeaderMm : 0)); }
    qreal bodyBottom() const { return mm(kPageHeightMm - kBottomMarginMm - kFooterMm); }
    qreal right() const {
        return columnLeft_.empty() ? mm(kSideMarginMm) : mm(210 - kSideMarginMm);
    }

    void header() {
        const qreal top = mm(kTopMarginMm);
        const QRectF logoBox(mm(kSideMarginMm), top, mm(kLogoMm), mm(kLogoMm));
        if (designer_.picture && logo_.isNull()) {
            drawReportLogo(painter_, logoBox);
        } else if (designer_.picture) {
            painter_.drawImage(logoBox, logo_);
        }
        painter_.setFont(reportFont(13, true));
        painter_.setPen(Qt::black);
        const QRectF captionBox(logoBox.right() + mm(4), top, right() - logoBox.right() - mm(8),
                                mm(kLogoMm));
        if (designer_.fillInLine.isEmpty()) {
            painter_.drawText(captionBox, Qt::AlignCenter, designer_.caption);
        } else {
            // The caption above, the line to fill in by hand below it.
            const qreal half = captionBox.height() / 2;
            painter_.drawText(captionBox.adjusted(0, 0, 0, -half), Qt::AlignCenter,
                              designer_.caption);
            painter_.setFont(reportFont(10));
            painter_.drawText(captionBox.adjusted(0, half, 0, 0), Qt::AlignCenter,
                              designer_.fillInLine);
        }
        qreal ruleY = top + mm(kLogoMm + 2.5);
        for (int i = 0; i < designer_.headerRules; ++i) {
            rule(ruleY);
            ruleY += mm(1.2);
        }
        painter_.setFont(detailFont_);
    }

    void footer(int page) {
        const qreal ruleY = bodyBottom() + mm(2);
        rule(ruleY);
        if (designer_.footerDate || designer_.footerPageNumber) {
            painter_.setFont(reportFont(7.5));
            const QRectF line(mm(kSideMarginMm), ruleY + mm(1), right() - mm(kSideMarginMm),
                              mm(kFooterMm - 3));
            if (designer_.footerDate) {
                painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, printDate_);
            }
            if (designer_.footerPageNumber) {
                painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                                  QStringLiteral("Pág. ") + QString::number(page));
            }
            painter_.setFont(detailFont_);
        }
    }

    // One staging row as a detail line whose text starts at top. The cells that fit are
    // drawn together as one glyph run, which the PDF engine writes as one text object.
    void detailLine(const StagingRow& row, qreal top) {
        // Glyphs sit on whole device dots (1/1200 inch on a PDF): the PDF engine then writes
        // each glyph's place as a short integer, and the page content shrinks by a quarter.
        const qreal baseline = std::round(top + detail_.ascent());
        const int count = static_cast<int>(columnLeft_.size());
        lineGlyphs_.clear();
        linePositions_.clear();
        for (int c = 0; c < count; ++c) {
            if (c >= row.size()) {
                break;
            }
            const QString& text = row.at(c);
            if (text.isEmpty()) {
                continue;
            }
            // A text may run on over the columns after it while they are empty.
            qreal span = columnWidth_[static_cast<size_t>(c)];
            for (int next = c + 1; next < count && row.value(next).isEmpty(); ++next) {
                span += columnWidth_[static_cast<size_t>(next)];
            }
            cell(text, columnLeft_[static_cast<size_t>(c)], baseline, span - mm(kCellGapMm));
        }
        if (!lineGlyphs_.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(glyphs_);
            run.setGlyphIndexes(lineGlyphs_);
            run.setPositions(linePositions_);
            painter_.drawGlyphRun(QPointF(0, baseline), run);
        }
    }

  private:
    void rule(qreal y) {
        painter_.save();
        painter_.setPen(QPen(Qt::black, mm(0.3)));
        painter_.drawLine(QPointF(mm(kSideMarginMm), y), QPointF(right(), y));
        painter_.restore();
    }

    // Draws text in a column of the given width: whole when it fits, a rule of underscores
    // cut to the column, any other text narrowed to fit and, past that, shortened. On a
    // PDF, a text that fits joins the line's glyph run.
    void cell(const QString& text, qreal x, qreal baseline, qreal width) {
        const qreal advance = glyphRuns_ ? addToLineRun(text, x, width) : -1;
        if (advance < 0) {
            drawFitted(text, x, baseline, width, detail_.horizontalAdvance(text));
        } else if (advance > width) {
            drawFitted(text, x, baseline, width, advance);
        }
    }

    // Looks up the glyphs of text (without the full text layout a plain drawText makes)
    // and, when they fit in width, adds them to the line's run starting at x. Returns
    // their width, or -1 when the font lacks a character (the text is then drawn with the
    // usual font fallback).
    qreal addToLineRun(const QString& text, qreal x, qreal width) {
        const QList<quint32> indexes = glyphs_.glyphIndexesForString(text);
        if (indexes.size() != text.size() || indexes.contains(0u)) {
            return -1;
        }
        const QList<QPointF> advances = glyphs_.advancesForGlyphIndexes(indexes);
        qreal advance = 0;
        for (const QPointF& step : advances) {
            advance += step.x();
        }
        if (advance > width) {
            return advance;
        }
        qreal position = x;
        for (const QPointF& step : advances) {
            linePositions_.append(QPointF(std::round(position), 0));
            position += step.x();
        }
        lineGlyphs_.append(indexes);
        return advance;
    }

    // Draws text too wide for its column: a rule of underscores cut to the column, any
    // other text narrowed to fit and, past that, shortened.
    void drawFitted(const QString& text, qreal x, qreal baseline, qreal width, qreal advance) {
        if (advance <= width) {
            painter_.drawText(QPointF(x, baseline), text);
            return;
        }
        if (onlyUnderscores(text)) {
            const auto fits = static_cast<qsizetype>(width / underscoreAdvance_);
            painter_.drawText(QPointF(x, baseline), text.left(fits));
            return;
        }
        // Narrowed first; past the narrowest stretch the letters also get smaller, and
        // only past the smallest size is the text shortened.
        const qreal fit = width / advance;
        const qreal yScale = std::clamp(fit / kNarrowestStretch, kSmallestShrink, 1.0);
        const qreal xScale = std::max(fit, kNarrowestStretch * yScale);
        const QString shown =
            fit >= xScale ? text : detail_.elidedText(text, Qt::ElideRight, width / xScale);
        painter_.save();
        painter_.translate(x, baseline);
        painter_.scale(xScale, yScale);
        painter_.drawText(QPointF(0, 0), shown);
        painter_.restore();
    }

    QPainter& painter_;
    const ReportDesigner& designer_;
    QList<quint32> lineGlyphs_;
    QList<QPointF> linePositions_;
    QString printDate_;
    const QImage& logo_;
    qreal unit_;
    QFont detailFont_;
    QFontMetricsF detail_;
    std::vector<qreal> columnLeft_;
    std::vector<qreal> columnWidth_;
    qreal lineHeight_ = 0;
    qreal underscoreAdvance_ = 1;
    QRawFont glyphs_;
    bool glyphRuns_ = false;
};

QPageLayout wholeA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

}  // namespace

ReportEngine::ReportEngine(ReportDesigner designer, std::vector<StagingRow> rows, QDate printDate)
    : designer_(std::move(designer)), rows_(std::move(rows)), printDate_(printDate) {}

int ReportEngine::paint(QPainter& painter, const std::function<bool()>& newPage) const {
    PagePainter page(painter, designer_, printDate_, logo_);
    painter.setPen(Qt::black);
    int number = 1;
    page.header();
    qreal top = page.bodyTop(true);
    const qreal bottom = page.bodyBottom();
    for (const StagingRow& row : rows_) {
        if (top + page.lineHeight() > bottom) {
            page.footer(number);
            if (!newPage()) {
                return number;
            }
            ++number;
            top = page.bodyTop(false);
        }
        page.detailLine(row, top);
        top += page.lineHeight();
    }
    page.footer(number);
    return number;
}

bool ReportEngine::writePdf(const QString& path, QString* reason) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(wholeA4());
        writer.setTitle(designer_.caption);
        writer.setCreator(QStringLiteral("Velorina"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            if (reason != nullptr) {
                *reason = QStringLiteral("o PDF não pôde ser criado");
            }
            return false;
        }
        paint(painter, [&writer] { return writer.newPage(); });
        painter.end();
    }
    if (!file.commit()) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    return true;
}

void ReportEngine::print(QPrinter& printer) const {
    printer.setFullPage(true);
    printer.setPageLayout(wholeA4());
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    paint(painter, [&printer] { return printer.newPage(); });
    painter.end();
}

}  // namespace velorina
