/*
 * Builds and prints the photo album of a congregation's members. readAlbum selects active, living
 * members who have a photo row marked with consent. It reads each one's name, birthday and phone,
 * then fetches the printable photos and sorts the entries by the program's text order. paintAlbum
 * lays the entries out on A4 pages in millimetres, twenty to a page. writeAlbumPdf hands
 * paintAlbum to writePaintedPdf.
 */
#include "cards/member_album.h"

#include "cards/member_photo_store.h"
#include "cards/painted_pdf.h"
#include "data/data_store.h"
#include "data/text_compare.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace velorina {
namespace {

constexpr int kAcross = 4;
constexpr int kDown = 5;
constexpr double kMarginMm = 12.0;
constexpr double kHeadingMm = 14.0;

// Point size divided by dots per millimetre offsets the painter's millimetre scale. At 300 dpi, 12
// pt becomes 1.016, which the 11.81× scale brings back to 12 pt on paper.
QFont albumFont(const QPainter& painter, double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points * 25.4 / painter.device()->logicalDpiY());
    font.setBold(bold);
    return font;
}

// Day "5" with month number "3" gives "05/03". If the month number is missing or outside 1 to 12,
// the month name is used: "5 de março". A day that is not a number gives an empty birthday.
QString birthdayOf(const QString& day, const QString& month, const QString& monthName) {
    bool dayIsNumber = false;
    bool monthIsNumber = false;
    const int dayNumber = day.trimmed().toInt(&dayIsNumber);
    const int monthNumber = month.trimmed().toInt(&monthIsNumber);
    if (dayIsNumber && monthIsNumber && monthNumber >= 1 && monthNumber <= 12) {
        return QStringLiteral("%1/%2")
            .arg(dayNumber, 2, 10, QLatin1Char('0'))
            .arg(monthNumber, 2, 10, QLatin1Char('0'));
    }
    return dayIsNumber ? QStringLiteral("%1 de %2").arg(dayNumber).arg(monthName.trimmed())
                       : QString();
}

// A head circle 40 % of the box width, and shoulders drawn as the upper half of an ellipse. Qt
// angles are in sixteenths of a degree, so 180 * 16 is a half turn. The ellipse starts at 60 % of
// the height and is 80 % tall, so its upper half ends exactly at the box's bottom edge.
void drawPlaceholder(QPainter& painter, const QRectF& box) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 228, 232));
    painter.drawRect(box);
    painter.setBrush(QColor(190, 195, 202));
    const double head = box.width() * 0.4;
    painter.drawEllipse(
        QRectF(box.center().x() - head / 2, box.top() + box.height() * 0.18, head, head));
    painter.drawChord(QRectF(box.left() + box.width() * 0.12, box.top() + box.height() * 0.6,
                             box.width() * 0.76, box.height() * 0.8),
                      0, 180 * 16);
}

}  // namespace

std::vector<AlbumEntry> readAlbum(DataStore& store, const QString& congregation) {
    std::vector<std::pair<TextOrderKey, AlbumEntry>> sorted;
    store.AbreDB();
    Connection& connection = store.connection();
    // The join with TBFotosMembros and its Consentimento = 'SIM' leave out members without a
    // consenting photo row.
    Statement rows = connection.prepare(QStringLiteral(
        "SELECT m.Codigo, m.Membro, m.Dia1, m.NumeroMes, m.Mes1, m.Celular, m.Telefone "
        "FROM TBMembros m JOIN TBFotosMembros f ON f.CodigoMembro = m.Codigo "
        "WHERE m.Ativo = 'SIM' AND coalesce(m.falecido, '') <> '1' "
        "AND m.OndeCongrega = ? AND f.Consentimento = 'SIM'"));
    rows.bind({congregation.trimmed()});
    // Member codes are kept in row order, so codes[at] matches sorted[at] until the sort below.
    std::vector<qint64> codes;
    while (rows.step()) {
        AlbumEntry entry;
        entry.name = rows.value(1).toString().trimmed();
        entry.birthday = birthdayOf(rows.value(2).toString(), rows.value(3).toString(),
                                    rows.value(4).toString());
        const QString mobile = rows.value(5).toString().trimmed();
        entry.phone = mobile.isEmpty() ? rows.value(6).toString().trimmed() : mobile;
        codes.push_back(rows.value(0).toLongLong());
        sorted.emplace_back(textOrderKey(entry.name), std::move(entry));
    }
    // Photos are fetched only after the row statement has been stepped to its end.
    for (size_t at = 0; at < codes.size(); ++at) {
        sorted[at].second.photoJpeg = printablePhoto(connection, codes[at]);
    }
    store.FechaDB();
    // The stable sort keeps the query's order among names with equal keys.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return compareOrderKeys(a.first, b.first) < 0;
    });
    std::vector<AlbumEntry> entries;
    for (auto& [key, entry] : sorted) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

