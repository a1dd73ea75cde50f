#include "cards/member_photo.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace velorina {
namespace {

// The most memory one decoded picture may take (a 100-megapixel picture at four bytes a
// pixel, and a little over): Qt refuses to allocate more for it.
constexpr int kDecodeLimitMegabytes = 420;
// The kept JPEG's size: the quality steps down until the photo is near 25 KB.
constexpr qint64 kPhotoTargetBytes = 28 * 1024;
constexpr int kFirstQuality = 85;
constexpr int kLowestQuality = 40;

PhotoReading refused(const QString& message) {
    PhotoReading reading;
    reading.message = message;
    return reading;
}

QString notAPicture() {
    return QStringLiteral(
        "O arquivo escolhido não é uma foto que o Velorina consiga ler. Escolha uma foto nos "
        "formatos JPG ou PNG.");
}

QString damagedPicture() {
    return QStringLiteral(
        "A foto escolhida está danificada ou incompleta e não pode ser usada. Escolha outra "
        "foto.");
}

// A JPEG ends with its end-of-image marker; one cut short by a failed copy does not, and
// the decoder would fill the missing part with grey instead of failing.
bool jpegCutShort(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) {
        return false;
    }
    const QByteArray tail = bytes.right(64);
    return !tail.contains("\xFF\xD9");
}

// The 3 × 4 part of image around its centre, moved by shift along the side that is too long.
QImage cropToThreeByFour(const QImage& image, double shift) {
    const int width = image.width();
    const int height = image.height();
    shift = std::clamp(shift, -1.0, 1.0);
    if (width * 4 > height * 3) {  // too wide
        const int kept = std::max(1, height * 3 / 4);
        const int spare = width - kept;
        const int left = static_cast<int>(std::lround(spare / 2.0 * (1.0 + shift)));
        return image.copy(left, 0, kept, height);
    }
    const int kept = std::max(1, width * 4 / 3);
    const int spare = height - kept;
    const int top = static_cast<int>(std::lround(spare / 2.0 * (1.0 + shift)));
    return image.copy(0, top, width, kept);
}

QByteArray asJpeg(const QImage& image) {
    QByteArray jpeg;
    for (int quality = kFirstQuality; quality >= kLowestQuality; quality -= 10) {
        jpeg.clear();
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        if (!writer.write(image)) {
            return {};
        }
        if (jpeg.size() <= kPhotoTargetBytes) {
            break;
        }
    }
    return jpeg;
}

}  // namespace

PhotoReading readPhoto(const QByteArray& fileBytes, double cropShift) {
    if (fileBytes.size() > kLargestPhotoFileBytes) {
        return refused(
            QStringLiteral("A foto escolhida tem mais de 20 MB. Escolha uma foto menor."));
    }
    QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
    QByteArray bytes = fileBytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return refused(notAPicture());
    }
    const QSize claimed = reader.size();
    const qint64 pixels = claimed.isValid() ? qint64(claimed.width()) * claimed.height() : 0;
    if (pixels <= 0 || pixels > kMostPhotoPixels) {
        return refused(QStringLiteral("A foto escolhida diz ter %1 × %2 pontos, o que não é "
                                      "uma foto possível. Escolha outra foto.")
                           .arg(std::max(claimed.width(), 0))
                           .arg(std::max(claimed.height(), 0)));
    }
    if (jpegCutShort(bytes)) {
        return refused(damagedPicture());
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return refused(damagedPicture());
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    const QImage photo =
        cropToThreeByFour(image, cropShift)
            .scaled(kPhotoWidth, kPhotoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    PhotoReading reading;
    reading.jpeg = asJpeg(photo);
    if (reading.jpeg.isEmpty()) {
        return refused(damagedPicture());
    }
    reading.accepted = true;
    return reading;
}

PhotoReading readPhotoFile(const QString& path, double cropShift) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(QStringLiteral("Não foi possível abrir o arquivo da foto."));
    }
    if (file.size() > kLargestPhotoFileBytes) {
        return refused(
            QStringLiteral("A foto escolhida tem mais de 20 MB. Escolha uma foto menor."));
    }
    return readPhoto(file.readAll(), cropShift);
}

}  // namespace velorina
