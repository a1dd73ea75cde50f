#include "support/staged_report.h"

#include "data/data_store.h"
#include "data/fresh_schema.h"

namespace velorina::testing {

std::optional<QStringList> stagedLines(const DataStore& store, const QString& table) {
    for (const TableSpec& spec : registerTables()) {
        if (spec.name.compare(table, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QStringList columns;
        for (const ColumnSpec& column : spec.columns) {
            columns << column.name;
        }
        QStringList lines;
        for (QStringList& cells : store.reportStage().rows(table, columns)) {
            for (size_t i = 0; i < spec.columns.size(); ++i) {
                if (spec.columns[i].type == u"COUNTER") {
                    cells[static_cast<qsizetype>(i)] = QString::number(lines.size() + 1);
                }
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
    return std::nullopt;
}

}  // namespace velorina::testing
