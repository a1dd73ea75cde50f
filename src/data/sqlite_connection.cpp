#include "data/sqlite_connection.h"

#include "data/db_error.h"
#include "data/ddl_translator.h"
#include "data/engine_condition.h"
#include "data/page_cache_size.h"
#include "data/page_cipher.h"
#include "data/text_compare.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace velorina {
namespace {

// An error of the engine as the user reads it: a write refused because the file or its
// folder is read-only is said in Portuguese, naming which. The engine's extended result code
// goes with it, for the caller to tell the user what happened (see engine_condition.h).
DbError engineError(int number, int extended, const QString& description, const QString& path) {
    if (number == SQLITE_READONLY || number == SQLITE_CANTOPEN) {
        if (const QString refusal = writeRefusal(path); !refusal.isEmpty()) {
            return DbError(number, refusal, extended);
        }
    }
    return DbError(number, description, extended);
}

// Another station's lock is waited for in short steps, about two seconds in all. The
// engine's own wait sleeps ever longer (up to a tenth of a second) between looks, and so
// keeps missing the short gaps between the writes of a station that writes one row after
// another; a station that looks every two milliseconds gets its turn.
constexpr std::chrono::milliseconds kBusyStep{2};
constexpr int kBusySteps = 1000;

int waitForOtherStation(void*, int stepsDone) {
    if (stepsDone >= kBusySteps) {
        return 0;
    }
    std::this_thread::sleep_for(kBusyStep);
    return 1;
}

}  // namespace

