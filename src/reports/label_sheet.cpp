/*
 * Draws address labels with a QPainter and saves them as PDF. paint lays each label's lines into
 * its cell and asks the caller's newPage callback for a fresh sheet every perSheet labels.
 * writePdf supplies that callback from a QPdfWriter whose page matches the layout's paper.
 */
#include "reports/label_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <functional>

namespace velorina {
namespace {

constexpr double kInset = 3.0;  // mm kept clear inside each label's edge

QPageLayout paperOf(const LabelLayout& layout) {
    if (layout.paperWidth == LabelLayout::kPaperWidth &&
        layout.paperHeight == LabelLayout::kPaperHeight) {
        // The Letter size uses the named page size; every other size is taken as an envelope.
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    // An envelope is fed lying down: its page is as wide as the envelope is long.
    return QPageLayout(QPageSize(QSizeF(layout.paperWidth, layout.paperHeight),
                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

LabelSheet::LabelSheet(LabelLayout layout, std::vector<QStringList> labels)
    : layout_(std::move(layout)), labels_(std::move(labels)) {}

LabelSheet LabelSheet::testPage(const LabelLayout& layout) {
    std::vector<QStringList> numbers;
    for (int i = 0; i < layout.perSheet(); ++i) {
        numbers.push_back({QStringLiteral("Etiqueta %1").arg(i + 1)});
    }
    LabelSheet sheet(layout, std::move(numbers));
    sheet.outlines_ = true;
    return sheet;
}

int LabelSheet::sheetCount() const {
    const int per = std::max(1, layout_.perSheet());
    // Never less than one sheet, even with no labels, and per is kept at least 1 so the division
    // cannot be by zero; 31 labels at 30 a sheet give (31 + 29) / 30 = 2.
    return std::max(1, static_cast<int>((labels_.size() + per - 1) / per));
}

void LabelSheet::paint(QPainter& painter, const std::function<bool()>& newPage) const {
    // Lengths are kept in millimetres and turned into the device's units here.
    const double perMm = painter.viewport().width() / layout_.paperWidth;
    const auto onDevice = [perMm](const QRectF& mm) {
        return QRectF(mm.x() * perMm, mm.y() * perMm, mm.width() * perMm, mm.height() * perMm);
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    // A 0.2 mm pen, used for the test page's outlines.
    painter.setPen(QPen(Qt::black, 0.2 * perMm));
    const QFontMetricsF metrics(font, painter.device());
    const double lineHeight = metrics.lineSpacing();
    const int per = layout_.perSheet();
    for (size_t index = 0; index < labels_.size(); ++index) {
        const int onSheet = static_cast<int>(index % per);
        // newPage is called before the first label of each sheet after the first; if it returns
        // false, painting stops there.
        if (onSheet == 0 && index > 0 && !newPage()) {
            return;
        }
        const QRectF cell = layout_.labelRect(onSheet);
        if (outlines_) {
            painter.drawRect(onDevice(cell));
        }
        const QRectF inside = onDevice(cell.adjusted(kInset, kInset, -kInset, -kInset));
        double y = inside.top();
        for (const QString& line : labels_[index]) {
            // Lines that would run past the inset bottom of the label are dropped rather than
            // squeezed in.
            if (y + lineHeight > inside.bottom()) {
                break;
            }
            painter.drawText(QRectF(inside.left(), y, inside.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(line, Qt::ElideRight, inside.width()));
            y += lineHeight;
        }
    }
}

bool LabelSheet::writePdf(const QString& path, QString* reason) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    {
        // The writer and painter live in this block, so both are gone before the file is
        // committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(paperOf(layout_));
        writer.setTitle(layout_.name);
        writer.setCreator(QStringLiteral("Velorina"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Cancelling keeps the unfinished content from ever replacing the target file.
            file.cancelWriting();
            if (reason != nullptr) {
                *reason = QStringLiteral("o PDF não pôde ser criado");
            }
            return false;
        }
        paint(painter, [&writer] { return writer.newPage(); });
        painter.end();
    }
    // Only here does the saved file replace whatever was at path; until then the previous file
    // stays untouched.
    if (!file.commit()) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace velorina
