#include "data/server_connection.h"

#include "data/db_error.h"
#include "data/fresh_schema.h"
#include "data/server_sql.h"

#include <QRegularExpression>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace velorina {
namespace {

// Type numbers of the server's catalogue for the values read back.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;
constexpr Oid kBool = 16;

bool isWholeNumberType(Oid type) {
    return type == kInt8 || type == kInt2 || type == kInt4 || type == kOid;
}

bool isNumberType(Oid type) {
    return isWholeNumberType(type) || type == kFloat4 || type == kFloat8 || type == kNumeric;
}

// Write units are taken one at a time across the stations, as on the file: a unit that
// writes begins by taking this lock, held until it commits or rolls back, so that what it
// reads (a counter, a member's standing) cannot change before its writes are kept.
constexpr const char* kWriterLock = "SELECT pg_advisory_xact_lock(5806191300)";

// The file engine's result code for a server's error state (SQLSTATE), so that the user
// is told the same for the same condition whichever engine holds the data.
int resultCodeOf(const QByteArray& state) {
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03") {
        return DbError::kEngineServerLost;
    }
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014") {
        return SQLITE_BUSY;
    }
    if (state == "53100") {
        return SQLITE_FULL;
    }
    if (state == "25006" || state == "42501") {
        return SQLITE_READONLY;
    }
    if (state == "XX001" || state == "XX002") {
        return SQLITE_CORRUPT;
    }
    if (state.startsWith("23")) {
        return SQLITE_CONSTRAINT;
    }
    if (state.startsWith("58")) {
        return SQLITE_IOERR;
    }
    return SQLITE_ERROR;
}

QString connectionProblem(const ServerSettings& settings, const QString& reason) {
    const QString server = settings.label();
    if (reason.contains(u"password authentication failed") ||
        reason.contains(u"no password supplied") || reason.contains(u"no pg_hba.conf entry") ||
        (reason.contains(u"role") && reason.contains(u"does not exist"))) {
        return QStringLiteral(
                   "O servidor %1 recusou o usuário \"%2\". Verifique usuario e "
                   "senha na seção [banco] de velorina.ini e se o servidor "
                   "permite o acesso deste computador.")
            .arg(server, settings.user);
    }
    if (reason.contains(u"database") && reason.contains(u"does not exist")) {
        return QStringLiteral(
                   "O banco de dados \"%1\" não existe no servidor %2. Verifique o "
                   "nome na seção [banco] de velorina.ini ou peça ao técnico que "
                   "o crie.")
            .arg(settings.name, server);
    }
    if (reason.contains(u"SSL", Qt::CaseInsensitive)) {
        return QStringLiteral(
                   "Não foi possível uma conexão segura (SSL) com o servidor %1. "
                   "Verifique se o servidor aceita SSL; ssl=nao só é aceitável "
                   "com o servidor no mesmo computador.")
            .arg(server);
    }
    return QStringLiteral(
               "Não foi possível conectar ao servidor %1. Verifique se o servidor "
               "está ligado, se o endereço e a porta na seção [banco] de "
               "velorina.ini estão certos e se a rede está funcionando.")
        .arg(server);
}

// A column name the server gives (in lower case) as the register's schema spells it, so
// that the screens, the exports and the copies read the same names on both engines.
QString registerSpelling(const QString& name) {
    static const QHash<QString, QString> spelling = [] {
        QHash<QString, QString> names;
        for (const TableSpec& table : registerTables()) {
            for (const ColumnSpec& column : table.columns) {
                names.insert(column.name.toLower(), column.name);
            }
        }
        return names;
    }();
    return spelling.value(name, name);
}

// A statement of this connection: its parameters are bound, and the server runs it when
// its first row or its columns are asked for; the rows are then read from the result.
class ServerPrepared final : public PreparedStatement {
  public:
    ServerPrepared(ServerConnection& connection, ServerConnection::Prepared statement)
        : connection_(connection), statement_(std::move(statement)) {}
    ~ServerPrepared() override { PQclear(result_); }
    ServerPrepared(const ServerPrepared&) = delete;
    ServerPrepared& operator=(const ServerPrepared&) = delete;

