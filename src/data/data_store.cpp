#include "data/data_store.h"

#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/fresh_schema.h"
#include "data/page_cipher.h"
#include "data/private_files.h"
#include "data/prompt.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/secret_bytes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

namespace velorina {
namespace {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
};

FileIdentity identityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

// Access files (.mdb and .accdb) name their engine at byte 4; a Velorina database is
// encrypted from its first byte.
bool isAccessFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray engine = file.read(19).mid(4);
    return engine == QByteArrayView("Standard Jet DB") ||
           engine == QByteArrayView("Standard ACE DB");
}

// The conditions of a file that exists and could be opened another time, or read: a
// read-only file refuses a write unit at its start.
bool isPassingCondition(EngineCondition condition) {
    return condition == EngineCondition::Busy || condition == EngineCondition::DiskFull ||
           condition == EngineCondition::IoError || condition == EngineCondition::ReadOnly;
}

}  // namespace

QString DataStore::defaultPassword() {
    return QStringLiteral("580913");
}

std::vector<FileFilter> DataStore::databaseFileFilters() {
    return {{QStringLiteral("Arqs. MDB(*.mdb)"), QStringLiteral("*.mdb")},
            {QStringLiteral("Todos Arqs. (*.*)"), QStringLiteral("*.*")}};
}

DataStore::DataStore(QString programFolder, QString password, Prompt& prompt)
    : programFolder_(std::move(programFolder)),
      password_(std::move(password)),
      prompt_(prompt),
      choice_(configuredDatabase(programFolder_)) {
    allowPageCipher(choice_.pageCipher);
}

DataStore::~DataStore() {
    try {
        FechaDB();
    } catch (...) {
        // Nothing can be reported any more; the open transaction is rolled back on close.
    }
    wipeText(password_);
}

void DataStore::useKeyText(const QString& keyText) {
    FechaDB();
    dropPhysical();
    wipeText(password_);
    password_ = keyText;
    churchKey_.reset();
}

void DataStore::useChurchKey(const ChurchKey& key) {
    FechaDB();
    dropPhysical();
    wipeText(password_);
    password_ = key.sqlcipherKeyText();
    churchKey_ = std::make_unique<ChurchKey>(key.clone());
}

QString DataStore::place() const {
    return choice_.onServer ? choice_.server.label() : databasePath();
}

// Connects to the server; a database with none of the program's tables gets the register's
// schema and the rows a new database ships with, all in one unit.
void DataStore::connectServer() {
    auto server = std::make_unique<ServerConnection>(choice_.server);
    createFreshSchemaWhenEmpty(*server, QDate::currentDate());
    physical_ = std::move(server);
}

// A unit of work on the server. A connection the server dropped since the last unit (a
// restart, the network) is made again once before the unit is given up.
void DataStore::openServer(UnitOfWork unit) {
    if (!choice_.problem.isEmpty()) {
        throw DbError(SQLITE_CANTOPEN, choice_.problem, DbError::kEngineServerRefused);
    }
    for (int attempt = 0;; ++attempt) {
        if (!physical_) {
            connectServer();
        }
        try {
            physical_->beginUnit(unit);
            open_ = true;
            return;
        } catch (const DbError& error) {
            endTransactionQuietly();
            if (engineCondition(error) != EngineCondition::ServerLost || attempt > 0) {
                throw;
            }
            dropPhysical();
        }
    }
}

QString DataStore::databasePath() const {
    return QDir(programFolder_).filePath(databaseFileName());
}

void DataStore::openPhysical(const QString& path, UnitOfWork unit) {
    const FileIdentity identity = identityOf(path);
    const bool sameFile = file_ != nullptr && file_->path() == path &&
                          identity.device == physicalDevice_ && identity.inode == physicalInode_;
    if (sameFile && beginOnKeptConnection(unit)) {
        return;
    }
    dropPhysical();
    auto file = std::make_unique<SqliteConnection>(path, password_);
    file_ = file.get();
    physical_ = std::move(file);
    physicalDevice_ = identity.device;
    physicalInode_ = identity.inode;
    physical_->beginUnit(unit);
    open_ = true;
}

