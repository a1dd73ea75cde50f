/*
 * Hashes passwords with libsodium's crypto_pwhash_str at its interactive limits and checks typed
 * passwords against stored values. A stored value may be such a hash string or clear text from an
 * older row, and a clear match tells the caller to store a hash instead.
 */
#include "app/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace velorina {
namespace {

void requireSodium() {
    // sodium_init returns a negative value only on failure, so calling it again before each use is
    // harmless.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium não pôde ser iniciada");
    }
}

}  // namespace

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(u"$argon2");
}

QString hashPassword(const QString& password) {
    requireSodium();
    const QByteArray bytes = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string here, which fromLatin1 reads up to
    // the NUL.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("memória insuficiente para proteger a senha");
    }
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& typed, const QString& stored, bool* needsRehash) {
    if (needsRehash) {
        *needsRehash = false;
    }
    if (!isPasswordHash(stored)) {
        // needsRehash is set only on a match, so a wrong password never causes a rewrite.
        const bool same = typed == stored;
        if (needsRehash) {
            *needsRehash = same;
        }
        return same;
    }
    requireSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

}  // namespace velorina
