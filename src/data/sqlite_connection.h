#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace velorina {

class DbError;
class SqliteStatement;

// One physical, keyed connection to an encrypted database file.
class SqliteConnection {
  public:
    // Opens path with the key and checks the key by reading the schema.
    // Throws DbError when the file cannot be opened, the key is wrong or the file is damaged.
    // With createIfMissing false, a missing file is an error rather than a new database.
    SqliteConnection(const QString& path, const QString& key, bool createIfMissing = false);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void execute(const QString& sql);
    void execute(const QString& sql, const QVariantList& params);
    SqliteStatement prepare(const QString& sql);
    qint64 lastInsertRowId() const;
    bool inTransaction() const;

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

// A prepared statement with QVariant binding and reading.
class SqliteStatement {
  public:
    SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement);
    SqliteStatement(SqliteStatement&& other) noexcept;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    void bind(const QVariantList& params);
    bool step();   // true while a row is available
    void reset();  // ready to be bound and stepped again
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    // The raw forms, for readers that keep many values (see RecordSet).
    int columnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT...
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QByteArrayView columnText(int column) const;  // UTF-8, valid until the next step
    sqlite3_stmt* handle() const { return statement_; }

  private:
    SqliteConnection* connection_;
    sqlite3_stmt* statement_;
};

// One value of the given SQL text form, e.g. quoted identifier "name".
QString quoteIdentifier(const QString& name);

}  // namespace velorina
