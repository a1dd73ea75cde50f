/*
 * Reads the throwaway PostgreSQL server named by environment variables and makes disposable
 * databases on it for the tests. Each database class keeps two settings: admin_, the superuser's
 * login to the maintenance database, used for every statement, and settings_, a copy renamed with
 * a suffix of the process id and a random number so parallel runs do not collide. The constructors
 * create the database (and, for TechnicianDatabase, a login role) through
 * ServerConnection::execute. The destructors drop them and swallow any failure, so a destructor
 * never throws. The write methods append a [banco] group pointing at settings_ to a folder's
 * velorina.ini.
 */
#include "support/test_server.h"

#include "data/server_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace velorina::testing {

std::optional<ServerSettings> testServer() {
    const QStringList parts = qEnvironmentVariable("VELORINA_TEST_SERVER").split(u':');
    // An unset variable splits into one empty part, so it also lands here.
    if (parts.size() < 4) {
        return std::nullopt;
    }
    ServerSettings server;
    server.host = parts.at(0);
    server.port = parts.at(1).toInt();
    server.user = parts.at(2);
    // Everything after the third colon is the password, so it may contain colons:
    // "localhost:5433:postgres:a:b" gives "a:b".
    server.password = parts.mid(3).join(u':');
    server.name = QStringLiteral("postgres");
    server.ssl = false;
    return server;
}

bool testServerRequired() {
    return qEnvironmentVariable("VELORINA_REQUIRE_TEST_SERVER") == u"1";
}

bool testsUseServer() {
    return qEnvironmentVariable("VELORINA_TEST_ENGINE") == u"servidor";
}

ServerTestDatabase::ServerTestDatabase(const ServerSettings& server)
    : admin_(server), settings_(server) {
    // For example velorina_teste_4242_3735928559: only lowercase letters, digits and underscores,
    // so it can be pasted into SQL unquoted.
    settings_.name = QStringLiteral("velorina_teste_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->generate());
    // Runs through admin_, whose database already exists; the new one cannot be connected to
    // before it is made.
    ServerConnection(admin_).execute(QStringLiteral("CREATE DATABASE ") + settings_.name);
}

ServerTestDatabase::~ServerTestDatabase() {
    try {
        // WITH (FORCE) ends any connections a test left open, which would otherwise block the
        // drop.
        ServerConnection(admin_).execute(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.name));
    } catch (...) {
        // The cluster is removed at the end of the run anyway.
    }
}

void ServerTestDatabase::writeSettings(const QString& folder) const {
    QFile file(QDir(folder).filePath(QStringLiteral("velorina.ini")));
    // Append keeps any lines the folder's velorina.ini already has; if it cannot be opened,
    // nothing is written.
    if (!file.open(QIODevice::Append)) {
        return;
    }
    // Each arg fills the lowest remaining marker: host %1, port %2, then the three strings %3 to
    // %5.
    file.write(QStringLiteral("[banco]\ntipo=postgresql\nservidor=%1\nporta=%2\nnome=%3\n"
                              "usuario=%4\nsenha=%5\nssl=nao\n")
                   .arg(settings_.host)
                   .arg(settings_.port)
                   .arg(settings_.name, settings_.user, settings_.password)
                   .toUtf8());
}

TechnicianDatabase::TechnicianDatabase(const ServerSettings& server, Owner owner)
    : admin_(server), settings_(server) {
    // One suffix for both role and database, so the pair is recognisably matched.
    const QString suffix = QStringLiteral("%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate());
    settings_.user = QStringLiteral("secretaria_") + suffix;
    settings_.name = QStringLiteral("rol_igreja_") + suffix;
    // Hexadecimal digits: nothing in it needs quoting.
    settings_.password = QString::number(QRandomGenerator::global()->generate64(), 16);
    ServerConnection superuser(admin_);
    superuser.execute(QStringLiteral("CREATE ROLE %1 PASSWORD '%2' NOSUPERUSER NOCREATEDB "
                                     "NOCREATEROLE INHERIT LOGIN NOREPLICATION NOBYPASSRLS")
                          .arg(settings_.user, settings_.password));
    if (owner == Owner::Role) {
        superuser.execute(
            QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(settings_.name, settings_.user));
        return;
    }
    superuser.execute(QStringLiteral("CREATE DATABASE ") + settings_.name);
    // Before PostgreSQL 15 every role could create in the public schema.
    ServerSettings inside = admin_;
    inside.name = settings_.name;
    ServerConnection(inside).execute(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
}

TechnicianDatabase::~TechnicianDatabase() {
    try {
        ServerConnection superuser(admin_);
        superuser.execute(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.name));
        // The role goes after the database, since a role that still owns a database cannot be
        // dropped.
        superuser.execute(QStringLiteral("DROP ROLE IF EXISTS ") + settings_.user);
    } catch (...) {
        // The cluster is removed at the end of the run anyway.
    }
}

void TechnicianDatabase::writeServerLines(const QString& folder) const {
    QFile file(QDir(folder).filePath(QStringLiteral("velorina.ini")));
    if (!file.open(QIODevice::Append)) {
        return;
    }
    // Unlike writeSettings, there is no tipo line.
    file.write(QStringLiteral("[banco]\nservidor=%1\nporta=%2\nnome=%3\nusuario=%4\n"
                              "senha=%5\nssl=nao\n")
                   .arg(settings_.host)
                   .arg(settings_.port)
                   .arg(settings_.name, settings_.user, settings_.password)
                   .toUtf8());
}

}  // namespace velorina::testing
