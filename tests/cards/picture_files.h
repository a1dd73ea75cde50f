#pragma once

#include <QByteArray>
#include <QColor>

namespace velorina::testing {

// Small picture files made in code for the photo tests.

// A JPEG or PNG of width × height: the left half in left, the right half in right.
QByteArray twoColourPicture(int width, int height, const QColor& left, const QColor& right,
                            const char* format);

// jpeg with an EXIF block saying the camera was turned (orientation 6: the picture is to
// be turned 90° clockwise to be seen upright).
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// A PNG whose header claims width × height, with a valid header checksum and no real data.
QByteArray pngClaiming(quint32 width, quint32 height);

}  // namespace velorina::testing
