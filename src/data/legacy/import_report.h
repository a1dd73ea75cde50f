#pragma once

#include "data/legacy/legacy_import.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace velorina {

// "Importação concluída: 2 tabelas, 23 registros." followed by one line per table
// ("Users: 3 registros"), lines joined with CR LF as the program's message boxes are.
QString importSummary(const std::vector<ImportedTable>& tables);

// The log of imports kept beside the database: "importacao.log" in targetPath's folder.
QString importLogPath(const QString& targetPath);

// Appends one entry (when, the two files and the result's message) to the log. Returns
// false when the log cannot be written; the import itself stands either way.
bool appendImportLog(const QString& source, const QString& targetPath, const ImportResult& result,
                     const QDateTime& when);

}  // namespace velorina
