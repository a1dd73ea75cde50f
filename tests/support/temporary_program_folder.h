#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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

  private:
    QTemporaryDir directory_;
    std::unique_ptr<ServerTestDatabase> server_;
};

}  // namespace velorina::testing