// Starts a unit of work on the connection kept from the last one. The file may have been
// overwritten in place since (a backup copied over it keeps the inode); the keyed connection
// cannot read such a file, so a read of the schema decides whether it must be opened afresh.
// Another station holding the file is no reason to open it afresh: that is reported.
bool DataStore::beginOnKeptConnection(UnitOfWork unit) {
    try {
        physical_->beginUnit(unit);
        physical_->execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError& error) {
        if (engineCondition(error) == EngineCondition::Busy) {
            endTransactionQuietly();
            throw;
        }
        return false;
    }
    open_ = true;
    return true;
}

void DataStore::tellAccessError() {
    prompt_.message(QStringLiteral("Ocorreu um erro ao acessar o banco de dados\r\n"
                                   "Para maiores informações consulte o nosso suporte:\r\n") +
                        supportContact(),
                    messageTitle(), MessageIcon::Exclamation, MessageButtons::Ok);
}

void DataStore::AbreDB() {
    openUnit(UnitOfWork::Read);
}

quint64 DataStore::openUnit(UnitOfWork unit) {
    // No unit begins inside a write unit: its writes would be ended unkept, or kept with
    // the other unit's.
    if (inWriteUnit()) {
        throw DbError(DbError::kObjectOpen,
                      QStringLiteral("A operação não é permitida quando o objeto está aberto."));
    }
    // A read unit left open is finished first, as closing the connection would.
    FechaDB();
    unit_ = unit;
    ++serial_;
    if (choice_.onServer || !choice_.problem.isEmpty()) {
        // The event that wanted the server tells why it could not be used (an unknown tipo
        // included: the file is not taken in its place).
        openServer(unit);
        return serial_;
    }
    const QString path = databasePath();
    try {
        if (!QFileInfo::exists(path) && !locateMissingFile()) {
            return serial_;
        }
        openPhysical(path, unit);
    } catch (const DbError& error) {
        dropPhysical();
        open_ = false;
        // A file in use, a full disk or a failing disk is told in plain words by the event
        // that wanted it (see engine_condition.h); the rest cannot be opened at all.
        if (isPassingCondition(engineCondition(error))) {
            throw;
        }
        tellAccessError();
    }
    return serial_;
}

// Asks for the missing file and puts a copy of it in place. Returns false when the copy
// could not be made (the user has been told); throws ProgramEndRequested on Cancel.
bool DataStore::locateMissingFile() {
    prompt_.message(QStringLiteral("O banco de dados não foi encontrado, por favor localize-o "
                                   "clicando na última linha de backup."),
                    programTitle(), MessageIcon::None, MessageButtons::Ok);
    FileDialogRequest request;
    request.title = QStringLiteral("Procurar Arquivos .mdb");
    request.startFolder = QDir(programFolder_).filePath(QStringLiteral("BKP_Dados"));
    request.filters = databaseFileFilters();
    const QString chosen = prompt_.openFile(request);
    if (chosen.isEmpty()) {
        prompt_.message(QStringLiteral("O banco de dados não foi localizado!\r\n"
                                       "Para maiores informações contate o nosso suporte:\r\n") +
                            supportContact(),
                        messageTitle(), MessageIcon::Exclamation, MessageButtons::Ok);
        throw ProgramEndRequested{};
    }
    if (legacyImporter_ && isAccessFile(chosen)) {
        return importChosenFile(chosen);
    }
    // The copy is checked before it takes the database's place: a file that cannot be
    // opened must not become the database every later start stumbles on.
    const QString target = databasePath();
    const QString temporary = target + QStringLiteral(".novo");
    QFile::remove(temporary);
    bool placed = QFile::copy(chosen, temporary);
    if (placed) {
        makePrivate(temporary);
        try {
            SqliteConnection check(temporary, password_);
        } catch (const DbError&) {
            placed = false;
        }
    }
    placed = placed && QFile::rename(temporary, target);
    if (!placed) {
        QFile::remove(temporary);
        tellAccessError();
    }
    return placed;
}

