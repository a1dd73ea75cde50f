#pragma once

#include <QRectF>

class QPainter;

namespace velorina {

// The program's own emblem for report headers: a cross over a flame inside a ring,
// drawn with lines so it prints sharp at any size.
void drawReportLogo(QPainter& painter, const QRectF& box);

}  // namespace velorina
