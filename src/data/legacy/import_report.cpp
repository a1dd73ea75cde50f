/*
 * Formats an import's result for the user and appends it to a log kept beside the target database.
 * importSummary totals the rows of every table and puts that line above the per-table lines.
 * appendImportLog writes a dated header, both paths in native separators, and the result's
 * message.
 */
#include "data/legacy/import_report.h"

#include "data/brazilian_format.h"
#include "data/legacy/import_messages.h"
#include "data/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace velorina {

QString importSummary(const std::vector<ImportedTable>& tables) {
    qint64 rows = 0;
    QStringList lines;
    for (const ImportedTable& table : tables) {
        rows += table.rows;
        lines << table.sourceName + QStringLiteral(": ") + rowCountText(table.rows);
    }
    // Example: tables of 3 and 20 rows give "2 tabelas, 23 registros"; only one table takes the
    // singular.
    const QString count =
        QString::number(tables.size()) +
        (tables.size() == 1 ? QStringLiteral(" tabela") : QStringLiteral(" tabelas"));
    lines.prepend(QStringLiteral("Importação concluída: %1, %2.").arg(count, rowCountText(rows)));
    return lines.join(QStringLiteral("\r\n"));
}

QString importLogPath(const QString& targetPath) {
    return QFileInfo(targetPath).absoluteDir().filePath(QStringLiteral("importacao.log"));
}

bool appendImportLog(const QString& source, const QString& targetPath, const ImportResult& result,
                     const QDateTime& when) {
    QFile log(importLogPath(targetPath));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    makePrivate(log.fileName());
    QString entry = QStringLiteral("== %1 ==\n").arg(formatGeneralDateTime(when));
    entry += QStringLiteral("Arquivo do Access: %1\n").arg(QDir::toNativeSeparators(source));
    entry += QStringLiteral("Banco de dados: %1\n").arg(QDir::toNativeSeparators(targetPath));
    QString message = result.message;
    // The summary's lines are joined with CR LF, but the log's own lines use LF, so the message is
    // converted to match.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    entry += message + QStringLiteral("\n\n");
    const QByteArray bytes = entry.toUtf8();
    // A short write or a failed flush returns false. The file closes when log goes out of scope.
    return log.write(bytes) == bytes.size() && log.flush();
}

}  // namespace velorina
