/*
 * Finds the register table's spec by a case-insensitive name match and fetches the staged rows in
 * the spec's column order. It then overwrites every COUNTER cell with the row's position before
 * joining the cells with "|".
 */
#include "support/staged_report.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"

namespace velorina::testing {

std::optional<QStringList> stagedLines(const DataStore& store, const QString& table) {
    for (const TableSpec& stagingTable : registerTables()) {
        if (stagingTable.name.compare(table, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QStringList columns;
        for (const ColumnSpec& column : stagingTable.columns) {
            columns << column.name;
        }
        QStringList lines;
        for (QStringList& cells : store.reportStage().rows(table, columns)) {
            for (size_t i = 0; i < stagingTable.columns.size(); ++i) {
                if (stagingTable.columns[i].type == u"COUNTER") {
                    // lines.size() + 1 is this row's position, because the line is appended only
                    // afterwards: the first row gets 1.
                    cells[static_cast<qsizetype>(i)] = QString::number(lines.size() + 1);
                }
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
    // Reached only when no register table matches the name.
    return std::nullopt;
}

}  // namespace velorina::testing
