#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velorina {
class DataStore;
}

namespace velorina::testing {

// The rows a station staged for a report table, one line each with its cells joined by
// "|", laid out as the table's columns are in a fresh database: the auto-number column
// numbers the rows from 1, a column the rows do not fill is empty. Nothing when table is
// not a table of the register.
std::optional<QStringList> stagedLines(const DataStore& store, const QString& table);

}  // namespace velorina::testing
