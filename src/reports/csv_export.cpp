/*
 * Writes a list to a ";"-separated text file: each line is built from the chosen columns of one
 * row, quoted where needed, and the whole text goes through a QSaveFile so the target is replaced
 * only once every byte is written and committed.
 */
#include "reports/csv_export.h"

#include <QSaveFile>

namespace velorina {
namespace {

QString csvField(const QString& text) {
    // A field holding no separator, quote or line break is written as it stands.
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    // Quotes are doubled inside the quoted field: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& cells, const std::vector<int>& columns) {
    QStringList fields;
    for (int column : columns) {
        // A column past the end of a row gives an empty field, so every line has one field per
        // chosen column.
        fields << csvField(cells.value(column));
    }
    return fields.join(u';') + QStringLiteral("\r\n");
}

}  // namespace

bool writeCsv(const QString& path, const QStringList& headers, const std::vector<QStringList>& rows,
              const std::vector<int>& columns, QString* reason) {
    QString text = csvLine(headers, columns);
    for (const QStringList& row : rows) {
        text += csvLine(row, columns);
    }
    QSaveFile file(path);
    // The three leading bytes are the byte-order mark the header describes, placed before the
    // UTF-8 text.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (reason != nullptr) {
            *reason = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace velorina