    void bind(const QVariantList& params) override {
        if (params.size() != statement_.parameterCount) {
            throw DbError(SQLITE_RANGE, QStringLiteral("Número de parâmetros diferente do "
                                                       "esperado pela instrução"));
        }
        PQclear(result_);
        result_ = nullptr;
        params_ = params;
    }
    bool step() override {
        ran();
        ++row_;
        return row_ < PQntuples(result_);
    }
    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        params_.clear();
    }
    int columnCount() const override { return PQnfields(ran()); }
    QString columnName(int column) const override {
        return registerSpelling(QString::fromUtf8(PQfname(ran(), column)));
    }
    int columnKind(int column) const override {
        if (PQgetisnull(result_, row_, column)) {
            return kNullValue;
        }
        const Oid type = PQftype(result_, column);
        if (isWholeNumberType(type) || type == kBool) {
            return kIntegerValue;
        }
        return isNumberType(type) ? kRealValue : kTextValue;
    }
    qint64 columnInt64(int column) const override {
        const char* value = PQgetvalue(result_, row_, column);
        // A condition read as a value is 1 or 0, as the file's engine gives it.
        if (PQftype(result_, column) == kBool) {
            return *value == 't' ? 1 : 0;
        }
        return QByteArray(value).toLongLong();
    }
    double columnDouble(int column) const override {
        return QByteArray(PQgetvalue(result_, row_, column)).toDouble();
    }
    QByteArrayView columnText(int column) const override {
        return QByteArrayView(PQgetvalue(result_, row_, column),
                              PQgetlength(result_, row_, column));
    }

  private:
    pg_result* ran() const {
        if (result_ == nullptr) {
            result_ = connection_.run(statement_, params_);
            row_ = -1;
        }
        return result_;
    }

    ServerConnection& connection_;
    ServerConnection::Prepared statement_;
    QVariantList params_;
    mutable pg_result* result_ = nullptr;
    mutable int row_ = -1;
};

}  // namespace

ServerConnection::ServerConnection(const ServerSettings& settings) : label_(settings.label()) {
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray name = settings.name.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // Each setting is its own keyword: nothing typed in velorina.ini can add another.
    std::vector<const char*> keywords = {"host",
                                         "port",
                                         "dbname",
                                         "user",
                                         "sslmode",
                                         "connect_timeout",
                                         "application_name",
                                         "client_encoding"};
    std::vector<const char*> values = {host.constData(),
                                       port.constData(),
                                       name.constData(),
                                       user.constData(),
                                       settings.ssl ? "require" : "disable",
                                       "5",
                                       "Velorina",
                                       "UTF8"};
    if (!settings.password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    connection_ = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (PQstatus(connection_) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(connection_));
        PQfinish(connection_);
        connection_ = nullptr;
        throw DbError(SQLITE_CANTOPEN, connectionProblem(settings, reason),
                      DbError::kEngineServerRefused);
    }
    // Another station's write unit is waited for about two seconds, as on the file.
    execute(QStringLiteral("SET lock_timeout = '2s'; SET client_min_messages = warning"));
}

ServerConnection::~ServerConnection() {
    PQfinish(connection_);
}

void ServerConnection::raise(pg_result* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QByteArray code = state != nullptr ? QByteArray(state) : QByteArray();
    QString description = QString::fromUtf8(result != nullptr ? PQresultErrorMessage(result)
                                                              : PQerrorMessage(connection_));
    PQclear(result);
    if (PQstatus(connection_) != CONNECTION_OK) {
        code = "08006";
    }
    const int engineCode = resultCodeOf(code);
    const int number = engineCode == DbError::kEngineServerLost ? SQLITE_IOERR : engineCode;
    if (engineCode == DbError::kEngineServerLost) {
        // The server closed the unit with the connection: nothing of it was kept.
        forgetPrepared();
    }
    throw DbError(number, description.trimmed(), engineCode);
}