// An older Access file becomes the database through the importer, which only puts a
// database in place when every table was read; the user reads its summary or its reason.
bool DataStore::importChosenFile(const QString& chosen) {
    const LegacyImportOutcome outcome = legacyImporter_(chosen, databasePath(), password_);
    prompt_.message(outcome.message, messageTitle(),
                    outcome.imported ? MessageIcon::Information : MessageIcon::Exclamation,
                    MessageButtons::Ok);
    return outcome.imported;
}

void DataStore::setLegacyImporter(LegacyImporter importer) {
    legacyImporter_ = std::move(importer);
}

void DataStore::FechaDB() {
    if (inWriteUnit()) {
        // Only WriteUnit::commit keeps a write unit's writes.
        abandonUnitOfWork();
        return;
    }
    recordSet_.close();
    if (!open_) {
        return;
    }
    commitOpenUnit();
}

void DataStore::commitOpenUnit() {
    recordSet_.close();
    open_ = false;
    try {
        physical_->execute(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        // Nothing of the unit is kept, and its caller learns that it failed.
        endTransactionQuietly();
        throw;
    }
}

void DataStore::endTransactionQuietly() {
    try {
        if (physical_ && physical_->inTransaction()) {
            physical_->execute(QStringLiteral("ROLLBACK"));
        }
    } catch (const DbError&) {
        // Closing the connection drops what the rollback could not.
        dropPhysical();
    }
}

void DataStore::commitWriteUnit(quint64 serial) {
    if (!isOpenUnit(serial) || unit_ != UnitOfWork::Write) {
        // The unit was ended before its commit (by an error, or by FechaDB): nothing of it
        // was kept, and the caller must not report a success.
        throw DbError(DbError::kObjectClosed,
                      QStringLiteral("A operação não é permitida quando o objeto está fechado."));
    }
    commitOpenUnit();
}

void DataStore::abandonWriteUnit(quint64 serial) {
    if (isOpenUnit(serial)) {
        abandonUnitOfWork();
    }
}

void DataStore::abandonUnitOfWork() {
    recordSet_.close();
    if (!open_) {
        return;
    }
    open_ = false;
    endTransactionQuietly();
}

void DataStore::releaseFile() {
    FechaDB();
    dropPhysical();
}

void DataStore::dropPhysical() {
    file_ = nullptr;
    physical_.reset();
}

SqliteConnection& DataStore::fileConnection() {
    connection();
    if (file_ == nullptr) {
        throw DbError(DbError::kNotUpdatable,
                      QStringLiteral("Esta operação só é possível no arquivo do banco de dados."));
    }
    return *file_;
}

Connection& DataStore::connection() {
    if (!open_) {
        throw DbError(DbError::kObjectClosed,
                      QStringLiteral("A operação não é permitida quando o objeto está fechado."));
    }
    return *physical_;
}

void DataStore::openRecordSet(const QString& sql, CursorUse use, const QVariantList& params) {
    recordSet_.open(open_ ? physical_.get() : nullptr, sql, use, params);
}

bool DataStore::deleteFirstMatch(const QString& sql, const QVariantList& params) {
    WriteUnit unit(*this);
    openRecordSet(sql, CursorUse::Lookup, params);
    const bool found = !recordSet_.eof();
    if (found) {
        recordSet_.deleteCurrent();
    }
    unit.commit();
    return found;
}

StationLock& DataStore::stationLock() {
    if (!stationLock_) {
        stationLock_ = std::make_unique<StationLock>(databasePath());
    }
    return *stationLock_;
}

void DataStore::execute(const QString& sql) {
    connection().executeDefinition(sql);
}

}  // namespace velorina
