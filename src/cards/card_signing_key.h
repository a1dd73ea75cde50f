#pragma once

#include "keys/secret_bytes.h"

#include <QByteArray>

#include <optional>

namespace velorina {

class ChurchKey;
class Connection;

// The church's Ed25519 key that signs its member cards. It is made once per church and
// kept in the database (TBAssinaturaIgreja): the public half in clear, the secret half
// sealed under the church key. A change of the church key seals the same secret afresh
// (resealSigningKey), so the cards already printed stay valid.
struct CardSigningKey {
    QByteArray publicKey;   // 32 bytes
    SecretBytes secretKey;  // 64 bytes, libsodium's form
};

// The church's public card key; empty when none was made yet. Read in the caller's unit.
QByteArray churchPublicCardKey(Connection& connection);

// The church's signing key opened with churchKey, made and kept first when the church has
// none (inside the caller's write unit). Nothing when the kept key does not open with
// churchKey (sealed under another church key).
std::optional<CardSigningKey> openOrMakeSigningKey(Connection& connection,
                                                   const ChurchKey& churchKey);

// Seals the kept signing key under newer in place of older, inside the caller's write unit.
// True when done or when no key is kept; false when the kept key does not open with older.
bool resealSigningKey(Connection& connection, const ChurchKey& older, const ChurchKey& newer);

// The public key as the church hands it to another church: base64 text.
QString publicKeyText(const QByteArray& publicKey);
// The public key such text stands for; empty when the text is no public key.
QByteArray publicKeyFromText(const QString& text);

}  // namespace velorina
