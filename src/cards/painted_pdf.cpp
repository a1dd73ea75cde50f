/*
 * Paints a PDF into a QSaveFile, so the target changes only on commit. A failed open or an empty
 * result returns false and leaves the target alone.
 */
#include "cards/painted_pdf.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace velorina {

bool writePaintedPdf(const QString& path, const QString& title, int resolution,
                     const std::function<void(QPagedPaintDevice&)>& paint) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(resolution);
        writer.setCreator(QStringLiteral("Velorina"));
        writer.setTitle(title);
        paint(writer);
    }
    if (file.size() == 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace velorina
