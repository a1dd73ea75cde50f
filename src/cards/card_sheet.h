#pragma once

#include <QByteArray>
#include <QDate>
#include <QSizeF>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace velorina {

// What one member card shows.
struct CardFace {
    QString name;
    QString rollNumber;  // as the roll shows it: "1.235"
    bool communicant = false;
    QString memberSince;  // the date of admission as kept
    QDate issued;
    QDate validUntil;
    QByteArray photoJpeg;  // empty: no photo, or no consent to print it
    QString qrText;        // the signed text of the QR code
};

// The card's printed size (CR80), and the sheets it is printed on: A4, two columns of five.
constexpr QSizeF kCardSizeMm(85.60, 53.98);
constexpr int kCardColumns = 2;
constexpr int kCardRows = 5;
constexpr int kCardsPerSheet = kCardColumns * kCardRows;

// Where the card in column, row of a sheet lies on the A4 page, in millimetres. The back
// of a card lies where the front's column is mirrored, so the sheet printed on both sides
// (turned on its long edge) puts each back behind its front.
QRectF cardFrontRectMm(int column, int row);
QRectF cardBackRectMm(int column, int row);

// Paints the cards on device (an A4 printer or PDF writer): for every ten cards, a page of
// fronts and a page of backs, each with crop marks at the cut lines in the margins.
// Fronts show the church's name and emblem, the photo (or a neutral placeholder), the
// name, roll number, communicant or not, member since, issue date and validity; backs the
// signature lines of the pastor and the council's secretary, and the QR code.
void paintCardSheets(QPagedPaintDevice& device, const QString& church,
                     const std::vector<CardFace>& cards);

// Writes the sheets as a PDF file at path. False when the file could not be written.
bool writeCardSheetsPdf(const QString& path, const QString& church,
                        const std::vector<CardFace>& cards);

}  // namespace velorina
