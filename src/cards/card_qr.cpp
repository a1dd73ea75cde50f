/*
 * Turns a text into QR modules with libqrencode, paints them with a quiet zone, and reads QR texts
 * back from an image with libzbar. qrModules keeps only each module's dark bit, which drawQr
 * paints row by row. readQrCodes stands apart from both and returns every QR symbol the scanner
 * finds.
 */
#include "cards/card_qr.h"

#include <QPainter>

#include <memory>

#include <qrencode.h>
#include <zbar.h>

namespace velorina {
namespace {

constexpr int kQuietModules = 4;

}  // namespace

QrModules qrModules(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets libqrencode choose the smallest version that holds the bytes at level M;
    // QRcode_free releases the result when code leaves scope.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    QrModules modules;
    if (!code) {
        return modules;
    }
    modules.width = code->width;
    modules.dark.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
    for (size_t at = 0; at < modules.dark.size(); ++at) {
        // Each data byte describes one module, and only its lowest bit marks it dark.
        modules.dark[at] = (code->data[at] & 1) != 0;
    }
    return modules;
}

void drawQr(QPainter& painter, const QRectF& area, const QrModules& modules) {
    if (modules.width == 0) {
        return;
    }
    // One module's size fits the code plus four quiet modules on each side into the width. For
    // example, a 41-module code in 38 mm gives 38 / 49 ≈ 0.78 mm. The same size is used down the
    // rows, so the area must be square.
    const double module = area.width() / (modules.width + 2 * kQuietModules);
    painter.save();
    painter.setPen(Qt::NoPen);
    // Painting the whole area white first makes the quiet zone.
    painter.setBrush(Qt::white);
    painter.drawRect(area);
    painter.setBrush(Qt::black);
    const QPointF origin = area.topLeft() + QPointF(module, module) * kQuietModules;
    for (int row = 0; row < modules.width; ++row) {
        for (int column = 0; column < modules.width; ++column) {
            if (modules.dark[static_cast<size_t>(row * modules.width + column)]) {
                // A hair wider than a module, so neighbours meet with no seam between them.
                painter.drawRect(QRectF(origin.x() + column * module, origin.y() + row * module,
                                        module * 1.02, module * 1.02));
            }
        }
    }
    painter.restore();
}

QStringList readQrCodes(const QImage& image) {
    QStringList texts;
    if (image.isNull()) {
        return texts;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // zbar reads the plain 8-bit grey ("Y800") rows with no padding between them.
    const auto width = static_cast<unsigned>(grey.width());
    const auto height = static_cast<unsigned>(grey.height());
    // Grayscale8 scan lines are padded to a multiple of four bytes, so each is copied into a tight
    // buffer: a 101-pixel row holds 104 bytes in the image and 101 here.
    QByteArray plain(static_cast<qsizetype>(width) * height, Qt::Uninitialized);
    for (unsigned row = 0; row < height; ++row) {
        memcpy(plain.data() + static_cast<qsizetype>(row) * width,
               grey.constScanLine(static_cast<int>(row)), width);
    }
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)>
        scanner(zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // All symbologies are switched off, then QR alone is switched on, so other barcodes in a photo
    // are not returned.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> frame(
        zbar::zbar_image_create(), &zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame.get(), width, height);
    // No cleanup callback is given because plain owns the bytes; plain is declared before frame,
    // so it outlives the image.
    zbar::zbar_image_set_data(frame.get(), plain.constData(),
                              static_cast<unsigned long>(plain.size()), nullptr);
    // zbar_scan_image returns the count of symbols found, or a negative value on error; either
    // non-positive result leaves the list empty.
    if (zbar::zbar_scan_image(scanner.get(), frame.get()) > 0) {
        for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame.get());
             symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
            texts << QString::fromUtf8(
                zbar::zbar_symbol_get_data(symbol),
                static_cast<qsizetype>(zbar::zbar_symbol_get_data_length(symbol)));
        }
    }
    return texts;
}

}  // namespace velorina
