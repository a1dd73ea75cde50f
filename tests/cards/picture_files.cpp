/*
 * Builds the test pictures in memory. twoColourPicture draws and encodes a real JPEG or PNG.
 * withExifOrientation puts an orientation block right after the first two bytes of a JPEG.
 * pngClaiming writes a PNG whose header states any width and height but whose data is tiny. The
 * PNG chunks are put together by the helpers in the unnamed namespace: appendChunk writes the
 * big-endian length of the data, then the type and data, then a CRC over the type and data.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace velorina::testing {
namespace {

// Computes the CRC-32 that PNG checks on each chunk, one bit at a time. 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the constant is XORed in only for odd
// values. The final inversion matches the all-ones starting value.
quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void appendBigEndian(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>(value >> 16));
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value));
}

// The length field counts only data, not the four type bytes, while the CRC covers both. An empty
// IEND is therefore written with length 0.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    appendBigEndian(out, crc32Of(typed));
}

}  // namespace

QByteArray twoColourPicture(int width, int height, const QColor& left, const QColor& right,
                            const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(right);
    QPainter painter(&image);
    // The left part is width / 2 columns, rounded down, so a one-pixel-wide picture is all in the
    // right colour.
    painter.fillRect(0, 0, width / 2, height, left);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif("Exif\0\0", 6);
    exif.append(QByteArray("MM\0\x2A\0\0\0\x08", 8));
    exif.append(QByteArray("\0\x01", 2));                    // one entry
    exif.append(QByteArray("\x01\x12\0\x03\0\0\0\x01", 8));  // Orientation, SHORT, 1
    exif.append(static_cast<char>(0));
    exif.append(static_cast<char>(orientation));
    exif.append(QByteArray("\0\0", 2));
    exif.append(QByteArray("\0\0\0\0", 4));  // no next directory
    QByteArray segment("\xFF\xE1", 2);
    // The length counts the payload plus its own two bytes. The payload here is 32 bytes, so the
    // length is 34, written high byte first as 0x00, 0x22.
    const int length = static_cast<int>(exif.size()) + 2;
    segment.append(static_cast<char>(length >> 8));
    segment.append(static_cast<char>(length & 0xFF));
    segment.append(exif);
    // The block goes in right after the first two bytes of the JPEG, ahead of all of its original
    // segments.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The pixel data that follows is a fixed few bytes, so only the header carries the size. A
    // reader has to refuse by that claim, because there is nothing real to decode.
    header.append(QByteArray("\x08\x02\0\0\0", 5));  // 8 bits, RGB, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", QByteArray("\x78\x9C\x03\0\0\0\0\x01", 8));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace velorina::testing
