#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace velorina {

// The rows this station last staged for each report (TBRelNiver, TBRelMembros...), kept
// by the station in the order they were staged and handed to the report engine from here.
// Printing writes nothing to the database: two stations printing at once never wait for
// each other, and each sees only its own rows. The staging tables stay in the schema for
// older files and other tools; nothing reads or writes them while printing.
class ReportStage {
  public:
    // Replaces the rows of table (named without regard to case); columns names the column
    // each cell of a row fills, in order.
    void replace(const QString& table, const QStringList& columns, std::vector<QStringList> rows);
    // The rows of table in the order they were staged, the named columns of each: an empty
    // text for a column the rows do not fill or a cell a row lacks. None when nothing was
    // staged.
    std::vector<QStringList> rows(const QString& table, const QStringList& columns) const;
    // Forgets every staged row (a member's erasure takes the names out of the printouts).
    void clear() { tables_.clear(); }

  private:
    struct Staged {
        QStringList columns;
        std::vector<QStringList> rows;
    };
    std::map<QString, Staged> tables_;  // by the table's name in lower case
};

}  // namespace velorina
