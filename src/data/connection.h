#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace velorina {

// The kinds of value a column gives, numbered as the file's engine numbers them.
enum ValueKind {
    kIntegerValue = 1,
    kRealValue = 2,
    kTextValue = 3,
    kBlobValue = 4,
    kNullValue = 5
};

// Receives the values of one row, one call per value (see Statement::readValues).
class ValueSink {
  public:
    virtual void take(int kind, const void* bytes, size_t length) = 0;

  protected:
    ~ValueSink() = default;
};

// What an engine gives for one prepared statement.
class PreparedStatement {
  public:
    virtual ~PreparedStatement() = default;
    virtual void bind(const QVariantList& params) = 0;
    virtual bool step() = 0;   // true while a row is available
    virtual void reset() = 0;  // ready to be bound and stepped again
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual int columnKind(int column) const = 0;  // a ValueKind
    virtual qint64 columnInt64(int column) const = 0;
    virtual double columnDouble(int column) const = 0;
    virtual QByteArrayView columnText(int column) const = 0;  // UTF-8, valid until the next step
    // Hands the values of columns [first, end) of the current row to sink: integers as
    // qint64, reals as double, texts as their UTF-8 bytes, NULL as no bytes.
    virtual void readValues(int first, int end, ValueSink& sink) const;
};

// A prepared statement with QVariant binding and reading, whatever the engine.
class Statement {
  public:
    explicit Statement(std::unique_ptr<PreparedStatement> prepared)
        : prepared_(std::move(prepared)) {}

    // Binds params in order. A text holding the NUL character is refused (DbError
    // kTextNotStorable) before it reaches the engine: the server would keep it cut at the
    // NUL and the file whole, and no engine may keep something other than what was shown.
    void bind(const QVariantList& params);
    bool step() { return prepared_->step(); }
    void reset() { prepared_->reset(); }
    int columnCount() const { return prepared_->columnCount(); }
    QString columnName(int column) const { return prepared_->columnName(column); }
    QVariant value(int column) const;
    int columnType(int column) const { return prepared_->columnKind(column); }
    qint64 columnInt64(int column) const { return prepared_->columnInt64(column); }
    double columnDouble(int column) const { return prepared_->columnDouble(column); }
    QByteArrayView columnText(int column) const { return prepared_->columnText(column); }
    void readValues(int first, int end, ValueSink& sink) const {
        prepared_->readValues(first, end, sink);
    }

  private:
    std::unique_ptr<PreparedStatement> prepared_;
};

// How a unit of work begins. A unit that writes begins as the database's one writer: another
// station's writer is waited for at the start (about two seconds, in even steps), before anything
// is read, so that what the unit reads (a counter, a member's standing) cannot change under
// it before its writes are kept. A unit that reads is refused by the engine itself any
// write, so that no write can slip past the writer's turn.
enum class UnitOfWork { Read, Write };

// One column of a stored table as the register's schema names its type: COUNTER for the
// auto-number key, else TEXT, VARCHAR(n), INT, DOUBLE, DATE... as it was declared.
struct StoredColumn {
    QString name;
    QString type;
};

// One physical connection to the church's database: the encrypted file, or the server
// several stations share. Everything above the data layer speaks SQL through this.
class Connection {
  public:
    virtual ~Connection() = default;

    // Begins a unit of work of the given kind (see UnitOfWork).
    virtual void beginUnit(UnitOfWork unit) = 0;
    // Runs sql, which may hold several statements and no parameters.
    virtual void execute(const QString& sql) = 0;
    virtual void execute(const QString& sql, const QVariantList& params) = 0;
    virtual Statement prepare(const QString& sql) = 0;
    // Runs a data-definition statement of the schema upgrade, translated for this engine
    // (see DdlTranslator).
    virtual void executeDefinition(const QString& sql) = 0;
    // The column definition this engine gives a column of the register's schema (see
    // StoredColumn), for CREATE TABLE.
    virtual QString columnDefinition(const QString& name, const QString& type) const = 0;
    // The stored tables, in the order of their names, and the columns of one, in order.
    virtual QStringList tableNames() = 0;
    virtual std::vector<StoredColumn> tableColumns(const QString& table) = 0;
    // After rows were copied into table with their keys: the next auto-number continues
    // after the highest key (the file's engine does so by itself).
    virtual void continueAutoNumbers(const QString& table) { Q_UNUSED(table); }
    // After CREATE TABLE with columnDefinition: keeps each column's declared type where the
    // engine's own type does not tell it (the file's engine keeps it by itself).
    virtual void noteDeclaredTypes(const QString& table, const std::vector<StoredColumn>& columns) {
        Q_UNUSED(table);
        Q_UNUSED(columns);
    }
    // Makes what the program's tables need in a database that holds none yet, inside the
    // unit of work the caller has begun: on a server, the comparison its text columns use.
    // When this login may not make tables there, makes nothing and returns why, naming what
    // the technician must grant ("o usuário ... não pode criar tabelas ..."); empty once the
    // database is ready. The file's engine needs nothing.
    virtual QString prepareForTables() { return {}; }
    // Whether the rows of table can be named one by one (read as "_rowid_"): on the file
    // every row can (its auto-number key, or the engine's own row number); on the server only
    // the rows of a table with an auto-number key, which is what names them there.
    virtual bool namesRows(const QString& table) {
        Q_UNUSED(table);
        return true;
    }
    // The identity (read as "_rowid_") of the row the last INSERT added: its auto-number key.
    virtual qint64 lastInsertRowId() const = 0;
    // How many rows the last INSERT, UPDATE or DELETE changed.
    virtual int changedRows() const = 0;
    virtual bool inTransaction() const = 0;
    // True on the server several stations share.
    virtual bool isServer() const { return false; }
    // Where the data lives, as the user reads it: the file's path or the server's name.
    virtual QString place() const = 0;
};

// One identifier quoted for SQL: "name".
QString quoteIdentifier(const QString& name);

}  // namespace velorina
