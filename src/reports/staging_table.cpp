#include "reports/staging_table.h"

#include "data/data_store.h"

namespace velorina {

void replaceStagingRows(DataStore& store, const QString& table, const QStringList& columns,
                        std::vector<StagingRow> rows) {
    store.reportStage().replace(table, columns, std::move(rows));
}

std::vector<StagingRow> readStagingRows(const DataStore& store, const QString& table,
                                        const QStringList& columns) {
    return store.reportStage().rows(table, columns);
}

}  // namespace velorina
