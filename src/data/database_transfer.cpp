#include "data/database_transfer.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/fresh_schema.h"
#include "data/private_files.h"
#include "data/search_indexes.h"
#include "data/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace velorina {
namespace {

// A failure of the copy, already said in the user's words.
struct TransferFailure {
    QString reason;
};

// The engine's failure as the user reads it: its plain condition when it has one, else
// the engine's own description.
QString engineReason(const DbError& error, const QString& place) {
    const QString plain = engineConditionMessage(error, place);
    return plain.isEmpty() ? error.description() : plain;
}

// The spelling a name read from the source is written with. A server gives names back in
// lower case; they take the register's own spelling again, and its columns the register's
// types. Names the register does not know, and everything read from a file, stay as read.
class Spelling {
  public:
    explicit Spelling(bool fromServer) : fromServer_(fromServer) {}

    const TableSpec* registerTable(const QString& table) const {
        if (!fromServer_) {
            return nullptr;
        }
        for (const TableSpec& known : registerTables()) {
            if (known.name.compare(table, Qt::CaseInsensitive) == 0) {
                return &known;
            }
        }
        return nullptr;
    }
    QString table(const QString& name) const {
        const TableSpec* known = registerTable(name);
        return known ? known->name : name;
    }
    // The column as the register declares it: its spelling, and its type (a server keeps
    // the auto-number key, VARCHAR(n) and dates in types of its own).
    StoredColumn column(const QString& table, const StoredColumn& read) const {
        if (const TableSpec* known = registerTable(table)) {
            for (const ColumnSpec& column : known->columns) {
                if (column.name.compare(read.name, Qt::CaseInsensitive) == 0) {
                    return {column.name, column.type};
                }
            }
        }
        return read;
    }

