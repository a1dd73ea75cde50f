/*
 * Lays out and paints A4 sheets of member cards, fronts on one page and backs on the next, for
 * duplex printing. Everything is drawn in millimetres: paintCardSheets scales the painter once,
 * and cardFont shrinks point sizes to match. cardFrontRectMm places a card in the centred grid.
 * cardBackRectMm mirrors the card's column, so each back lands behind its front when the sheet
 * turns over on its long edge. drawFront and drawBack translate to the card's corner and clip to
 * its size.
 */
#include "cards/card_sheet.h"

#include "cards/card_qr.h"
#include "cards/painted_pdf.h"
#include "reports/report_logo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace velorina {
namespace {

constexpr QSizeF kSheetMm(210.0, 297.0);
constexpr double kColumnGapMm = 6.0;
constexpr double kRowGapMm = 3.0;
// Crop marks: short lines in the margins, on every cut line, kept clear of the cards.
constexpr double kMarkGapMm = 1.5;
constexpr double kMarkLengthMm = 4.0;
const QColor kBand(22, 54, 92);

// The sheet width left after the cards and one kColumnGapMm, split evenly between the two sides.
double leftMarginMm() {
    return (kSheetMm.width() - kCardColumns * kCardSizeMm.width() - kColumnGapMm) / 2.0;
}

// The same centring down the sheet, with a row gap between each pair of rows.
double topMarginMm() {
    return (kSheetMm.height() - kCardRows * kCardSizeMm.height() - (kCardRows - 1) * kRowGapMm) /
           2.0;
}

// A font of the given printed size. The painter draws in millimetres, so the point size
// is brought down by the device's dots per millimetre that the painter's scale adds back.
QFont cardFont(const QPainter& painter, double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // For example, 8 pt on a 300 dpi device becomes 8 × 25.4 / 300 ≈ 0.68, which the scale
    // enlarges back to 8 pt.
    font.setPointSizeF(points * 25.4 / painter.device()->logicalDpiY());
    font.setBold(bold);
    return font;
}

QString shortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The grid is centred, so the mirrored backs share these cut lines and the same marks serve both
// pages.
void drawCropMarks(QPainter& painter) {
    QPen pen(Qt::black);
    pen.setWidthF(0.15);
    painter.setPen(pen);
    const double left = leftMarginMm();
    const double top = topMarginMm();
    const double right = kSheetMm.width() - left;
    const double bottom = kSheetMm.height() - top;
    // Each column edge gets a mark above the top row and one below the bottom row, kMarkGapMm
    // clear of the cards.
    for (int column = 0; column < kCardColumns; ++column) {
        const QRectF card = cardFrontRectMm(column, 0);
        for (const double x : {card.left(), card.right()}) {
            painter.drawLine(QPointF(x, top - kMarkGapMm),
                             QPointF(x, top - kMarkGapMm - kMarkLengthMm));
            painter.drawLine(QPointF(x, bottom + kMarkGapMm),
                             QPointF(x, bottom + kMarkGapMm + kMarkLengthMm));
        }
    }
    // Likewise each row edge gets a mark beyond the left margin and one beyond the right margin.
    for (int row = 0; row < kCardRows; ++row) {
        const QRectF card = cardFrontRectMm(0, row);
        for (const double y : {card.top(), card.bottom()}) {
            painter.drawLine(QPointF(left - kMarkGapMm, y),
                             QPointF(left - kMarkGapMm - kMarkLengthMm, y));
            painter.drawLine(QPointF(right + kMarkGapMm, y),
                             QPointF(right + kMarkGapMm + kMarkLengthMm, y));
        }
    }
}

// Text in box, shrunk until it fits there (long names, long church names).
void drawFitted(QPainter& painter, const QRectF& box, const QString& text, double points, bool bold,
                int flags) {
    // Set before the loop so that a starting size at or below 4.5 is still used.
    QFont font = cardFont(painter, points, bold);
    // Steps down half a point at a time and stops at the first size whose word-wrapped text fits.
    // Starting at 8.0 it tries 8.0, 7.5, …, 5.0; when none fits, the text is drawn at 5.0 anyway.
    for (; points > 4.5; points -= 0.5) {
        font = cardFont(painter, points, bold);
        const QRectF needed =
            QFontMetricsF(font, painter.device()).boundingRect(box, flags | Qt::TextWordWrap, text);
        if (needed.height() <= box.height() && needed.width() <= box.width()) {
            break;
        }
    }
    painter.setFont(font);
    painter.drawText(box, flags | Qt::TextWordWrap, text);
}

void drawFront(QPainter& painter, const QRectF& card, const QString& church, const CardFace& face) {
    painter.save();
    // From here the card's top-left corner is (0, 0), and the clip keeps any overrun off the
    // neighbouring cards.
    painter.translate(card.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), kCardSizeMm));
    const double width = kCardSizeMm.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBand);
    // An 11 mm band across the top, with a white disc behind the logo and the church's name in
    // white beside it.
    painter.drawRect(QRectF(0, 0, width, 11.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2.0, 1.2, 8.6, 8.6));
    drawReportLogo(painter, QRectF(2.3, 1.5, 8.0, 8.0));
    painter.setPen(Qt::white);
    drawFitted(painter, QRectF(12.0, 0.8, width - 14.0, 9.4), church.toUpper(), 7.0, true,
               Qt::AlignLeft | Qt::AlignVCenter);

    const QRectF photoBox(3.0, 14.0, 27.0, 36.0);
    QImage photo;
    // A photo that is missing or fails to decode as JPEG gets a grey placeholder figure. drawImage
    // stretches the photo to the 27 × 36 mm box.
    if (!face.photoJpeg.isEmpty() && photo.loadFromData(face.photoJpeg, "JPEG")) {
        painter.drawImage(photoBox, photo);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(225, 228, 232));
        painter.drawRect(photoBox);
        painter.setBrush(QColor(190, 195, 202));
        painter.drawEllipse(QRectF(photoBox.center().x() - 6.0, photoBox.top() + 7.0, 12.0, 12.0));
        // Qt measures chord angles in sixteenths of a degree, so 0 to 180 × 16 is the upper half,
        // drawn as the shoulders.
        painter.drawChord(
            QRectF(photoBox.left() + 3.5, photoBox.top() + 21.0, photoBox.width() - 7.0, 24.0), 0,
            180 * 16);
    }
    QPen frame(QColor(150, 150, 150));
    frame.setWidthF(0.2);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(photoBox);

    const double textLeft = 33.0;
    const double textWidth = width - textLeft - 2.5;
    painter.setPen(Qt::black);
    drawFitted(painter, QRectF(textLeft, 13.0, textWidth, 9.0), face.name, 8.0, true,
               Qt::AlignLeft | Qt::AlignTop);
    const QStringList lines = {
        QStringLiteral("Registro n.º %1").arg(face.rollNumber),
        face.communicant ? QStringLiteral("Membro comungante")
                         : QStringLiteral("Membro não comungante"),
        QStringLiteral("Membro desde %1").arg(face.memberSince),
        QStringLiteral("Emitida em %1").arg(shortDate(face.issued)),
        QStringLiteral("Válida até %1").arg(shortDate(face.validUntil)),
    };
    painter.setFont(cardFont(painter, 6.5));
    double y = 23.5;
    for (const QString& line : lines) {
        painter.drawText(QRectF(textLeft, y, textWidth, 4.5), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += 5.2;
    }
    painter.restore();
}