SqliteConnection::SqliteConnection(const QString& path, const QString& key, bool createIfMissing)
    : path_(path) {
    const QByteArray file = path.toUtf8();
    // The program uses a connection from one thread only, so the engine need not lock the
    // connection on every call (reading a register makes one call per value).
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        // A file that cannot be created says why in the user's words; one that exists but
        // cannot be opened is reported by the caller as unreadable.
        const QString description = QString::fromUtf8(sqlite3_errmsg(db_));
        const DbError failure = createIfMissing ? error(description)
                                                : DbError(sqlite3_errcode(db_), description,
                                                          sqlite3_extended_errcode(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        throw failure;
    }
    usePageCipherCache();
    const QByteArray keyBytes = key.toUtf8();
    sqlite3_key(db_, keyBytes.constData(), static_cast<int>(keyBytes.size()));
    // Another station's short lock is waited for rather than reported, on every statement
    // of this connection, BEGIN and COMMIT included.
    sqlite3_busy_handler(db_, &waitForOtherStation, nullptr);
    installTextComparison(db_);
    try {
        // A wrong key or a damaged file shows here, as "file is not a database".
        execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Decrypting a page costs more than reading it: keep the read pages, so that the
        // units of work of one event, and the events after it, read the register from memory.
        execute(QStringLiteral("PRAGMA cache_size = -%1")
                    .arg(pageCacheKib(createIfMissing ? 0 : QFileInfo(path).size())));
        // What is deleted or overwritten is overwritten on its page too, so that no free
        // space keeps a member's former values.
        execute(QStringLiteral("PRAGMA secure_delete = ON"));
        // The engine takes an empty file for an empty database; an existing database file
        // that is empty was cut short (a failed copy) and holds nothing to open.
        // A file shorter than the smallest page (a copy cut short) is not one either, though
        // the engine reads it as empty.
        if (!createIfMissing && QFileInfo(path).size() < 512) {
            throw DbError(SQLITE_NOTADB, QStringLiteral("file is not a database"), SQLITE_NOTADB);
        }
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        forgetPageCipherKeys();
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    if (db_ != nullptr) {
        if (inTransaction()) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db_);
        forgetPageCipherKeys();
    }
}

void SqliteConnection::raise() const {
    throw error(QString::fromUtf8(sqlite3_errmsg(db_)));
}

DbError SqliteConnection::error(const QString& description) const {
    return engineError(sqlite3_errcode(db_), sqlite3_extended_errcode(db_), description, path_);
}

void SqliteConnection::execute(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(db_, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString description = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw this->error(description);
    }
}

// A read unit turns the connection query-only, so that the engine refuses any write in it; a
// write unit turns that off and takes the file's write lock at once.
void SqliteConnection::beginUnit(UnitOfWork unit) {
    execute(unit == UnitOfWork::Write ? QStringLiteral("PRAGMA query_only = 0; BEGIN IMMEDIATE")
                                      : QStringLiteral("PRAGMA query_only = 1; BEGIN"));
}

void SqliteConnection::execute(const QString& sql, const QVariantList& params) {
    Statement statement = prepare(sql);
    statement.bind(params);
    while (statement.step()) {
    }
}

namespace {

// A prepared statement of the file's engine.
class SqlitePrepared final : public PreparedStatement {
  public:
    SqlitePrepared(const SqliteConnection& connection, sqlite3_stmt* statement)
        : connection_(connection), statement_(statement) {}
    ~SqlitePrepared() override { sqlite3_finalize(statement_); }
    SqlitePrepared(const SqlitePrepared&) = delete;
    SqlitePrepared& operator=(const SqlitePrepared&) = delete;

    void bind(const QVariantList& params) override;
    bool step() override;
    void reset() override {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    int columnCount() const override { return sqlite3_column_count(statement_); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(statement_, column));
    }
    int columnKind(int column) const override { return sqlite3_column_type(statement_, column); }
    qint64 columnInt64(int column) const override {
        return sqlite3_column_int64(statement_, column);
    }
    double columnDouble(int column) const override {
        return sqlite3_column_double(statement_, column);
    }
    QByteArrayView columnText(int column) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
    }
    void readValues(int first, int end, ValueSink& sink) const override;

  private:
    const SqliteConnection& connection_;
    sqlite3_stmt* statement_;
};

void SqlitePrepared::bind(const QVariantList& params) {
    if (params.size() != sqlite3_bind_parameter_count(statement_)) {
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Número de parâmetros diferente do esperado pela instrução"));
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        const int index = i + 1;
        int result = SQLITE_OK;
        if (value.isNull()) {
            result = sqlite3_bind_null(statement_, index);
        } else {
            switch (value.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::Bool:
                    result = sqlite3_bind_int64(statement_, index, value.toLongLong());
                    break;
                case QMetaType::Double:
                    result = sqlite3_bind_double(statement_, index, value.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = value.toByteArray();
                    result = sqlite3_bind_blob(statement_, index, bytes.constData(),
                                               static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray text = value.toString().toUtf8();
                    result = sqlite3_bind_text(statement_, index, text.constData(),
                                               static_cast<int>(text.size()), SQLITE_TRANSIENT);
                }
            }
        }
        if (result != SQLITE_OK) {
            connection_.raise();
        }
    }
}

bool SqlitePrepared::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    connection_.raise();
}

void SqlitePrepared::readValues(int first, int end, ValueSink& sink) const {
    for (int i = first; i < end; ++i) {
        // One call into the statement per value: the value object is read at once, before
        // the next step.
        sqlite3_value* value = sqlite3_column_value(statement_, i);
        const int type = sqlite3_value_type(value);
        switch (type) {
            case SQLITE_INTEGER: {
                const qint64 integer = sqlite3_value_int64(value);
                sink.take(type, &integer, sizeof integer);
                break;
            }
            case SQLITE_FLOAT: {
                const double real = sqlite3_value_double(value);
                sink.take(type, &real, sizeof real);
                break;
            }
            case SQLITE_NULL:
                sink.take(type, nullptr, 0);
                break;
            default: {
                const unsigned char* text = sqlite3_value_text(value);
                sink.take(type, text, static_cast<size_t>(sqlite3_value_bytes(value)));
            }
        }
    }
}

}  // namespace

Statement SqliteConnection::prepare(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        raise();
    }
    return Statement(std::make_unique<SqlitePrepared>(*this, statement));
}

void SqliteConnection::executeDefinition(const QString& sql) {
    DdlTranslator(*this).execute(sql);
}

QString SqliteConnection::columnDefinition(const QString& name, const QString& type) const {
    return velorina::columnDefinition(name, type);
}

QStringList SqliteConnection::tableNames() {
    Statement statement = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (statement.step()) {
        names << statement.value(0).toString();
    }
    return names;
}

std::vector<StoredColumn> SqliteConnection::tableColumns(const QString& table) {
    Statement statement =
        prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    std::vector<StoredColumn> columns;
    while (statement.step()) {
        QString type = statement.value(2).toString();
        // The auto-number key is declared as the engine's own integer key.
        if (statement.value(5).toInt() > 0 && type.compare(u"INTEGER", Qt::CaseInsensitive) == 0) {
            type = QStringLiteral("COUNTER");
        }
        columns.push_back({statement.value(1).toString(), type});
    }
    return columns;
}

qint64 SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteConnection::changedRows() const {
    return sqlite3_changes(db_);
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace velorina
