#include "reports/report_engine.h"

#include "data/brazilian_format.h"
#include "reports/report_logo.h"

#include <QBuffer>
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

#include <algorithm>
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
constexpr qreal kPageWidthMm = 210;
constexpr qreal kFigureGapMm = 4;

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

qsizetype filledCells(const StagingRow& row) {
    return std::count_if(row.begin(), row.end(),
                         [](const QString& cell) { return !cell.isEmpty(); });
}

// A line with a blank to fill in by hand: a cell of underscores beside another cell.
bool holdsBlank(const StagingRow& row) {
    return filledCells(row) > 1 && std::any_of(row.begin(), row.end(), [](const QString& cell) {
               return !cell.isEmpty() && onlyUnderscores(cell);
           });
}

// A rule of underscores under the column captions.
bool isRule(const StagingRow& row) {
    return filledCells(row) > 0 && std::all_of(row.begin(), row.end(), onlyUnderscores);
}

// Where the column captions are among the rows: [first, end), empty when there are none.
// The captions are the first line of more than one cell (the church header and the titles
// above it fill the first cell only), with the rule under them when there is one.
struct CaptionLines {
    size_t first = 0;
    size_t end = 0;
    bool contains(size_t row) const { return row >= first && row < end; }
};

CaptionLines findCaptions(const std::vector<StagingRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (filledCells(rows[i]) > 1) {
            const bool ruled = i + 1 < rows.size() && isRule(rows[i + 1]);
            return {i, i + (ruled ? 2 : 1)};
        }
    }
    return {};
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
        writingLineHeight_ = std::max(lineHeight_, mm(designer.writingLineMm));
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
    qreal writingLineHeight() const { return writingLineHeight_; }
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
            cell(text, columnLeft_[static_cast<size_t>(c)], baseline, span - mm(kCellGapMm),
                 designer_.columns.at(static_cast<size_t>(c)).shrinkToFit);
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

    // Draws text in a column of the given width in the detail font: whole when it fits, a
    // rule of underscores cut to the column, any other text cut short with "…", or, in a
    // column that shrinks to fit, whole in smaller type. On a PDF, the text joins the line's
    // glyph run.
    void cell(const QString& text, qreal x, qreal baseline, qreal width, bool shrinkToFit) {
        if (glyphRuns_ && addToLineRun(text, x, width)) {
            return;
        }
        QString shown = text;
        const qreal advance = detail_.horizontalAdvance(text);
        if (advance > width && shrinkToFit && !onlyUnderscores(text) && width > 0) {
            painter_.save();
            QFont smaller = detailFont_;
            smaller.setPointSizeF(detailFont_.pointSizeF() * width / advance * 0.95);
            painter_.setFont(smaller);
            painter_.drawText(QPointF(x, baseline), text);
            painter_.restore();
            return;
        }
        if (advance > width) {
            shown = onlyUnderscores(text)
                        ? text.left(static_cast<qsizetype>(width / underscoreAdvance_))
                        : detail_.elidedText(text, Qt::ElideRight, width);
        }
        if (!glyphRuns_ || shown == text || !addToLineRun(shown, x, width)) {
            painter_.drawText(QPointF(x, baseline), shown);
        }
    }

    // Looks up the glyphs of text (without the full text layout a plain drawText makes) and,
    // when they fit in width, adds them to the line's run starting at x. False when they do
    // not fit or the font lacks a character (the text is then drawn with the usual font
    // fallback).
    bool addToLineRun(const QString& text, qreal x, qreal width) {
        const QList<quint32> indexes = glyphs_.glyphIndexesForString(text);
        if (indexes.size() != text.size() || indexes.contains(0u)) {
            return false;
        }
        const QList<QPointF> advances = glyphs_.advancesForGlyphIndexes(indexes);
        qreal advance = 0;
        for (const QPointF& step : advances) {
            advance += step.x();
        }
        if (advance > width) {
            return false;
        }
        qreal position = x;
        for (const QPointF& step : advances) {
            linePositions_.append(QPointF(std::round(position), 0));
            position += step.x();
        }
        lineGlyphs_.append(indexes);
        return true;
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
    qreal writingLineHeight_ = 0;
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
    return paintRows(painter, newPage, printedRows());
}

std::vector<StagingRow> ReportEngine::printedRows() const {
    const QString& mark = designer_.pageCountMark;
    if (mark.isEmpty()) {
        return rows_;
    }
    // The pages break on line heights alone (a text too wide is cut, never wrapped), so the
    // rows with the mark in them take the pages the rows with the number do.
    const QString pages = QString::number(pageCount());
    std::vector<StagingRow> rows = rows_;
    for (StagingRow& row : rows) {
        for (QString& cell : row) {
            cell.replace(mark, pages);
        }
    }
    return rows;
}

int ReportEngine::paintRows(QPainter& painter, const std::function<bool()>& newPage,
                            const std::vector<StagingRow>& rows) const {
    PagePainter page(painter, designer_, printDate_, logo_);
    painter.setPen(Qt::black);
    const CaptionLines captions = designer_.repeatCaptions ? findCaptions(rows) : CaptionLines{};
    const auto height = [&](size_t row) {
        return holdsBlank(rows[row]) && !captions.contains(row) ? page.writingLineHeight()
                                                                : page.lineHeight();
    };
    // A line taller than the detail font writes its text at the bottom, on the blank.
    const auto draw = [&](size_t row, qreal top) {
        page.detailLine(rows[row], top + height(row) - page.lineHeight());
        return top + height(row);
    };
    int number = 1;
    page.header();
    qreal top = page.bodyTop(true);
    const qreal bottom = page.bodyBottom();
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!designer_.pageBreak.isEmpty() && rows[row].value(0) == designer_.pageBreak) {
            page.footer(number);
            if (!newPage()) {
                return number;
            }
            ++number;
            top = page.bodyTop(false);
            continue;
        }
        // The captions stay together with the first line under them.
        qreal needed = height(row);
        if (row == captions.first) {
            for (size_t next = row + 1; next <= captions.end && next < rows.size(); ++next) {
                needed += height(next);
            }
        }
        if (top + needed > bottom && top > page.bodyTop(false)) {
            page.footer(number);
            if (!newPage()) {
                return number;
            }
            ++number;
            top = page.bodyTop(false);
            if (row >= captions.end) {
                for (size_t caption = captions.first; caption < captions.end; ++caption) {
                    top = draw(caption, top);
                }
            }
        }
        top = draw(row, top);
    }
    if (designer_.figure) {
        const QRectF room(page.mm(kSideMarginMm), top + page.mm(kFigureGapMm),
                          page.mm(kPageWidthMm - 2 * kSideMarginMm),
                          bottom - top - page.mm(kFigureGapMm));
        painter.save();
        designer_.figure(painter, room);
        painter.restore();
    }
    page.footer(number);
    return number;
}

int ReportEngine::pageCount() const {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setPageLayout(wholeA4());
    QPainter painter;
    if (!painter.begin(&writer)) {
        return 0;
    }
    const int pages = paintRows(
        painter, [&writer] { return writer.newPage(); }, rows_);
    painter.end();
    return pages;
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
