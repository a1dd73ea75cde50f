#pragma once

#include "keys/secret_bytes.h"

#include <QString>

namespace velorina {

class DataStore;

enum class SmtpSecurity {
    StartTls,  // a plain connection made secure with STARTTLS before anything is sent (587)
    Tls,       // TLS from the first byte (465)
};

// The church's own e-mail account, as "Comunicação" keeps it in TBComunicacao. The password
// is kept sealed under the church key inside the database: never in velorina.ini, never in
// clear, never in a log.
struct SmtpSettings {
    QString server;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString user;
    SecretBytes password;
    QString senderName;
    QString senderAddress;
    // A certificate authority of the church's own (a PEM file) for a server whose
    // certificate no public authority signed; empty for the system's authorities. The
    // certificate is checked either way.
    QString authorityFile;

    SmtpSettings clone() const;
};

// What was read: the settings, and whether a password is stored that the church key in
// use cannot open (it was sealed under a key since replaced, and must be typed again).
struct StoredSmtpSettings {
    SmtpSettings settings;
    bool passwordStored = false;
    bool passwordUnreadable = false;
};

StoredSmtpSettings readSmtpSettings(DataStore& store);

// Keeps the settings in one write unit. The password is kept only when one is given;
// otherwise the stored one stays. Empty when kept; otherwise why not (no church key yet).
QString saveSmtpSettings(DataStore& store, const SmtpSettings& settings, bool newPassword);

}  // namespace velorina
