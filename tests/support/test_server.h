#pragma once

#include "data/database_settings.h"

#include <QString>

#include <optional>

namespace velorina::testing {

// The throwaway server the test command starts (scripts/test_server.sh), named by
// VELORINA_TEST_SERVER="host:port:user:password"; its maintenance database. Empty when the
// tests run without one.
std::optional<ServerSettings> testServer();
// Whether a test that needs the server must fail rather than skip when there is none
// (VELORINA_REQUIRE_TEST_SERVER=1, set by the test command).
bool testServerRequired();
// Whether the tests' program folders put their data on the server rather than in a file
// (VELORINA_TEST_ENGINE=servidor, set on the test entries that run on the server).
bool testsUseServer();

// A new, empty database on the test server, dropped (with its connections) when this ends.
class ServerTestDatabase {
  public:
    explicit ServerTestDatabase(const ServerSettings& server);
    ~ServerTestDatabase();
    ServerTestDatabase(const ServerTestDatabase&) = delete;
    ServerTestDatabase& operator=(const ServerTestDatabase&) = delete;

    const ServerSettings& settings() const { return settings_; }
    // Writes the [banco] group of velorina.ini in folder that puts the data here.
    void writeSettings(const QString& folder) const;

  private:
    ServerSettings admin_;
    ServerSettings settings_;
};

// A database made on the test server as the README tells the technician to, by the
// cluster's superuser: a new login role with a password (createuser --pwprompt ROLE) and a
// new, empty database (createdb --owner=ROLE NAME). Made with the statements those commands
// send; both are dropped when this ends. A database the role does not own is made by the
// superuser for itself, and the role may connect to it but create nothing there.
class TechnicianDatabase {
  public:
    enum class Owner { Role, Superuser };
    TechnicianDatabase(const ServerSettings& server, Owner owner);
    ~TechnicianDatabase();
    TechnicianDatabase(const TechnicianDatabase&) = delete;
    TechnicianDatabase& operator=(const TechnicianDatabase&) = delete;

    // The role's login on the database.
    const ServerSettings& settings() const { return settings_; }
    // The lines of the [banco] group of velorina.ini that name it, without tipo: a church
    // still on its file, about to be sent there.
    void writeServerLines(const QString& folder) const;

  private:
    ServerSettings admin_;
    ServerSettings settings_;
};

}  // namespace velorina::testing

// Skips the test when there is no test server, or fails it when the run requires one.
#define VELORINA_NEED_TEST_SERVER()                                                  \
    do {                                                                             \
        if (!::velorina::testing::testServer()) {                                    \
            if (::velorina::testing::testServerRequired()) {                         \
                FAIL() << "VELORINA_TEST_SERVER não está definido";                  \
            }                                                                        \
            GTEST_SKIP() << "sem servidor de testes (scripts/test_server.sh start)"; \
        }                                                                            \
    } while (false)
