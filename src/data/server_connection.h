#pragma once

#include "data/connection.h"
#include "data/database_settings.h"

#include <QHash>

#include <vector>

struct pg_conn;
struct pg_result;

namespace velorina {

class DbError;

// The statement that keeps a column's type as the register's schema declares it (COUNTER,
// VARCHAR(60), DATE...) with the column on the server, where its own type is wider.
QString declaredTypeNote(const QString& table, const QString& column, const QString& type);

// One connection to the PostgreSQL server several stations share (see ServerSettings).
// It speaks the program's SQL (translated by translateForServer), keeps each statement
// prepared on the server for the rest of the connection, and reports the server's errors
// as the file's engine reports the same conditions (busy, disk full, lost connection...).
class ServerConnection : public Connection {
  public:
    // Connects, or throws DbError whose description tells the user, in Portuguese and
    // naming the server, what failed (the server, the login, the database) and what to check.
    explicit ServerConnection(const ServerSettings& settings);
    ~ServerConnection() override;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    void beginUnit(UnitOfWork unit) override;
    void execute(const QString& sql) override;
    void execute(const QString& sql, const QVariantList& params) override;
    Statement prepare(const QString& sql) override;
    void executeDefinition(const QString& sql) override;
    QString columnDefinition(const QString& name, const QString& type) const override;
    QStringList tableNames() override;
    std::vector<StoredColumn> tableColumns(const QString& table) override;
    void continueAutoNumbers(const QString& table) override;
    void noteDeclaredTypes(const QString& table, const std::vector<StoredColumn>& columns) override;
    QString prepareForTables() override;
    bool namesRows(const QString& table) override;
    qint64 lastInsertRowId() const override { return lastRowId_; }
    int changedRows() const override { return changedRows_; }
    bool inTransaction() const override;
    bool isServer() const override { return true; }
    QString place() const override { return label_; }

    // Whether the database holds none of the program's tables (a new, empty database).
    bool holdsNoTables();
    // Vacuums each of tables (named as the program names them) outside any transaction,
    // index entries included, so that no dead version of a changed or deleted row is left
    // in them. Returns the tables this login may not vacuum (only their owner may), which
    // are left as they were. Throws DbError.
    QStringList vacuumTables(const QStringList& tables);
    // Creates the program's text comparison on the server (once per database); see
    // prepareForTables, which also checks that this login may create it.
    void createTextComparison();

    // Used by the statements this connection prepares.
    struct Prepared {
        QByteArray name;
        int parameterCount = 0;
        std::vector<unsigned int> parameterTypes;
        bool returnsRowId = false;  // an INSERT that returns the key it gave the row
        QString keyedTable;         // an INSERT that gives the auto-number key: its table
    };
    const Prepared& prepared(const QString& sql);
    // Runs a prepared statement with params; the caller owns the result.
    pg_result* run(const Prepared& statement, const QVariantList& params);
    [[noreturn]] void raise(pg_result* result);

  private:
    pg_result* runText(const QString& sql);
    void forgetPrepared();
    QString keyedInsertTable(const QString& sql);
    QString inInsertionOrder(const QString& sql);
    QString statementTable(const QString& sql);
    QString statementKey(const QString& sql);
    QString counterColumn(const QString& table);
    QString declaredType(const QString& table, const QString& column);
    void alterColumnType(const QString& table, const QString& column, const QString& type);

    pg_conn* connection_ = nullptr;
    QString label_;
    QHash<QString, Prepared> prepared_;
    QHash<QString, QString> counterColumns_;  // table -> its auto-number key ("" for none)
    int nextName_ = 0;
    qint64 lastRowId_ = 0;
    int changedRows_ = 0;
};

}  // namespace velorina
