/*
 * Turns a recovery code or stored bytes into a church key, and renders a key for the engine or as
 * an id, using libsodium, which readySodium prepares before each hashing method. fromRecoveryCode
 * hashes the code's characters to 32 bytes with BLAKE2b under the program's personalisation and a
 * fixed salt, so equal codes give equal keys. fromBytes accepts only input of exactly 32 bytes.
 */
#include "keys/church_key.h"

#include "keys/sodium_ready.h"

#include <sodium.h>

#include <cstring>

namespace velorina {

namespace {

// The personalisation of the hash that turns a recovery code into the key (16 bytes).
constexpr unsigned char kCodePersonal[crypto_generichash_blake2b_PERSONALBYTES] = {
    'v', 'e', 'l', 'o', 'r', 'i', 'n', 'a', '.', 'c', 'o', 'd', 'i', 'g', 'o', '1'};
// The text whose hash under the key is the key's id.
constexpr char kIdContext[] = "velorina: identificador da chave da igreja, versao 1";
constexpr std::size_t kIdSize = 16;

}  // namespace

ChurchKey ChurchKey::fromRecoveryCode(const RecoveryCode& code) {
    readySodium();
    SecretBytes key(kSize);
    const unsigned char salt[crypto_generichash_blake2b_SALTBYTES] = {};
    crypto_generichash_blake2b_salt_personal(key.data(), kSize, code.characters().data(),
                                             code.characters().size(), nullptr, 0, salt,
                                             kCodePersonal);
    return ChurchKey(std::move(key));
}

std::optional<ChurchKey> ChurchKey::fromBytes(SecretBytes bytes) {
    if (bytes.size() != kSize) {
        return std::nullopt;
    }
    return ChurchKey(std::move(bytes));
}

SecretBytes ChurchKey::sqlcipherKey() const {
    // x' + 64 hex digits + ' and the terminating zero sodium_bin2hex writes.
    SecretBytes text(2 + kSize * 2 + 1 + 1);
    char* out = reinterpret_cast<char*>(text.data());
    out[0] = 'x';
    out[1] = '\'';
    sodium_bin2hex(out + 2, kSize * 2 + 1, bytes_.data(), kSize);
    out[2 + kSize * 2] = '\'';
    // The buffer is 68 bytes. sodium_bin2hex puts 64 digits at 2..65 and its zero at 66, which the
    // closing quote then overwrites. Copying all but the last byte leaves the 67 bytes x'…' with
    // no terminating zero.
    SecretBytes exact(text.data(), text.size() - 1);
    return exact;
}

QString ChurchKey::sqlcipherKeyText() const {
    const SecretBytes text = sqlcipherKey();
    return QString::fromLatin1(text.chars(), static_cast<qsizetype>(text.size()));
}

QString ChurchKey::id() const {
    readySodium();
    unsigned char id[kIdSize];
    // The fixed context is the message and the church key is the hash key, so the 16-byte result
    // (32 hex digits) changes with the key while the message stays the same.
    crypto_generichash(id, kIdSize, reinterpret_cast<const unsigned char*>(kIdContext),
                       std::strlen(kIdContext), bytes_.data(), kSize);
    char hex[kIdSize * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, id, kIdSize);
    return QString::fromLatin1(hex);
}

}  // namespace velorina
