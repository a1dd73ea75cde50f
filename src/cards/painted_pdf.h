#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace velorina {

// Writes a PDF whose pages paint draws, at resolution dots per inch, through a temporary file
// renamed over path only once it is complete. False when the file could not be written; a
// file already at path is then left as it was.
bool writePaintedPdf(const QString& path, const QString& title, int resolution,
                     const std::function<void(QPagedPaintDevice&)>& paint);

}  // namespace velorina