void drawBack(QPainter& painter, const QRectF& card, const CardFace& face) {
    painter.save();
    painter.translate(card.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), kCardSizeMm));
    painter.setPen(Qt::black);
    painter.setFont(cardFont(painter, 6.5, true));
    painter.drawText(QRectF(3.0, 2.5, 42.0, 5.0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Carteirinha de membro"));
    QPen line(Qt::black);
    line.setWidthF(0.2);
    painter.setFont(cardFont(painter, 6.0));
    const struct {
        double y;
        QString caption;
    } signatures[] = {{24.0, QStringLiteral("Pastor")},
                      {42.0, QStringLiteral("Secretário do Conselho")}};
    for (const auto& signature : signatures) {
        painter.setPen(line);
        painter.drawLine(QPointF(3.0, signature.y), QPointF(44.0, signature.y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(3.0, signature.y + 0.6, 41.0, 4.0), Qt::AlignHCenter | Qt::AlignTop,
                         signature.caption);
    }
    // The QR is 38 mm square with 2.5 mm to the right edge, and the hint sits below it.
    drawQr(painter, QRectF(kCardSizeMm.width() - 40.5, 7.0, 38.0, 38.0), qrModules(face.qrText));
    painter.setFont(cardFont(painter, 4.8));
    painter.drawText(QRectF(kCardSizeMm.width() - 40.5, 45.5, 38.0, 6.0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Confira em \"Verificar carteirinha\" do Velorina"));
    painter.restore();
}

}  // namespace

QRectF cardFrontRectMm(int column, int row) {
    return QRectF(leftMarginMm() + column * (kCardSizeMm.width() + kColumnGapMm),
                  topMarginMm() + row * (kCardSizeMm.height() + kRowGapMm), kCardSizeMm.width(),
                  kCardSizeMm.height());
}

QRectF cardBackRectMm(int column, int row) {
    // Column 0's back sits where the last column's front does.
    return cardFrontRectMm(kCardColumns - 1 - column, row);
}

void paintCardSheets(QPagedPaintDevice& device, const QString& church,
                     const std::vector<CardFace>& cards) {
    // Zero margins make the painter's origin the sheet's corner, which the millimetre layout
    // relies on.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter works in millimetres from here on.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    painter.scale(dotsPerMm, dotsPerMm);
    const auto pageOf = [&](size_t first, bool back) {
        // Every page but the first starts a new one, so a sheet's front and back are consecutive
        // pages.
        if (first > 0 || back) {
            device.newPage();
        }
        drawCropMarks(painter);
        // Cards fill each sheet row by row: with two columns, place 3 is column 1, row 1.
        for (size_t at = first; at < std::min(cards.size(), first + kCardsPerSheet); ++at) {
            const int place = static_cast<int>(at - first);
            const int column = place % kCardColumns;
            const int row = place / kCardColumns;
            if (back) {
                drawBack(painter, cardBackRectMm(column, row), cards[at]);
            } else {
                drawFront(painter, cardFrontRectMm(column, row), church, cards[at]);
            }
        }
    };
    // Each group of kCardsPerSheet cards gives a front page, then a back page; with no cards,
    // nothing is drawn.
    for (size_t first = 0; first < cards.size(); first += kCardsPerSheet) {
        pageOf(first, false);
        pageOf(first, true);
    }
    painter.end();
}

bool writeCardSheetsPdf(const QString& path, const QString& church,
                        const std::vector<CardFace>& cards) {
    // Returns whatever writePaintedPdf reports; the painting happens inside that call, through the
    // lambda.
    return writePaintedPdf(
        path, QStringLiteral("Carteirinhas de membro"), 600,
        [&](QPagedPaintDevice& device) { paintCardSheets(device, church, cards); });
}

}  // namespace velorina
