#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace velorina {
class Connection;
}

namespace velorina::testing {

class ServerTestDatabase;

// A temporary program folder; with a database it holds a fresh BDAROLVASTRA.mdb, or, when
// the tests run on the server (see testsUseServer), a velorina.ini that names a new empty
// database there, which the program fills when it first connects.
class TemporaryProgramFolder {
  public:
    enum class Database { Fresh, None };
    explicit TemporaryProgramFolder(Database database = Database::Fresh,
                                    const QDate& today = QDate::currentDate());
    ~TemporaryProgramFolder();

    QString path() const { return directory_.path(); }
    QString databasePath() const;
    QString filePath(const QString& relative) const;
    // A connection of its own to the folder's database, where the program keeps it (the
    // file, or the server velorina.ini names), as another program would open it.
    // A file is opened with key when one is given (the running program's key), else with
    // fileKey().
    std::unique_ptr<Connection> openDatabase(const QString& key = {}) const;
    // The key the folder's database file is opened with: the key the fixtures are made
    // with, until the file moves to a church key of its own.
    const QString& fileKey() const { return fileKey_; }
    void setFileKey(const QString& key) { fileKey_ = key; }

  private:
    QTemporaryDir directory_;
    std::unique_ptr<ServerTestDatabase> server_;
    QString fileKey_;
};

}  // namespace velorina::testing
