#include "keys/sealed_secret.h"

#include "keys/sodium_ready.h"

#include <sodium.h>

namespace velorina {

namespace {

// Sealed bytes: this format's number, the nonce, then the box.
constexpr unsigned char kFormat = 1;
constexpr std::size_t kHeader = 1 + crypto_secretbox_NONCEBYTES;
// The derivation context (8 bytes) and number of the sealing key.
constexpr char kContext[crypto_kdf_CONTEXTBYTES + 1] = "VelSegr1";
constexpr std::uint64_t kSubkeyNumber = 1;

SecretBytes sealingKey(const ChurchKey& key) {
    readySodium();
    SecretBytes subkey(crypto_secretbox_KEYBYTES);
    crypto_kdf_derive_from_key(subkey.data(), subkey.size(), kSubkeyNumber, kContext,
                               key.bytes().data());
    return subkey;
}

}  // namespace

QByteArray sealUnderChurchKey(const ChurchKey& key, const SecretBytes& secret) {
    const SecretBytes subkey = sealingKey(key);
    QByteArray sealed(static_cast<qsizetype>(kHeader + crypto_secretbox_MACBYTES + secret.size()),
                      Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = kFormat;
    randombytes_buf(out + 1, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + kHeader, secret.data(), secret.size(), out + 1, subkey.data());
    return sealed;
}

std::optional<SecretBytes> openUnderChurchKey(const ChurchKey& key, QByteArrayView sealed) {
    if (static_cast<std::size_t>(sealed.size()) < kHeader + crypto_secretbox_MACBYTES ||
        static_cast<unsigned char>(sealed[0]) != kFormat) {
        return std::nullopt;
    }
    const SecretBytes subkey = sealingKey(key);
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t boxSize = static_cast<std::size_t>(sealed.size()) - kHeader;
    SecretBytes secret(boxSize - crypto_secretbox_MACBYTES);
    // A secret of no bytes still has its tag checked; the output is then never written.
    unsigned char empty = 0;
    unsigned char* out = secret.empty() ? &empty : secret.data();
    if (crypto_secretbox_open_easy(out, in + kHeader, boxSize, in + 1, subkey.data()) != 0) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace velorina
