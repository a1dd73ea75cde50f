#pragma once

#include <QString>

namespace velorina {

// The database file's password: the "senha" key of the [banco] group in velorina.ini in the
// program folder, or the password the database ships with when there is no such setting.
// Where the group names a server, "senha" is the server's password and the file's is "chave"
// (the files made from the server's data are encrypted with it too).
QString configuredDatabasePassword(const QString& programFolder);

// The PostgreSQL server several stations share, as the [banco] group of velorina.ini names
// it. An empty password leaves the login to a ~/.pgpass entry or to peer authentication.
struct ServerSettings {
    QString host;
    int port = 5432;
    QString name;  // the database
    QString user;
    QString password;
    bool ssl = true;  // sslmode=require; off only for a server on the same machine

    // "servidor:porta/nome", as messages name the server.
    QString label() const;
};

// Where the church's data lives, from velorina.ini: the database file (no [banco] tipo, or
// tipo=arquivo) or a server. A setting that cannot be used leaves problem saying which and
// what to write instead; nothing is opened then.
struct DatabaseChoice {
    bool onServer = false;
    // cifra_de_paginas=nao: the file's pages go through the engine's own routines only
    // (see page_cipher.h).
    bool pageCipher = true;
    ServerSettings server;
    QString problem;
};
DatabaseChoice configuredDatabase(const QString& programFolder);

// The server velorina.ini names, whether or not the data already live there: tipo=postgresql,
// or the server's lines (servidor=...) written before the church's data are sent to it. Not
// onServer when no server is named; problem says what is wrong with the lines.
DatabaseChoice namedServer(const QString& programFolder);

}  // namespace velorina