pg_result* ServerConnection::runText(const QString& sql) {
    pg_result* result = PQexec(connection_, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        raise(result);
    }
    return result;
}

// A read unit is a read-only transaction, in which the server refuses any write; a write
// unit takes the writer's lock first.
void ServerConnection::beginUnit(UnitOfWork unit) {
    if (unit == UnitOfWork::Write) {
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        PQclear(runText(QStringLiteral("BEGIN READ ONLY")));
    }
}

void ServerConnection::execute(const QString& sql) {
    const QString trimmed = sql.trimmed();
    if (trimmed.compare(u"BEGIN IMMEDIATE", Qt::CaseInsensitive) == 0) {
        PQclear(runText(QStringLiteral("BEGIN")));
        PQclear(runText(QLatin1String(kWriterLock)));
        return;
    }
    const ServerStatement statement = translateForServer(sql, statementKey(sql));
    if (statement.text.isEmpty()) {
        return;
    }
    if (statement.returnsRowId || statement.namesRowWithoutKey) {
        execute(sql, {});
        return;
    }
    pg_result* result = runText(statement.text);
    const char* changed = PQcmdTuples(result);
    changedRows_ = changed != nullptr && *changed != 0 ? std::atoi(changed) : 0;
    PQclear(result);
}

void ServerConnection::execute(const QString& sql, const QVariantList& params) {
    Statement statement = prepare(sql);
    statement.bind(params);
    while (statement.step()) {
    }
}

const ServerConnection::Prepared& ServerConnection::prepared(const QString& sql) {
    if (const auto found = prepared_.constFind(sql); found != prepared_.cend()) {
        return found.value();
    }
    const ServerStatement translated = translateForServer(sql, statementKey(sql));
    if (translated.namesRowWithoutKey) {
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("O conjunto de registros não permite atualização."));
    }
    Prepared statement;
    statement.name = "v" + QByteArray::number(++nextName_);
    statement.parameterCount = translated.parameterCount;
    statement.returnsRowId = translated.returnsRowId;
    statement.keyedTable = keyedInsertTable(translated.text);
    QString text = inInsertionOrder(translated.text);
    if (text.isEmpty()) {
        text = QStringLiteral("SELECT 1 WHERE false");  // a PRAGMA: nothing to do here
    }
    pg_result* result =
        PQprepare(connection_, statement.name.constData(), text.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        raise(result);
    }
    PQclear(result);
    // The types the server gave the parameters decide how an empty text is sent: as no
    // value where a number is expected, as the file's engine keeps it.
    pg_result* description = PQdescribePrepared(connection_, statement.name.constData());
    if (PQresultStatus(description) != PGRES_COMMAND_OK) {
        raise(description);
    }
    for (int i = 0; i < PQnparams(description); ++i) {
        statement.parameterTypes.push_back(PQparamtype(description, i));
    }
    PQclear(description);
    return prepared_.insert(sql, statement).value();
}

pg_result* ServerConnection::run(const Prepared& statement, const QVariantList& params) {
    std::vector<QByteArray> texts(static_cast<size_t>(params.size()));
    std::vector<const char*> values(static_cast<size_t>(params.size()), nullptr);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        if (value.isNull()) {
            continue;
        }
        QByteArray text;
        switch (value.typeId()) {
            case QMetaType::Bool:
                text = value.toBool() ? "1" : "0";
                break;
            case QMetaType::Double:
                text = QByteArray::number(value.toDouble(), 'g', 17);
                break;
            default:
                text = value.toString().toUtf8();
        }
        const Oid type = statement.parameterTypes[static_cast<size_t>(i)];
        if (isNumberType(type)) {
            text = text.trimmed();
            if (text.isEmpty()) {
                continue;
            }
        }
        texts[static_cast<size_t>(i)] = text;
        values[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)].constData();
    }
    pg_result* result =
        PQexecPrepared(connection_, statement.name.constData(), static_cast<int>(params.size()),
                       values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        raise(result);
    }
    const char* changed = PQcmdTuples(result);
    changedRows_ = changed != nullptr && *changed != 0 ? std::atoi(changed) : 0;
    if (!statement.keyedTable.isEmpty() && changedRows_ > 0) {
        // A row added with its key given: the next auto-number follows it, as on the file.
        continueAutoNumbers(statement.keyedTable);
    }
    if (statement.returnsRowId && PQntuples(result) > 0) {
        lastRowId_ = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
    }
    return result;
}

