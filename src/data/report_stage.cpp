#include "data/report_stage.h"

namespace velorina {
namespace {

// Where column sits among columns, named without regard to case as SQL names it; -1 when
// it is not there.
qsizetype columnPosition(const QStringList& columns, const QString& column) {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void ReportStage::replace(const QString& table, const QStringList& columns,
                          std::vector<QStringList> rows) {
    tables_[table.toLower()] = Staged{columns, std::move(rows)};
}

std::vector<QStringList> ReportStage::rows(const QString& table, const QStringList& columns) const {
    const auto found = tables_.find(table.toLower());
    if (found == tables_.end()) {
        return {};
    }
    const Staged& staged = found->second;
    // Where each asked column sits in the staged rows; -1 when the rows do not fill it.
    std::vector<qsizetype> positions;
    positions.reserve(columns.size());
    for (const QString& column : columns) {
        positions.push_back(columnPosition(staged.columns, column));
    }
    std::vector<QStringList> result;
    result.reserve(staged.rows.size());
    for (const QStringList& row : staged.rows) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const qsizetype position : positions) {
            // Every cell is a text, never null: an empty cell is an empty text.
            cells << (position >= 0 && position < row.size() ? row.at(position)
                                                             : QStringLiteral(""));
        }
        result.push_back(std::move(cells));
    }
    return result;
}

}  // namespace velorina
