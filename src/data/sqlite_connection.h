#pragma once

#include "data/connection.h"

#include <QString>

struct sqlite3;

namespace velorina {

class DbError;

// One physical, keyed connection to an encrypted database file.
class SqliteConnection : public Connection {
  public:
    // Opens path with the key and checks the key by reading the schema.
    // Throws DbError when the file cannot be opened, the key is wrong or the file is damaged.
    // With createIfMissing false, a missing file is an error rather than a new database.
    SqliteConnection(const QString& path, const QString& key, bool createIfMissing = false);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void beginUnit(UnitOfWork unit) override;
    void execute(const QString& sql) override;
    void execute(const QString& sql, const QVariantList& params) override;
    Statement prepare(const QString& sql) override;
    void executeDefinition(const QString& sql) override;
    QString columnDefinition(const QString& name, const QString& type) const override;
    QStringList tableNames() override;
    std::vector<StoredColumn> tableColumns(const QString& table) override;
    qint64 lastInsertRowId() const override;
    int changedRows() const override;
    bool inTransaction() const override;
    QString place() const override { return path_; }

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

    [[noreturn]] void raise() const;  // throws the connection's last error as DbError

  private:
    // The connection's last error with description; a write refused because the file or
    // its folder is read-only gets a description that says so in Portuguese.
    DbError error(const QString& description) const;

    sqlite3* db_ = nullptr;
    QString path_;
};

}  // namespace velorina
