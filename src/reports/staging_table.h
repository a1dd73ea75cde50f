#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

class DataStore;

// A staging row: the texts of the report's columns, left to right. Missing cells read as
// empty text.
using StagingRow = QStringList;

// Replaces the rows this station staged for a report table (TBRelNiver, TBRelMembros...)
// with rows. The rows are kept by the station (see ReportStage), never written to the
// database: printing takes no writer lock and no other station sees them. columns names the
// table's columns the rows fill, in order.
void replaceStagingRows(DataStore& store, const QString& table, const QStringList& columns,
                        std::vector<StagingRow> rows);

// The rows this station staged for a table, in the order they were added, the named
// columns of each.
std::vector<StagingRow> readStagingRows(const DataStore& store, const QString& table,
                                        const QStringList& columns);

}  // namespace velorina
