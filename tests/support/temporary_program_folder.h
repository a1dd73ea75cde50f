#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace velorina::testing {

// A temporary program folder; with a database it holds a fresh BDAROLVASTRA.mdb.
class TemporaryProgramFolder {
  public:
    enum class Database { Fresh, None };
    explicit TemporaryProgramFolder(Database database = Database::Fresh,
                                    const QDate& today = QDate::currentDate());

    QString path() const { return directory_.path(); }
    QString databasePath() const;
    QString filePath(const QString& relative) const;

  private:
    QTemporaryDir directory_;
};

}  // namespace velorina::testing