  private:
    bool fromServer_;
};

qint64 countRows(Connection& connection, const QString& table) {
    Statement count =
        connection.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
    return count.step() ? count.value(0).toLongLong() : 0;
}

// Keeps the source in one read transaction for the whole copy, unless the caller has
// already begun one; ends it without writing anything.
class ReadTransaction {
  public:
    explicit ReadTransaction(Connection& connection) : connection_(connection) {
        if (!connection_.inTransaction()) {
            connection_.execute(QStringLiteral("BEGIN"));
            own_ = true;
        }
    }
    ~ReadTransaction() {
        if (own_) {
            try {
                connection_.execute(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
                // Nothing was written through it: there is nothing to undo.
            }
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    Connection& connection_;
    bool own_ = false;
};

void rollBackQuietly(Connection& connection) {
    try {
        if (connection.inTransaction()) {
            connection.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (const DbError&) {
        // A transaction that cannot be rolled back ends with its connection, unkept.
    }
}

// One table of the source, as it is written into the target.
struct TablePlan {
    QString source;             // as the source names it
    QString target;             // as the target gets it
    QStringList sourceColumns;  // as the source names them
    QStringList targetColumns;  // as the target gets them
    QStringList definitions;    // the target's column definitions
    QString key;                // the auto-number key in the source, if the table has one
};

TablePlan planTable(Connection& from, const Connection& to, const QString& table,
                    const Spelling& spelling) {
    TablePlan plan{table, spelling.table(table), {}, {}, {}, {}};
    for (const StoredColumn& read : from.tableColumns(table)) {
        const StoredColumn column = spelling.column(table, read);
        plan.sourceColumns << quoteIdentifier(read.name);
        plan.targetColumns << quoteIdentifier(column.name);
        plan.definitions << to.columnDefinition(column.name, column.type);
        if (column.type.compare(u"COUNTER", Qt::CaseInsensitive) == 0 && plan.key.isEmpty()) {
            plan.key = read.name;
        }
    }
    return plan;
}

// Creates the table in the target and copies its rows, keys included, in the order the
// source keeps them (by key where there is one). Returns how many rows were written.
qint64 copyTable(Connection& from, Connection& to, const TablePlan& plan) {
    const QString step = QStringLiteral("a tabela %1 não pôde ser %2 no destino: %3");
    try {
        to.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(quoteIdentifier(plan.target), plan.definitions.join(u',')));
    } catch (const DbError& error) {
        throw TransferFailure{
            step.arg(plan.target, QStringLiteral("criada"), engineReason(error, to.place()))};
    }
    qint64 copied = 0;
    try {
        QStringList marks;
        for (qsizetype i = 0; i < plan.targetColumns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        Statement insert = to.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteIdentifier(plan.target),
                                               plan.targetColumns.join(u','), marks.join(u',')));
        QString select = QStringLiteral("SELECT %1 FROM %2")
                             .arg(plan.sourceColumns.join(u','), quoteIdentifier(plan.source));
        if (!plan.key.isEmpty()) {
            select += QStringLiteral(" ORDER BY ") + quoteIdentifier(plan.key);
        }
        Statement rows = from.prepare(select);
        const int columns = static_cast<int>(plan.sourceColumns.size());
        QVariantList values;
        values.reserve(columns);
        while (rows.step()) {
            values.clear();
            for (int column = 0; column < columns; ++column) {
                values << rows.value(column);
            }
            insert.bind(values);
            while (insert.step()) {
            }
            insert.reset();
            ++copied;
        }
        if (!plan.key.isEmpty()) {
            to.continueAutoNumbers(plan.target);
        }
    } catch (const DbError& error) {
        throw TransferFailure{
            step.arg(plan.target, QStringLiteral("copiada"), engineReason(error, to.place()))};
    }
    return copied;
}

// The search indexes whose table was copied.
void createSearchIndexes(Connection& to, const QStringList& tables) {
    static const QRegularExpression onTable(QStringLiteral(R"(\bON\s+(\w+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : searchIndexStatements()) {
        const QString table = onTable.match(statement).captured(1);
        if (!tables.contains(table, Qt::CaseInsensitive)) {
            continue;
        }
        try {
            to.executeDefinition(statement);
        } catch (const DbError& error) {
            throw TransferFailure{
                QStringLiteral("os índices de busca da tabela %1 não puderam ser criados: %2")
                    .arg(table, engineReason(error, to.place()))};
        }
    }
}

QString notEmptyReason(const Connection& to, const QStringList& tables) {
    const QString start = to.isServer() ? QStringLiteral("o banco de dados do servidor")
                                        : QStringLiteral("o banco de dados de destino");
    return start + QStringLiteral(" não está vazio: já tem %1 (%2)")
                       .arg(tables.size() == 1 ? QStringLiteral("1 tabela")
                                               : QStringLiteral("%1 tabelas").arg(tables.size()),
                            tables.mid(0, 5).join(QStringLiteral(", ")) +
                                (tables.size() > 5 ? QStringLiteral("…") : QString()));
}

}  // namespace

qint64 TransferOutcome::rows() const {
    qint64 total = 0;
    for (const TableCount& table : tables) {
        total += table.rows;
    }
    return total;
}

TransferOutcome copyEveryTable(Connection& from, Connection& to) {
    TransferOutcome outcome;
    try {
        if (const QStringList existing = to.tableNames(); !existing.isEmpty()) {
            outcome.targetNotEmpty = true;
            outcome.reason = notEmptyReason(to, existing);
            return outcome;
        }
    } catch (const DbError& error) {
        outcome.reason = QStringLiteral("o banco de dados de destino não pôde ser lido: %1")
                             .arg(engineReason(error, to.place()));
        return outcome;
    }
    try {
        const ReadTransaction reading(from);
        const Spelling spelling(from.isServer());
        std::vector<TablePlan> plans;
        for (const QString& table : from.tableNames()) {
            plans.push_back(planTable(from, to, table, spelling));
        }
        to.execute(QStringLiteral("BEGIN"));
        try {
            // What the tables need (the server's text comparison) is made in the same
            // transaction: a copy that fails leaves the database as empty as it was.
            if (const QString refusal = to.prepareForTables(); !refusal.isEmpty()) {
                throw TransferFailure{refusal};
            }
            QStringList copiedTables;
            std::vector<qint64> copied;
            for (const TablePlan& plan : plans) {
                copied.push_back(copyTable(from, to, plan));
                copiedTables << plan.target;
            }
            createSearchIndexes(to, copiedTables);
            // Each table is counted again on both sides: a row lost on the way, or one
            // written twice, keeps nothing.
            for (size_t i = 0; i < plans.size(); ++i) {
                const qint64 source = countRows(from, plans[i].source);
                const qint64 target = countRows(to, plans[i].target);
                if (source != target || source != copied[i]) {
                    throw TransferFailure{
                        QStringLiteral("a tabela %1 tem %2 linhas na origem e %3 no destino")
                            .arg(plans[i].target)
                            .arg(source)
                            .arg(target)};
                }
                outcome.tables.push_back({plans[i].target, target});
            }
            to.execute(QStringLiteral("COMMIT"));
        } catch (...) {
            rollBackQuietly(to);
            throw;
        }
    } catch (const TransferFailure& failure) {
        outcome.tables.clear();
        outcome.reason = failure.reason;
        return outcome;
    } catch (const DbError& error) {
        outcome.tables.clear();
        outcome.reason = engineReason(error, to.place());
        return outcome;
    }
    outcome.done = true;
    return outcome;
}

TransferOutcome writeDatabaseFile(Connection& from, const QString& path, const QString& password) {
    TransferOutcome outcome;
    if (QFileInfo::exists(path)) {
        outcome.reason = QStringLiteral("já existe um arquivo em %1").arg(path);
        return outcome;
    }
    const auto removeFile = [&path] {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
    };
    try {
        SqliteConnection file(path, password, true);
        makePrivate(path);
        outcome = copyEveryTable(from, file);
    } catch (const DbError& error) {
        outcome.done = false;
        outcome.reason = engineReason(error, path);
    }
    if (!outcome.done) {
        removeFile();
    }
    return outcome;
}

}  // namespace velorina
