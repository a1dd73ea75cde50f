#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velorina {

class DataStore;

// A staging row: the texts of the table's columns, left to right. Missing cells are
// written as empty text.
using StagingRow = QStringList;

// Replaces every row of a staging table (TBRelNiver, TBRelMembros...) with rows, in one
// unit of work: when anything fails the table keeps the rows it had, and the error is
// thrown to the caller. columns names the table's columns the rows fill, in order.
void replaceStagingRows(DataStore& store, const QString& table, const QStringList& columns,
                        const std::vector<StagingRow>& rows);

// The rows of a staging table in the order they were added, the named columns of each.
std::vector<StagingRow> readStagingRows(DataStore& store, const QString& table,
                                        const QStringList& columns);

}  // namespace velorina