void paintAlbum(QPagedPaintDevice& device, const QString& title,
                const std::vector<AlbumEntry>& entries) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    painter.scale(dotsPerMm, dotsPerMm);
    // Cells are (210 − 24) / 4 = 46.5 mm wide and (297 − 24 − 14) / 5 = 51.8 mm high.
    const double cellWidth = (210.0 - 2 * kMarginMm) / kAcross;
    const double cellHeight = (297.0 - 2 * kMarginMm - kHeadingMm) / kDown;
    const size_t perPage = kAcross * kDown;
    // An empty list still gives one page carrying the title and "Página 1 de 1".
    const size_t pages = std::max<size_t>(1, (entries.size() + perPage - 1) / perPage);
    for (size_t page = 0; page < pages; ++page) {
        // The painter opens on the first page itself, so only later pages need newPage.
        if (page > 0) {
            device.newPage();
        }
        painter.setPen(Qt::black);
        painter.setFont(albumFont(painter, 12, true));
        painter.drawText(QRectF(kMarginMm, kMarginMm, 210.0 - 2 * kMarginMm, 8.0), Qt::AlignCenter,
                         title);
        painter.setFont(albumFont(painter, 7));
        // The page number sits in the bottom margin, 2 mm below where the cells end.
        painter.drawText(QRectF(kMarginMm, 297.0 - kMarginMm + 2.0, 210.0 - 2 * kMarginMm, 5.0),
                         Qt::AlignRight,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
        for (size_t at = page * perPage; at < std::min(entries.size(), (page + 1) * perPage);
             ++at) {
            const size_t place = at - page * perPage;
            const double left = kMarginMm + static_cast<double>(place % kAcross) * cellWidth;
            const double top =
                kMarginMm + kHeadingMm + static_cast<double>(place / kAcross) * cellHeight;
            // A 27 × 36 mm box (3 × 4) centred in the cell's width, with the text rows below it at
            // 37, 44 and 48 mm.
            const QRectF photoBox(left + (cellWidth - 27.0) / 2, top, 27.0, 36.0);
            QImage photo;
            // An empty photo, or bytes that fail to load as a JPEG, get the placeholder.
            if (!entries[at].photoJpeg.isEmpty() &&
                photo.loadFromData(entries[at].photoJpeg, "JPEG")) {
                painter.drawImage(photoBox, photo);
            } else {
                drawPlaceholder(painter, photoBox);
            }
            painter.setPen(Qt::black);
            painter.setFont(albumFont(painter, 7, true));
            painter.drawText(QRectF(left + 1, top + 37.0, cellWidth - 2, 7.0),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, entries[at].name);
            painter.setFont(albumFont(painter, 6.5));
            painter.drawText(QRectF(left + 1, top + 44.0, cellWidth - 2, 4.0),
                             Qt::AlignHCenter | Qt::AlignTop,
                             entries[at].birthday.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Aniversário: ") + entries[at].birthday);
            painter.drawText(QRectF(left + 1, top + 48.0, cellWidth - 2, 4.0),
                             Qt::AlignHCenter | Qt::AlignTop, entries[at].phone);
        }
    }
    painter.end();
}

bool writeAlbumPdf(const QString& path, const QString& title,
                   const std::vector<AlbumEntry>& entries) {
    return writePaintedPdf(path, QStringLiteral("Álbum de membros"), 300,
                           [&](QPagedPaintDevice& device) { paintAlbum(device, title, entries); });
}

}  // namespace velorina
