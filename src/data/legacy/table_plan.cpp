/*
 * Decides where each Access table and column lands in the Velorina database. planTable first lays
 * out a register table's columns in the register's order, each linked case-insensitively to the
 * file column of the same name, then appends every file column left unplaced with the type
 * velorinaType gives it. A register table keeps the register's key, so every auto-number of the
 * file becomes INT there; any other table keeps its first auto-number as COUNTER and turns later
 * ones into INT.
 */
#include "data/legacy/table_plan.h"

#include "data/fresh_schema.h"

namespace velorina {
namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The search goes through registerTables in order and returns a pointer into that list, or nullptr
// for a table the register does not know.
const TableSpec* registerTable(const QString& name) {
    for (const TableSpec& table : registerTables()) {
        if (sameName(table.name, name)) {
            return &table;
        }
    }
    return nullptr;
}

// The first column of a matching name wins; -1 means the file lacks the column.
int sourceColumn(const JetTable& table, const QString& name) {
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (sameName(table.columns[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool isCounter(const QString& type) {
    return type.compare(u"COUNTER", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString velorinaType(const JetColumn& column) {
    switch (column.type) {
        case JetType::Text:
            // A length of 50 gives VARCHAR(50); a length of 0 falls back to TEXT.
            return column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length)
                                     : QStringLiteral("TEXT");
        case JetType::Memo:
            return QStringLiteral("TEXT");
        case JetType::Byte:
        case JetType::Integer:
            return QStringLiteral("INT");
        case JetType::LongInteger:
            // Only an auto-numbered long integer becomes COUNTER; any other long integer is INT.
            return column.autoNumber ? QStringLiteral("COUNTER") : QStringLiteral("INT");
        case JetType::Boolean:
            return QStringLiteral("BOOLEAN");
        case JetType::Currency:
            return QStringLiteral("NUMERIC(19,4)");
        case JetType::Numeric:
            return QStringLiteral("NUMERIC(%1,%2)").arg(column.precision).arg(column.scale);
        case JetType::Single:
        case JetType::Double:
            return QStringLiteral("REAL");
        case JetType::DateTime:
            return QStringLiteral("DATE");
        case JetType::ReplicationId:
            return QStringLiteral("VARCHAR(38)");
        case JetType::Binary:
        case JetType::OleObject:
        case JetType::Other:
            break;
    }
    // Binary, OLE and unrecognised types fall out of the switch to BLOB.
    return QStringLiteral("BLOB");
}

TablePlan planTable(const JetTable& table) {
    TablePlan plan;
    plan.name = table.name;
    std::vector<bool> placed(table.columns.size(), false);
    bool hasCounter = false;
    if (const TableSpec* known = registerTable(table.name)) {
        plan.name = known->name;
        plan.known = true;
        // The register decides the key: another auto-number of the file is kept as a plain
        // number (and can then be added to a table that already exists).
        hasCounter = true;
        for (const ColumnSpec& column : known->columns) {
            const int source = sourceColumn(table, column.name);
            if (source >= 0) {
                placed[static_cast<size_t>(source)] = true;
            }
            // A register column the file lacks is still planned, with source -1, so the register's
            // column order holds.
            plan.columns.push_back({column.name, column.type, source});
        }
    }
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (placed[i]) {
            continue;
        }
        QString type = velorinaType(table.columns[i]);
        // In an unknown table with two auto-numbers, the first stays COUNTER and the second
        // becomes INT.
        if (isCounter(type)) {
            if (hasCounter) {
                type = QStringLiteral("INT");  // the table already has its key
            }
            hasCounter = true;
        }
        plan.columns.push_back({table.columns[i].name, type, static_cast<int>(i)});
    }
    return plan;
}

}  // namespace velorina
