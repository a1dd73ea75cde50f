#pragma once

#include <QByteArray>
#include <QString>

namespace velorina {

// What reading a chosen picture gave: the member's photo ready to keep (a 300 × 400 JPEG
// of about 25 KB), or the plain reason it was refused.
struct PhotoReading {
    bool accepted = false;
    QByteArray jpeg;
    QString message;
};

// The largest picture file taken, and the most pixels a picture may claim.
constexpr qint64 kLargestPhotoFileBytes = 20LL * 1024 * 1024;
constexpr qint64 kMostPhotoPixels = 100LL * 1000 * 1000;
// The photo as kept: 3 × 4, 300 × 400 pixels.
constexpr int kPhotoWidth = 300;
constexpr int kPhotoHeight = 400;

// Turns the bytes of a picture file into the member's photo. The picture is decoded here,
// in this process, by Qt's image reader under an allocation limit, after its header was
// checked: a file that is not a JPEG, PNG or other picture Qt reads, one over 20 MB, one
// that claims 0 pixels or over 100 megapixels, or one cut short, is refused with a plain
// message and never decoded in full. The camera's orientation (EXIF) is applied; the
// picture is cropped to 3 × 4 around its centre, moved by cropShift (-1 to 1: from one end
// of the spare width or height to the other), and scaled to 300 × 400.
PhotoReading readPhoto(const QByteArray& fileBytes, double cropShift = 0.0);

// The same for a file on disk; a file that cannot be opened is refused plainly.
PhotoReading readPhotoFile(const QString& path, double cropShift = 0.0);

}  // namespace velorina
