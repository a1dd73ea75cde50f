/*
 * Keeps one Ed25519 card-signing key per database and opens, creates, reseals or exchanges it.
 * Every reader goes through keptKey, which takes the first TBAssinaturaIgreja row by Codigo and
 * base64-decodes both columns, and opened then unseals the secret half under a church key.
 * openOrMakeSigningKey creates and inserts a key only when no row exists, resealSigningKey
 * rewrites the sealed column under a new church key, and the two text functions carry the public
 * half as base64.
 */
#include "cards/card_signing_key.h"

#include "data/connection.h"
#include "keys/church_key.h"
#include "keys/sealed_secret.h"
#include "keys/sodium_ready.h"

#include <sodium.h>

namespace velorina {
namespace {

struct KeptKey {
    QByteArray publicKey;
    QByteArray sealed;
};

// Nothing when the table has no row; with several rows only the lowest Codigo counts.
std::optional<KeptKey> keptKey(Connection& connection) {
    Statement row = connection.prepare(
        QStringLiteral("SELECT ChavePublica, ChaveSelada FROM TBAssinaturaIgreja ORDER BY Codigo"));
    if (!row.step()) {
        return std::nullopt;
    }
    return KeptKey{QByteArray::fromBase64(row.value(0).toString().toLatin1()),
                   QByteArray::fromBase64(row.value(1).toString().toLatin1())};
}

std::optional<CardSigningKey> opened(const KeptKey& kept, const ChurchKey& churchKey) {
    std::optional<SecretBytes> secret = openUnderChurchKey(churchKey, kept.sealed);
    // A wrong church key, or bytes of the wrong length in either column, gives nothing rather than
    // a half-usable key.
    if (!secret || secret->size() != crypto_sign_SECRETKEYBYTES ||
        kept.publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
        return std::nullopt;
    }
    return CardSigningKey{kept.publicKey, std::move(*secret)};
}

}  // namespace

QByteArray churchPublicCardKey(Connection& connection) {
    const std::optional<KeptKey> kept = keptKey(connection);
    return kept ? kept->publicKey : QByteArray();
}

std::optional<CardSigningKey> openOrMakeSigningKey(Connection& connection,
                                                   const ChurchKey& churchKey) {
    // A kept key that fails to open returns nothing here; no second key is made over it.
    if (const std::optional<KeptKey> kept = keptKey(connection)) {
        return opened(*kept, churchKey);
    }
    readySodium();
    CardSigningKey made{QByteArray(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized),
                        SecretBytes(crypto_sign_SECRETKEYBYTES)};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(made.publicKey.data()),
                        made.secretKey.data());
    // The secret is stored only in its sealed form; the returned value still holds it open.
    connection.execute(
        QStringLiteral("INSERT INTO TBAssinaturaIgreja (ChavePublica, ChaveSelada) VALUES (?, ?)"),
        {QString::fromLatin1(made.publicKey.toBase64()),
         QString::fromLatin1(sealUnderChurchKey(churchKey, made.secretKey).toBase64())});
    return made;
}

bool resealSigningKey(Connection& connection, const ChurchKey& older, const ChurchKey& newer) {
    const std::optional<KeptKey> kept = keptKey(connection);
    if (!kept) {
        return true;
    }
    const std::optional<CardSigningKey> key = opened(*kept, older);
    if (!key) {
        return false;
    }
    // The update has no WHERE, so every kept row gets the same newly sealed secret.
    connection.execute(QStringLiteral("UPDATE TBAssinaturaIgreja SET ChaveSelada = ?"),
                       {QString::fromLatin1(sealUnderChurchKey(newer, key->secretKey).toBase64())});
    return true;
}

QString publicKeyText(const QByteArray& publicKey) {
    return QString::fromLatin1(publicKey.toBase64());
}

QByteArray publicKeyFromText(const QString& text) {
    // Strict decoding after trimming: any stray character or a length other than 32 bytes gives an
    // empty result.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES) {
        return {};
    }
    return decoded.decoded;
}

}  // namespace velorina
