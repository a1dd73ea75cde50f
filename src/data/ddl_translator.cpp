/*
 * Translates the schema upgrade's data-definition statements into forms the SQLite engine accepts.
 * execute matches each statement against three patterns and hands it to createEmptyTable,
 * alterColumn, addCounterKey or addColumn, passing anything else to the connection unchanged.
 * Changes the engine cannot make in place, such as adding an auto-number key or changing a
 * column's type, read the table's columns with columnsOf and go through rebuildTable. rebuildTable
 * copies the rows into a new table under a savepoint, swaps it in for the old one and recreates
 * the old table's indexes. columnDefinition turns a register type into the engine's definition for
 * every column this file adds or rebuilds.
 */
#include "data/ddl_translator.h"

#include "data/db_error.h"
#include "data/sqlite_connection.h"

#include <QRegularExpression>

#include <vector>

namespace velorina {
namespace {

struct TableColumn {
    QString name;
    QString type;
    bool primaryKey = false;
};

std::vector<TableColumn> columnsOf(SqliteConnection& connection, const QString& table) {
    Statement statement =
        connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    statement.bind({});
    std::vector<TableColumn> columns;
    while (statement.step()) {
        columns.push_back({statement.value(1).toString(), statement.value(2).toString(),
                           statement.value(5).toInt() > 0});
    }
    if (columns.empty()) {
        throw DbError(1, QStringLiteral("no such table: ") + table);
    }
    return columns;
}

// Reduces a declared type to a comparison key by collapsing and removing spaces and upper-casing:
// "varchar (60)" and "VARCHAR(60)" both become "VARCHAR(60)".
QString normalisedType(const QString& type) {
    return type.simplified().remove(u' ').toUpper();
}

// Exact matches only after normalising: "INT(10)" or "COUNTER PRIMARY KEY" is not an integer type
// here, and neither are VARCHAR, TEXT, Date or MEMO.
bool isIntegerType(const QString& type) {
    const QString normal = normalisedType(type);
    return normal == u"INT" || normal == u"INTEGER" || normal == u"LONG" || normal == u"COUNTER" ||
           normal == u"SMALLINT" || normal == u"BIGINT";
}

// Definition used when a table is rebuilt: a column that was a primary key stays an auto-numbered
// integer key whatever its declared type, and every other column goes through columnDefinition, so
// text columns keep their case-insensitive collation.
QString definitionOf(const TableColumn& column) {
    if (column.primaryKey) {
        return quoteIdentifier(column.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return columnDefinition(column.name, column.type);
}

// Builds table anew with the given columns, copying each row's values through the
// expressions in selects (one per new column), all or nothing.
void rebuildTable(SqliteConnection& connection, const QString& table,
                  const std::vector<TableColumn>& columns, const QStringList& selects) {
    // The new table is built beside the old one under this name and then renamed over it; a table
    // already called T__rebuild makes the CREATE fail, and everything is rolled back.
    const QString temporary = table + QStringLiteral("__rebuild");
    QStringList definitions;
    QStringList names;
    for (const TableColumn& column : columns) {
        definitions << definitionOf(column);
        names << quoteIdentifier(column.name);
    }
    // A savepoint rather than BEGIN, so the rebuild nests inside a transaction the caller may
    // already have open, and still acts as its own transaction when none is open.
    connection.execute(QStringLiteral("SAVEPOINT rebuild"));
    try {
        connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(quoteIdentifier(temporary), definitions.join(u',')));
        // Columns are matched by position: selects[i] fills names[i], so callers give exactly one
        // expression per column, in the same order.
        connection.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                               .arg(quoteIdentifier(temporary), names.join(u','),
                                    selects.join(u','), quoteIdentifier(table)));
        // Dropping the table drops its indexes; they are made again on the new one.
        QStringList indexes;
        {
            // Automatic indexes have a NULL sql and are left out, since the table's own
            // constraints make them again; the enclosing block ends this query before the table is
            // dropped.
            Statement indexQuery = connection.prepare(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
            indexQuery.bind({table});
            while (indexQuery.step()) {
                indexes << QString::fromUtf8(indexQuery.columnText(0));
            }
        }
        connection.execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
        connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                               .arg(quoteIdentifier(temporary), quoteIdentifier(table)));
        // Each saved CREATE INDEX names the table by its old name, which the renamed table now
        // carries, so the text runs unchanged.
        for (const QString& index : indexes) {
            connection.execute(index);
        }
        connection.execute(QStringLiteral("RELEASE rebuild"));
    } catch (const DbError&) {
        connection.execute(QStringLiteral("ROLLBACK TO rebuild"));
        connection.execute(QStringLiteral("RELEASE rebuild"));
        throw;
    }
}

// Index of name in columns, ignoring case, or -1 when it is absent.
int findColumn(const std::vector<TableColumn>& columns, const QString& name) {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Examples: ("Nome", "varchar(60)") gives the quoted Nome followed by "varchar(60) COLLATE
// NOCASE"; ("Dia1", "INT") keeps INT with no collation; any type starting with COUNTER, such as
// "COUNTER PRIMARY KEY", becomes INTEGER PRIMARY KEY AUTOINCREMENT, and the rest of the type is
// dropped.
QString columnDefinition(const QString& name, const QString& type) {
    const QString normal = normalisedType(type);
    if (normal.startsWith(u"COUNTER")) {
        return quoteIdentifier(name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    if (isIntegerType(type)) {
        return quoteIdentifier(name) + u' ' + type.trimmed();
    }
    return quoteIdentifier(name) + u' ' + type.trimmed() + QStringLiteral(" COLLATE NOCASE");
}

// The patterns are built once and reused. Table and column names must be single words (\w+) to be
// translated; anything else falls through to the engine as written.
void DdlTranslator::execute(const QString& sql) {
    static const QRegularExpression createEmpty(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addColumnPattern(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+(?:COLUMN\s+)?(\w+)\s+(.+?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression alterColumnPattern(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ALTER\s+COLUMN\s+(\w+)\s+(.+?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    if (const auto match = createEmpty.match(sql); match.hasMatch()) {
        createEmptyTable(match.captured(1));
    } else if (const auto alter = alterColumnPattern.match(sql); alter.hasMatch()) {
        alterColumn(alter.captured(1), alter.captured(2), alter.captured(3));
    } else if (const auto add = addColumnPattern.match(sql); add.hasMatch()) {
        // This engine's ALTER TABLE cannot add a primary key to an existing table, so an added
        // COUNTER column becomes a rebuild.
        const QString type = add.captured(3);
        if (normalisedType(type).startsWith(u"COUNTER")) {
            addCounterKey(add.captured(1), add.captured(2));
        } else {
            addColumn(add.captured(1), add.captured(2), type);
        }
    } else {
        // Everything not matched, including CREATE TABLE with a column list, runs unchanged.
        connection_.execute(sql);
    }
}

// Example: "CREATE TABLE TBX" becomes CREATE TABLE with the single column Codigo INTEGER PRIMARY
// KEY AUTOINCREMENT.
void DdlTranslator::createEmptyTable(const QString& table) {
    connection_.execute(
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(quoteIdentifier(table),
                 columnDefinition(QStringLiteral("Codigo"), QStringLiteral("COUNTER"))));
}

void DdlTranslator::addColumn(const QString& table, const QString& column, const QString& type) {
    connection_.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(quoteIdentifier(table), columnDefinition(column, type)));
}

// Refuses a name the table already has, and a table that already has a key, since a table holds
// only one primary key. The new key goes first and every existing column follows in its order.
void DdlTranslator::addCounterKey(const QString& table, const QString& column) {
    const std::vector<TableColumn> existing = columnsOf(connection_, table);
    if (findColumn(existing, column) >= 0) {
        throw DbError(1, QStringLiteral("duplicate column name: ") + column);
    }
    for (const TableColumn& other : existing) {
        if (other.primaryKey) {
            throw DbError(1, QStringLiteral("table %1 already has a primary key").arg(table));
        }
    }
    std::vector<TableColumn> columns{{column, QStringLiteral("INTEGER"), true}};
    // Inserting NULL into an INTEGER PRIMARY KEY makes the engine assign the next number, so
    // existing rows get 1, 2, 3 and so on, in the order the SELECT yields them.
    QStringList selects{QStringLiteral("NULL")};  // numbered afresh in row order
    for (const TableColumn& other : existing) {
        columns.push_back(other);
        selects << quoteIdentifier(other.name);
    }
    rebuildTable(connection_, table, columns, selects);
}

// Keeps the column's position and the table's spelling of its name, and changes only its declared
// type. Values are converted only when the new type is an integer type; a type equal after
// normalising does nothing and needs no rebuild.
void DdlTranslator::alterColumn(const QString& table, const QString& column, const QString& type) {
    std::vector<TableColumn> columns = columnsOf(connection_, table);
    const int position = findColumn(columns, column);
    if (position < 0) {
        throw DbError(1, QStringLiteral("no such column: ") + column);
    }
    TableColumn& changed = columns[static_cast<size_t>(position)];
    if (normalisedType(changed.type) == normalisedType(type)) {
        return;
    }
    const QString quoted = quoteIdentifier(changed.name);
    QString conversion = quoted;
    if (isIntegerType(type)) {
        // Like the engine this replaces, refuse the change when a value is not a whole
        // number; blanks around it and leading zeros ("05") are not in the way.
        Statement check = connection_.prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE trim(%2) GLOB '*[^0-9]*'")
                .arg(quoteIdentifier(table), quoted));
        // The GLOB matches any trimmed value holding a non-digit, such as "5a", "-3" or "1.5"; a
        // NULL does not match, and neither does an empty value.
        check.bind({});
        if (check.step() && check.value(0).toInt() > 0) {
            throw DbError(3421, QStringLiteral("Tipo de dados incompatível na coluna ") + column);
        }
        // Blanks are trimmed, an empty value becomes NULL rather than 0, and the rest is cast: "
        // 05 " becomes 5.
        conversion = QStringLiteral("CAST(NULLIF(trim(%1), '') AS INTEGER)").arg(quoted);
    }
    // The new type goes into the list rebuildTable defines the table with. changed still refers
    // into columns, so the loop below finds it by address.
    changed.type = type.trimmed();
    QStringList selects;
    for (const TableColumn& each : columns) {
        selects << (&each == &changed ? conversion : quoteIdentifier(each.name));
    }
    rebuildTable(connection_, table, columns, selects);
}

}  // namespace velorina
