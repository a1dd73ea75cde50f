/*
 * Prepares the database a benchmark runs on. createBenchDatabase makes a fresh file in a temporary
 * folder. When takeServerOption finds "--servidor" and takes it out of the arguments,
 * moveBenchDatabaseToServer copies that file to a new database on a PostgreSQL server. The copy
 * reads the file from the folder createBenchDatabase wrote to, so it must run after it, and it
 * leaves a velorina.ini in that folder.
 */
#include "bench_database.h"

#include "data/data_store.h"
#include "data/database_transfer.h"
#include "data/fresh_schema.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"

#include <QCoreApplication>
#include <QFile>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <stdexcept>

namespace velorina {

QString createBenchDatabase(const QTemporaryDir& folder) {
    if (!folder.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    const QString path = QDir(folder.path()).filePath(DataStore::databaseFileName());
    QString reason;
    // The file gets the default password and today's date; the reason createFreshDatabase gives on
    // failure becomes the exception's text.
    if (!createFreshDatabase(path, DataStore::defaultPassword(), QDate::currentDate(), &reason)) {
        throw std::runtime_error(reason.toStdString());
    }
    return path;
}

bool takeServerOption(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0) {
            // Only the first "--servidor" is taken out: every later argument moves left by one, so
            // {prog, --servidor, x} becomes {prog, x} with argc 2.
            for (int j = i; j + 1 < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            return true;
        }
    }
    return false;
}

void moveBenchDatabaseToServer(const QTemporaryDir& folder) {
    const QStringList parts = qEnvironmentVariable("VELORINA_TEST_SERVER").split(u':');
    if (parts.size() < 4) {
        throw std::runtime_error("--servidor needs VELORINA_TEST_SERVER (scripts/test_server.sh)");
    }
    ServerSettings server;
    server.host = parts.at(0);
    server.port = parts.at(1).toInt();
    server.user = parts.at(2);
    // Everything after the third colon is the password, so it may hold colons: "db:5432:bench:a:b"
    // gives the password "a:b".
    server.password = parts.mid(3).join(u':');
    server.name = QStringLiteral("postgres");
    server.ssl = false;
    // The process id in the name keeps two runs on one server from sharing a database.
    const QString name =
        QStringLiteral("velorina_bench_%1").arg(QCoreApplication::applicationPid());
    {
        // The drop and the create go through the server's postgres database, and this admin
        // connection lives only inside this block.
        ServerConnection admin(server);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.execute(QStringLiteral("CREATE DATABASE ") + name);
    }
    server.name = name;
    SqliteConnection file(QDir(folder.path()).filePath(DataStore::databaseFileName()),
                          DataStore::defaultPassword());
    ServerConnection target(server);
    target.createTextComparison();
    const TransferOutcome outcome = copyEveryTable(file, target);
    if (!outcome.done) {
        throw std::runtime_error(outcome.reason.toStdString());
    }
    QFile ini(QDir(folder.path()).filePath(QStringLiteral("velorina.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write velorina.ini");
    }
    ini.write(QStringLiteral("[banco]\ntipo=postgresql\nservidor=%1\nporta=%2\nnome=%3\n"
                             "usuario=%4\nsenha=%5\nssl=nao\n")
                  .arg(server.host)
                  .arg(server.port)
                  .arg(server.name, server.user, server.password)
                  .toUtf8());
}

}  // namespace velorina
