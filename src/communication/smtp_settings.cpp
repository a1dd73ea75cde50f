/*
 * Reads and writes the church's SMTP account as Campo/Valor rows of TBComunicacao, one row per
 * setting under the keys below. The password is stored only sealed under the church key, in
 * Base64. On read, it is opened again when the key in use can open it. readSmtpSettings fills
 * defaults for missing rows, and saveSmtpSettings replaces each row inside one WriteUnit.
 */
#include "communication/smtp_settings.h"

#include "data/data_store.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/sealed_secret.h"

#include <map>

namespace velorina {
namespace {

const QString kServer = QStringLiteral("SmtpServidor");
const QString kPort = QStringLiteral("SmtpPorta");
const QString kSecurity = QStringLiteral("SmtpSeguranca");
const QString kUser = QStringLiteral("SmtpUsuario");
const QString kPassword = QStringLiteral("SmtpSenhaSelada");
const QString kSenderName = QStringLiteral("RemetenteNome");
const QString kSenderAddress = QStringLiteral("RemetenteEmail");
const QString kAuthority = QStringLiteral("SmtpAutoridade");

// Deleting before inserting leaves each field with one row, whether or not it existed. The
// caller's WriteUnit makes the pair a single change.
void keep(DataStore& store, const QString& field, const QString& value) {
    store.connection().execute(QStringLiteral("DELETE FROM TBComunicacao WHERE Campo = ?"),
                               {field});
    store.connection().execute(
        QStringLiteral("INSERT INTO TBComunicacao (Campo, Valor) VALUES (?, ?)"), {field, value});
}

}  // namespace

SmtpSettings SmtpSettings::clone() const {
    SmtpSettings copy;
    copy.server = server;
    copy.port = port;
    copy.security = security;
    copy.user = user;
    // The password is copied through its clone(); the other fields are assigned plainly.
    copy.password = password.clone();
    copy.senderName = senderName;
    copy.senderAddress = senderAddress;
    copy.authorityFile = authorityFile;
    return copy;
}

StoredSmtpSettings readSmtpSettings(DataStore& store) {
    std::map<QString, QString> values;
    store.AbreDB();
    try {
        store.openRecordSet(QStringLiteral("Select Campo, Valor from TBComunicacao"),
                            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            // A later row with the same Campo overwrites an earlier one. Keys with no row read as
            // empty strings through operator[] below.
            values[rs.text(0)] = rs.text(1);
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    StoredSmtpSettings stored;
    SmtpSettings& s = stored.settings;
    s.server = values[kServer];
    // A missing, non-numeric, zero or negative port leaves the default 587.
    if (const int port = values[kPort].toInt(); port > 0) {
        s.port = port;
    }
    // Anything but exactly "TLS", including an empty value, means StartTls.
    s.security =
        values[kSecurity] == QStringLiteral("TLS") ? SmtpSecurity::Tls : SmtpSecurity::StartTls;
    s.user = values[kUser];
    s.senderName = values[kSenderName];
    s.senderAddress = values[kSenderAddress];
    s.authorityFile = values[kAuthority];
    // A missing row decodes to an empty array, which means no password is stored. If a sealed
    // value exists but no key is open, or the key cannot open it, passwordUnreadable is set and
    // password stays empty.
    const QByteArray sealed = QByteArray::fromBase64(values[kPassword].toLatin1());
    stored.passwordStored = !sealed.isEmpty();
    if (stored.passwordStored) {
        std::optional<SecretBytes> opened;
        if (const ChurchKey* key = store.churchKey()) {
            opened = openUnderChurchKey(*key, sealed);
        }
        if (opened) {
            s.password = std::move(*opened);
        } else {
            stored.passwordUnreadable = true;
        }
    }
    return stored;
}

QString saveSmtpSettings(DataStore& store, const SmtpSettings& s, bool newPassword) {
    const ChurchKey* key = store.churchKey();
    // The key is checked before the write unit opens, so a refused password leaves every setting
    // unchanged.
    if (newPassword && !key) {
        return QStringLiteral(
            "A senha do e-mail só pode ser guardada num banco protegido pela "
            "chave da igreja.");
    }
    WriteUnit unit(store);
    keep(store, kServer, s.server.trimmed());
    keep(store, kPort, QString::number(s.port));
    keep(store, kSecurity,
         s.security == SmtpSecurity::Tls ? QStringLiteral("TLS") : QStringLiteral("STARTTLS"));
    keep(store, kUser, s.user.trimmed());
    keep(store, kSenderName, s.senderName.trimmed());
    keep(store, kSenderAddress, s.senderAddress.trimmed());
    keep(store, kAuthority, s.authorityFile.trimmed());
    // Without newPassword, the kPassword row is not touched, so the sealed password kept before
    // stays.
    if (newPassword) {
        keep(store, kPassword,
             QString::fromLatin1(sealUnderChurchKey(*key, s.password).toBase64()));
    }
    unit.commit();
    return {};
}

}  // namespace velorina
