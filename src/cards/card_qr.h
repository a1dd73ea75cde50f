#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace velorina {

// A QR code's modules (libqrencode, error correction level M): width × width, row by row,
// true for a dark module. Empty when the text does not fit in a QR code.
struct QrModules {
    int width = 0;
    std::vector<bool> dark;
};

QrModules qrModules(const QString& text);

// Draws modules into area (a square), with the four-module quiet zone the readers need
// inside it.
void drawQr(QPainter& painter, const QRectF& area, const QrModules& modules);

// The texts of the QR codes a reader (libzbar) finds in image, e.g. a photo of a card.
QStringList readQrCodes(const QImage& image);

}  // namespace velorina
