#pragma once

#include "data/legacy/jet_column.h"

#include <QString>

#include <vector>

namespace velorina {

struct PlannedColumn {
    QString name;
    QString type;          // as the register's schema spells types (COUNTER, VARCHAR(60)...)
    int sourceIndex = -1;  // the Access column that fills it, -1 when none does
};

// Where one Access table goes in the Velorina database.
struct TablePlan {
    QString name;
    bool known = false;  // one of the register's own tables
    std::vector<PlannedColumn> columns;
};

// A table the register knows (matched without regard to case) keeps the register's name,
// columns, types and column order, which screens that write by position rely on; the
// file's columns fill those of the same name, and columns the register does not have are
// kept after them. Any other table is kept as the file defines it. A table has at most
// one auto-numbered key.
TablePlan planTable(const JetTable& table);

// The register's type for an Access column: text and memo become VARCHAR(n) or TEXT, whole
// numbers INT, the auto-number COUNTER, dates DATE, booleans BOOLEAN (1 or 0), Currency and
// Numeric exact NUMERIC(p,s), Single and Double REAL, a GUID VARCHAR(38), bytes BLOB.
QString velorinaType(const JetColumn& column);

}  // namespace velorina
