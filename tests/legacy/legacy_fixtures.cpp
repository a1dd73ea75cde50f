/*
 * Helpers shared by the legacy import tests. `legacyFixture` locates the Access fixtures,
 * `readAll` and `writeAll` handle whole files, and `queryRows`, `tableColumns` and `tableNames`
 * render query results and schemas as plain strings that compare directly. `ImportedDatabase`
 * imports a fixture when it is constructed and opens the result only when `connection` is first
 * called.
 */
#include "legacy_fixtures.h"

#include "data/data_store.h"

#include <QFile>
#include <QLocale>

#include <stdexcept>

namespace velorina::testing {
namespace {

// Renders one value so its kind shows: NULL bare, integers and doubles as numbers, anything else
// in double quotes. The text "12" and the integer 12 therefore stay apart.
QString typed(const QVariant& value) {
    if (value.isNull()) {
        return QStringLiteral("NULL");
    }
    switch (value.typeId()) {
        case QMetaType::LongLong:
            return QString::number(value.toLongLong());
        case QMetaType::Double:
            // The shortest round-trip form, so 0.1 prints as "0.1" rather than with the float's
            // trailing digits.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return u'"' + value.toString() + u'"';
    }
}

}  // namespace

QString legacyFixture(const QString& fileName) {
    // `VELORINA_FIXTURES_DIR` is a string macro, joined to the literal at compile time.
    return QStringLiteral(VELORINA_FIXTURES_DIR "/legacy-mdb/") + fileName;
}

// An unreadable file gives empty bytes rather than an error. Callers such as the cut test check
// for emptiness.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // `Truncate` matters when one path is rewritten shorter, as each cut copy is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Parameters are bound even when there are none. Every row becomes one string per column through
// `typed`.
Rows queryRows(Connection& connection, const QString& sql, const QVariantList& params) {
    Statement statement = connection.prepare(sql);
    statement.bind(params);
    Rows rows;
    while (statement.step()) {
        QStringList row;
        for (int column = 0; column < statement.columnCount(); ++column) {
            row << typed(statement.value(column));
        }
        rows.push_back(row);
    }
    return rows;
}

// In `table_info` rows, column 1 is the name, 2 the declared type and 5 the primary-key position,
// which is nonzero only for key columns.
QStringList tableColumns(Connection& connection, const QString& table) {
    Statement statement =
        connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    statement.bind({});
    QStringList columns;
    while (statement.step()) {
        QString line = statement.value(1).toString() + u' ' + statement.value(2).toString();
        if (statement.value(5).toInt() != 0) {
            line += QStringLiteral(" key");
        }
        columns << line;
    }
    return columns;
}

// Sorted by name and without SQLite's internal `sqlite_`-prefixed tables, so lists from two
// databases compare directly.
QStringList tableNames(Connection& connection) {
    Statement statement =
        connection.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND name NOT LIKE 'sqlite%' ORDER BY name"));
    statement.bind({});
    QStringList names;
    while (statement.step()) {
        names << statement.value(0).toString();
    }
    return names;
}

// Runs the import in the initializer list. It relies on `folder_` being declared before `result_`,
// so the folder exists when its path is taken.
ImportedDatabase::ImportedDatabase(const QString& source, const ImportProgress& progress)
    : result_(importLegacyDatabase(source, folder_.databasePath(), DataStore::defaultPassword(),
                                   progress)) {}

// Throws instead of opening a database the failed import never wrote. The connection is opened
// once and kept.
Connection& ImportedDatabase::connection() {
    if (!result_.ok) {
        throw std::runtime_error("import failed: " + result_.message.toStdString());
    }
    if (!connection_) {
        connection_ = std::make_unique<SqliteConnection>(folder_.databasePath(),
                                                         DataStore::defaultPassword());
    }
    return *connection_;
}

}  // namespace velorina::testing
