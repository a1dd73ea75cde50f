#pragma once

#include "data/connection.h"

#include <QString>

#include <memory>

namespace velorina::testing {

// A connection that passes everything on to another one; doubles override what they change.
class ForwardingConnection : public Connection {
  public:
    explicit ForwardingConnection(std::unique_ptr<Connection> inner) : inner_(std::move(inner)) {}

    void beginUnit(UnitOfWork unit) override { inner_->beginUnit(unit); }
    void execute(const QString& sql) override { inner_->execute(sql); }
    void execute(const QString& sql, const QVariantList& params) override {
        inner_->execute(sql, params);
    }
    Statement prepare(const QString& sql) override { return inner_->prepare(sql); }
    void executeDefinition(const QString& sql) override { inner_->executeDefinition(sql); }
    QString columnDefinition(const QString& name, const QString& type) const override {
        return inner_->columnDefinition(name, type);
    }
    QStringList tableNames() override { return inner_->tableNames(); }
    std::vector<StoredColumn> tableColumns(const QString& table) override {
        return inner_->tableColumns(table);
    }
    void continueAutoNumbers(const QString& table) override { inner_->continueAutoNumbers(table); }
    QString prepareForTables() override { return inner_->prepareForTables(); }
    qint64 lastInsertRowId() const override { return inner_->lastInsertRowId(); }
    bool namesRows(const QString& table) override { return inner_->namesRows(table); }
    int changedRows() const override { return inner_->changedRows(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    bool isServer() const override { return inner_->isServer(); }
    QString place() const override { return inner_->place(); }

  protected:
    Connection& inner() { return *inner_; }

  private:
    std::unique_ptr<Connection> inner_;
};

// A database file that answers as the server does: it says it is the server and gives the
// names of its tables and columns back in lower case.
class ServerLikeFile : public ForwardingConnection {
  public:
    explicit ServerLikeFile(const QString& path);

    QStringList tableNames() override;
    std::vector<StoredColumn> tableColumns(const QString& table) override;
    bool isServer() const override { return true; }
    QString place() const override { return QStringLiteral("servidor-de-teste"); }
};

// A new, empty database file keyed with the program's default password.
std::unique_ptr<Connection> emptyDatabaseFile(const QString& path);

}  // namespace velorina::testing
