/*
 * Draws the program's emblem into box: a ring, a grey flame and a black cross, scaled to the
 * largest square centred in the box. Every point is placed on a 100 by 100 grid inside that
 * square, so the figure keeps its shape at any box size. The painter's pen, brush and hints are
 * saved first and restored at the end, so the caller's painter comes back as it was.
 */
#include "reports/report_logo.h"

#include <QPainter>
#include <QPainterPath>

namespace velorina {

void drawReportLogo(QPainter& painter, const QRectF& box) {
    // Taking the shorter side keeps the emblem square. For a 200 by 120 box, side is 120, unit is
    // 1.2, and at(50, 88) lands 60 right of and 105.6 below the square's top-left corner.
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const qreal unit = side / 100;
    const auto at = [&](qreal x, qreal y) {
        return QPointF(square.left() + x * unit, square.top() + y * unit);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen ring(Qt::black, 4 * unit);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // The ellipse is set 3 units in and the 4-unit pen strokes 2 units on each side of it, so the
    // ring's outer edge stays 1 unit inside the square.
    painter.drawEllipse(square.adjusted(3 * unit, 3 * unit, -3 * unit, -3 * unit));

    // The flame: two curved tongues rising from the ring's lower part.
    QPainterPath flame;
    flame.moveTo(at(50, 88));
    // The four curves run out and back on the left, then out and back on the right, and close on
    // the starting point (50, 88).
    flame.cubicTo(at(22, 80), at(26, 56), at(40, 44));
    flame.cubicTo(at(38, 58), at(44, 64), at(50, 66));
    flame.cubicTo(at(56, 64), at(62, 58), at(60, 44));
    flame.cubicTo(at(74, 56), at(78, 80), at(50, 88));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x60, 0x60, 0x60));
    painter.drawPath(flame);

    // The cross above the flame.
    painter.setBrush(Qt::black);
    // The cross is painted after the flame, so it covers the flame where they overlap: the upright
    // runs from 14 to 64 and the flame's tips reach up to 44.
    painter.drawRect(QRectF(at(46, 14), at(54, 64)));
    painter.drawRect(QRectF(at(32, 26), at(68, 34)));
    painter.restore();
}

}  // namespace velorina
