#pragma once

#include "data/connection.h"
#include "data/database_settings.h"
#include "data/prompt.h"
#include "data/record_set.h"
#include "data/report_stage.h"
#include "keys/slot_cost.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace velorina {

class ChurchKey;
class DbError;
class Connection;
class ServerConnection;
class SqliteConnection;
class StationLock;
class WriteUnit;

// The one place that knows where the database file is and how to open it.
//
// A unit of work that reads calls AbreDB, opens the shared record set, reads, and calls
// FechaDB. A unit that writes is a WriteUnit (see write_unit.h), kept only when committed.
// Under that pattern the physical connection stays open while the file is the same, because
// keying an encrypted file costs tens of milliseconds.
class DataStore {
  public:
    static QString databaseFileName() { return QStringLiteral("BDAROLVASTRA.mdb"); }
    static QString defaultPassword();
    // The file dialog's filters for choosing a database file: Access files first, then all.
    static std::vector<FileFilter> databaseFileFilters();

    // programFolder: the folder holding the database file (the executable's folder in the
    // program, a temporary folder in tests).
    DataStore(QString programFolder, QString password, Prompt& prompt);
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Opens the shared connection, or tells the user why not and returns with it closed.
    // A file in use by another station, a full disk or a disk error is thrown as its
    // DbError instead, for the event's trap to say so (see engine_condition.h).
    // When the file is missing, asks the user to locate it; if the user cancels, tells the
    // user and throws ProgramEndRequested.
    // The unit it opens reads only: the engine refuses any write in it. While a write unit
    // is open it throws DbError instead (no unit begins inside a write unit).
    void AbreDB();
    // Closes the shared record set and ends the unit of work: a read unit is committed; a
    // write unit not yet committed through its WriteUnit is rolled back, so that nothing is
    // kept unless it was committed on purpose. Does nothing when nothing is open. When the
    // commit fails, the DbError is thrown, so that the caller never reports a success.
    void FechaDB();
    // Ends the current unit of work without keeping its writes (used after an error).
    void abandonUnitOfWork();
    // Closes the physical file, e.g. before it is copied or replaced.
    void releaseFile();

    bool isOpen() const { return open_; }
    // Whether the open unit of work may write.
    bool inWriteUnit() const { return open_ && unit_ == UnitOfWork::Write; }

    // Whether velorina.ini puts the church's data on a server (see DatabaseChoice), and
    // what is wrong with that setting (empty when nothing is).
    bool onServer() const { return choice_.onServer; }
    const QString& settingProblem() const { return choice_.problem; }
    const ServerSettings& server() const { return choice_.server; }
    // Where the data lives, as messages name it: the file's path or the server.
    QString place() const;

    // The shared record set, opened on the shared connection.
    RecordSet& rs() { return recordSet_; }
    void openRecordSet(const QString& sql, CursorUse use, const QVariantList& params = {});

    // One write unit that deletes the first row sql selects. False when none was selected;
    // a row selected but deleted by another station meanwhile is a DbError.
    bool deleteFirstMatch(const QString& sql, const QVariantList& params);

    // Executes a data-definition statement on the shared connection, translated for this
    // engine where needed (see DdlTranslator). Throws DbError.
    void execute(const QString& sql);

    // The open physical connection, for code that needs more than the record set
    // (schema work, bulk copies). Throws DbError when the shared connection is closed.
    Connection& connection();
    // The open connection to the database file, for work only the file's engine does
    // (checks, copies of the file). Throws DbError when closed or when on a server.
    SqliteConnection& fileConnection();

    // The lock that tells this copy of the program from the others that have the database
    // file open (see StationLock). Made on first use; the program holds it shared while it
    // runs, and restoring a copy takes it exclusively.
    StationLock& stationLock();

    const QString& programFolder() const { return programFolder_; }
    QString databasePath() const;
    // The key the file is opened with: the church key's raw form once a slot opened it,
    // before that the key an older file was enciphered with (see legacy_keys.h).
    const QString& password() const { return password_; }
    // Opens the file with keyText from the next unit of work on (an older file's key).
    void useKeyText(const QString& keyText);
    // Opens the file with the church's key from the next unit of work on, and keeps the key
    // for copies and new slots. The text form is wiped when another key takes its place and
    // when the store closes.
    void useChurchKey(const ChurchKey& key);
    // The church key once a slot opened it; nothing before the login or on an older file.
    const ChurchKey* churchKey() const { return churchKey_.get(); }
    // What Argon2id costs in the slots this store makes (the program's cost; tests make
    // cheaper ones through their own support).
    const SlotCost& slotCost() const { return slotCost_; }
    void setSlotCost(const SlotCost& cost) { slotCost_ = cost; }

    // What importing an older Access file gave: whether the database now exists, and the
    // text to show (the summary, or why nothing was imported).
    struct LegacyImportOutcome {
        bool imported = false;
        QString message;
    };
    using LegacyImporter = std::function<LegacyImportOutcome(
        const QString& source, const QString& target, const QString& password)>;
    // When set, an Access file chosen in the locate dialog is imported into the database
    // file instead of copied. The importer lives in a library above this one, so the
    // program hands it in (see installLegacyImport).
    void setLegacyImporter(LegacyImporter importer);

    // The rows this station staged for its printouts, kept apart from every other station.
    ReportStage& reportStage() { return reportStage_; }
    const ReportStage& reportStage() const { return reportStage_; }

  private:
    friend class WriteUnit;
    // Opens a unit of the given kind; returns its number, which tells it from later units.
    quint64 openUnit(UnitOfWork unit);
    // Commits, or abandons, the write unit numbered serial when it is the one open.
    void commitWriteUnit(quint64 serial);
    void abandonWriteUnit(quint64 serial);
    bool isOpenUnit(quint64 serial) const { return open_ && serial_ == serial; }

    bool locateMissingFile();
    bool importChosenFile(const QString& chosen);
    void openPhysical(const QString& path, UnitOfWork unit);
    bool beginOnKeptConnection(UnitOfWork unit);
    void tellAccessError();
    void commitOpenUnit();
    void endTransactionQuietly();
    void dropPhysical();
    void openServer(UnitOfWork unit);
    void connectServer();

    QString programFolder_;
    QString password_;
    Prompt& prompt_;
    std::unique_ptr<Connection> physical_;
    SqliteConnection* file_ = nullptr;  // physical_ when it is the file
    DatabaseChoice choice_;
    quint64 physicalDevice_ = 0;
    quint64 physicalInode_ = 0;
    bool open_ = false;
    UnitOfWork unit_ = UnitOfWork::Read;
    quint64 serial_ = 0;  // the number of the last unit opened
    RecordSet recordSet_;
    LegacyImporter legacyImporter_;
    std::unique_ptr<StationLock> stationLock_;
    ReportStage reportStage_;
    std::unique_ptr<ChurchKey> churchKey_;
    SlotCost slotCost_ = SlotCost::programCost();
};

}  // namespace velorina