Statement ServerConnection::prepare(const QString& sql) {
    return Statement(std::make_unique<ServerPrepared>(*this, prepared(sql)));
}

bool ServerConnection::namesRows(const QString& table) {
    return !counterColumn(table.toLower()).isEmpty();
}

// The table a statement of one table reads or writes (SELECT ... FROM t, UPDATE t,
// DELETE FROM t, INSERT INTO t), whose key names its rows; empty for any other.
QString ServerConnection::statementTable(const QString& sql) {
    static const QRegularExpression table(
        QStringLiteral("^\\s*(?:SELECT\\s.*?\\bFROM|UPDATE|DELETE\\s+FROM|INSERT\\s+INTO)\\s+"
                       "[\"\\[]?(\\w+)[\"\\]]?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = table.match(sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The key of the table sql works on, where sql needs it: an INSERT returns it, and the row
// identity (rowid, _rowid_) is it. Other statements, the catalogue's among them, need none.
QString ServerConnection::statementKey(const QString& sql) {
    static const QRegularExpression needsKey(QStringLiteral("^\\s*INSERT\\b|\\b_?rowid_?\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!needsKey.match(sql).hasMatch()) {
        return {};
    }
    const QString table = statementTable(sql);
    return table.isEmpty() ? QString() : counterColumn(table);
}

bool ServerConnection::inTransaction() const {
    return PQtransactionStatus(connection_) == PQTRANS_INTRANS ||
           PQtransactionStatus(connection_) == PQTRANS_INERROR;
}

void ServerConnection::forgetPrepared() {
    prepared_.clear();
    counterColumns_.clear();
    if (PQstatus(connection_) == CONNECTION_OK &&
        PQtransactionStatus(connection_) != PQTRANS_INERROR) {
        PQclear(PQexec(connection_, "DEALLOCATE ALL"));
    }
}

// The type a column was declared with in the register's schema, which the server keeps as
// the column's comment.
QString ServerConnection::declaredType(const QString& table, const QString& column) {
    Statement statement = prepare(QStringLiteral(
        "SELECT col_description(c.oid, a.attnum) FROM pg_class c JOIN pg_attribute a ON "
        "a.attrelid = c.oid WHERE c.relname = ? AND a.attname = ? AND c.relkind = 'r' AND "
        "c.relnamespace = current_schema()::regnamespace AND NOT a.attisdropped"));
    statement.bind({table.toLower(), column.toLower()});
    return statement.step() ? QString::fromUtf8(statement.columnText(0)) : QString();
}

QStringList ServerConnection::tableNames() {
    Statement statement = prepare(QStringLiteral(
        "SELECT c.relname FROM pg_class c WHERE c.relkind = 'r' AND "
        "c.relnamespace = current_schema()::regnamespace ORDER BY c.relname COLLATE \"C\""));
    QStringList names;
    while (statement.step()) {
        names << QString::fromUtf8(statement.columnText(0));
    }
    return names;
}

QStringList ServerConnection::vacuumTables(const QStringList& tables) {
    QStringList refused;
    for (const QString& table : tables) {
        const QString name = table.toLower();
        Statement owned = prepare(QStringLiteral(
            "SELECT pg_has_role(c.relowner, 'USAGE') FROM pg_class c WHERE c.relname = ? AND "
            "c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace"));
        owned.bind({name});
        if (!owned.step()) {
            continue;  // no such table here
        }
        if (owned.columnInt64(0) == 0) {
            refused << table;
            continue;
        }
        // VACUUM cannot run inside a transaction block; the index entries of the dead rows
        // are taken out even when few rows changed.
        PQclear(runText(QStringLiteral("VACUUM (INDEX_CLEANUP ON) ") + quoteIdentifier(name)));
    }
    return refused;
}

std::vector<StoredColumn> ServerConnection::tableColumns(const QString& table) {
    Statement statement = prepare(QStringLiteral(
        "SELECT a.attname, col_description(c.oid, a.attnum), format_type(a.atttypid, "
        "a.atttypmod), a.attidentity <> '' FROM pg_class c JOIN pg_attribute a ON a.attrelid = "
        "c.oid WHERE "
        "c.relname = ? AND c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace "
        "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    statement.bind({table.toLower()});
    std::vector<StoredColumn> columns;
    while (statement.step()) {
        // The declared type, kept as the column's comment; else the server's own type in
        // the register's words.
        QString type = QString::fromUtf8(statement.columnText(1));
        const QString serverType = QString::fromUtf8(statement.columnText(2));
        if (statement.columnInt64(3) != 0) {
            type = QStringLiteral("COUNTER");
        } else if (type.isEmpty()) {
            type = serverType == u"bigint"             ? QStringLiteral("INT")
                   : serverType == u"double precision" ? QStringLiteral("DOUBLE")
                                                       : QStringLiteral("TEXT");
        }
        columns.push_back({QString::fromUtf8(statement.columnText(0)), type});
    }
    return columns;
}

void ServerConnection::noteDeclaredTypes(const QString& table,
                                         const std::vector<StoredColumn>& columns) {
    for (const StoredColumn& column : columns) {
        execute(declaredTypeNote(table, column.name, column.type));
    }
}

void ServerConnection::continueAutoNumbers(const QString& table) {
    const QString key = counterColumn(table.toLower());
    if (key.isEmpty()) {
        return;
    }
    execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                           "coalesce((SELECT max(%1) FROM %2), 0) + 1, false)")
                .arg(quoteIdentifier(key), quoteIdentifier(table.toLower())),
            {table.toLower(), key});
}

// The rows of one table come back in the order they were added unless the SQL orders
// them, as on the file: a plain read of one table with no order of its own is ordered by
// the table's auto-number key (the server otherwise gives changed rows last).
QString ServerConnection::inInsertionOrder(const QString& sql) {
    static const QRegularExpression plainRead(
        QStringLiteral("^\\s*SELECT\\s.*?\\sFROM\\s+\"?(\\w+)\"?(\\s+WHERE\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ordered(
        QStringLiteral("\\b(ORDER\\s+BY|GROUP\\s+BY|JOIN|UNION|LIMIT|DISTINCT|count\\s*\\(|"
                       "max\\s*\\(|min\\s*\\(|sum\\s*\\(|FOR\\s+UPDATE)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = plainRead.match(sql);
    if (!match.hasMatch() || ordered.match(sql).hasMatch() || match.captured(1).contains(u',')) {
        return sql;
    }
    const QString key = counterColumn(match.captured(1).toLower());
    return key.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + quoteIdentifier(key);
}

QString ServerConnection::counterColumn(const QString& table) {
    auto key = counterColumns_.constFind(table);
    if (key == counterColumns_.cend()) {
        QString counter;
        for (const StoredColumn& column : tableColumns(table)) {
            if (column.type.startsWith(u"COUNTER", Qt::CaseInsensitive)) {
                counter = column.name.toLower();
            }
        }
        key = counterColumns_.insert(table, counter);
    }
    return key.value();
}

// The table an INSERT adds to when it names the table's auto-number key among its columns;
// empty for any other statement.
QString ServerConnection::keyedInsertTable(const QString& sql) {
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+\"?(\\w+)\"?\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insert.match(sql);
    if (!match.hasMatch()) {
        return {};
    }
    const QString table = match.captured(1).toLower();
    const QString key = counterColumn(table);
    if (key.isEmpty()) {
        return {};
    }
    for (QString column : match.captured(2).split(u',')) {
        column = column.trimmed().remove(u'"').toLower();
        if (column == key) {
            return table;
        }
    }
    return {};
}

bool ServerConnection::holdsNoTables() {
    return tableNames().isEmpty();
}

void ServerConnection::createTextComparison() {
    for (const QString& statement : serverCollationStatements()) {
        execute(statement);
    }
}

QString ServerConnection::prepareForTables() {
    // Tables and the comparison are made in the first schema of the search path that
    // exists; the login needs the right to create there. The database's owner has it.
    pg_result* result = runText(QStringLiteral(
        "SELECT current_user, current_database(), coalesce(current_schema(), 'public'), "
        "coalesce(has_schema_privilege(current_schema(), 'CREATE'), false)"));
    const auto field = [result](int column) {
        return QString::fromUtf8(PQgetvalue(result, 0, column));
    };
    const QString user = field(0);
    const QString database = field(1);
    const QString schema = field(2);
    const bool mayCreate = field(3) == u"t";
    PQclear(result);
    if (!mayCreate) {
        return QStringLiteral(
                   "o usuário \"%1\" não pode criar tabelas no banco de dados \"%2\"; o "
                   "técnico deve fazer dele o dono do banco (ALTER DATABASE %2 OWNER TO %1) ou "
                   "dar a ele o direito de criar no esquema %3 (GRANT CREATE ON SCHEMA %3 TO "
                   "%1)")
            .arg(user, database, schema);
    }
    createTextComparison();
    return {};
}

namespace {

struct Definition {
    QString name;
    QString type;
};

// "name TYPE [COLLATE NOCASE]" pieces of a column list written in the register's schema.
std::vector<Definition> definitionsOf(const QString& list) {
    std::vector<Definition> definitions;
    int depth = 0;
    QString piece;
    const auto take = [&] {
        QString text = piece.trimmed();
        piece.clear();
        static const QRegularExpression collate(QStringLiteral("\\s+COLLATE\\s+\\w+\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        text.remove(collate);
        static const QRegularExpression split(QStringLiteral("^[\"\\[]?(\\w+)[\"\\]]?\\s*(.*)$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = split.match(text);
        if (match.hasMatch()) {
            definitions.push_back({match.captured(1), match.captured(2).trimmed()});
        }
    };
    for (const QChar c : list) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            take();
            continue;
        }
        piece += c;
    }
    take();
    return definitions;
}

}  // namespace

QString declaredTypeNote(const QString& table, const QString& column, const QString& type) {
    QString text = type.simplified().toUpper();
    text.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3'")
        .arg(quoteIdentifier(table.toLower()), quoteIdentifier(column.toLower()), text);
}

// Runs one statement of the schema in the register's own language on the server:
//  - CREATE TABLE T, with no columns: T with its auto-number key Codigo;
//  - CREATE TABLE T (columns): each column as serverColumnDefinition gives it;
//  - ALTER TABLE T ADD COLUMN C TYPE (COUNTER PRIMARY KEY included);
//  - ALTER TABLE T ALTER COLUMN C TYPE: changes C's type, and does nothing when C has it;
// every column keeps its declared type as its comment. Other statements run translated.
// Each runs under a savepoint, so that a refused statement (a column already there) leaves
// the unit of work usable, as on the file.
void ServerConnection::executeDefinition(const QString& sql) {
    static const QRegularExpression createTable(
        QStringLiteral(
            "^\\s*CREATE\\s+TABLE\\s+[\"\\[]?(\\w+)[\"\\]]?\\s*(?:\\((.*)\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression addColumn(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+[\"\\[]?(\\w+)[\"\\]]?\\s+ADD\\s+(?:COLUMN\\s+)?"
                       "[\"\\[]?(\\w+)[\"\\]]?\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression alterColumn(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+[\"\\[]?(\\w+)[\"\\]]?\\s+ALTER\\s+COLUMN\\s+"
                       "[\"\\[]?(\\w+)[\"\\]]?\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const bool inUnit = inTransaction();
    if (inUnit) {
        PQclear(runText(QStringLiteral("SAVEPOINT definicao")));
    }
    try {
        if (const auto match = createTable.match(sql); match.hasMatch()) {
            const QString table = match.captured(1);
            std::vector<Definition> columns = definitionsOf(match.captured(2));
            if (match.captured(2).trimmed().isEmpty()) {
                columns = {{QStringLiteral("Codigo"), QStringLiteral("COUNTER")}};
            }
            QStringList definitions;
            for (const Definition& column : columns) {
                definitions << serverColumnDefinition(column.name, column.type);
            }
            PQclear(runText(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(quoteIdentifier(table.toLower()), definitions.join(u','))));
            for (const Definition& column : columns) {
                PQclear(runText(declaredTypeNote(table, column.name, column.type)));
            }
        } else if (const auto add = addColumn.match(sql); add.hasMatch()) {
            QString type = add.captured(3);
            type.remove(QRegularExpression(QStringLiteral("\\s+PRIMARY\\s+KEY\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption));
            type.remove(QRegularExpression(QStringLiteral("\\s+COLLATE\\s+\\w+\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption));
            PQclear(runText(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                .arg(quoteIdentifier(add.captured(1).toLower()),
                                     serverColumnDefinition(add.captured(2), type))));
            PQclear(runText(declaredTypeNote(add.captured(1), add.captured(2), type)));
        } else if (const auto alter = alterColumn.match(sql); alter.hasMatch()) {
            alterColumnType(alter.captured(1), alter.captured(2), alter.captured(3));
        } else {
            const ServerStatement statement = translateForServer(sql);
            if (!statement.text.isEmpty()) {
                PQclear(runText(statement.text));
            }
        }
    } catch (const DbError&) {
        if (inUnit && PQstatus(connection_) == CONNECTION_OK) {
            PQclear(PQexec(connection_, "ROLLBACK TO SAVEPOINT definicao"));
        }
        throw;
    }
    if (inUnit) {
        PQclear(runText(QStringLiteral("RELEASE SAVEPOINT definicao")));
    }
    // A table's columns changed: statements prepared on it are prepared again.
    forgetPrepared();
}

void ServerConnection::alterColumnType(const QString& table, const QString& column,
                                       const QString& type) {
    const QString before = declaredType(table, column);
    const QString wanted = type.simplified().toUpper();
    if (before.isEmpty()) {
        throw DbError(SQLITE_ERROR, QStringLiteral("no such column: ") + column);
    }
    if (before.compare(wanted, Qt::CaseInsensitive) == 0) {
        return;
    }
    const QString definition = serverColumnDefinition(column, type);
    const QString serverType = definition.mid(definition.indexOf(u' ') + 1);
    const QString name = quoteIdentifier(column.toLower());
    QString conversion = name + QStringLiteral("::text");
    if (serverType.startsWith(u"bigint")) {
        conversion = QStringLiteral("nullif(trim(%1::text), '')::bigint").arg(name);
    } else if (serverType.startsWith(u"double")) {
        conversion = QStringLiteral("nullif(trim(%1::text), '')::double precision").arg(name);
    }
    PQclear(runText(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4")
                        .arg(quoteIdentifier(table.toLower()), name, serverType, conversion)));
    PQclear(runText(declaredTypeNote(table, column, type)));
}

QString ServerConnection::columnDefinition(const QString& name, const QString& type) const {
    return serverColumnDefinition(name, type);
}

}  // namespace velorina
