#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

// Writes a list as a spreadsheet file that Brazilian spreadsheets open directly: UTF-8
// with a byte-order mark, fields separated by ";", quoted where they hold ";", quotes or
// line breaks, lines ended by CR LF. columns picks and orders the list's columns.
// The file is written whole or not at all; false (with the reason) when it cannot be.
bool writeCsv(const QString& path, const QStringList& headers, const std::vector<QStringList>& rows,
              const std::vector<int>& columns, QString* reason);

}  // namespace velorina
