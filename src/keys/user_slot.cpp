/*
 * Builds and opens the per-user slots through which a password recovers the church key.
 * makeUserSlot makes a key pair and seals its secret half with XChaCha20-Poly1305 under an
 * Argon2id key derived from the password. It then seals the church key to the public half with a
 * sealed box and sums the fields into a checksum. openUserSlot checks that checksum first, so a
 * damaged slot is told from a wrong password, and then reverses the seals. resealToSlot swaps only
 * the sealed church key and refreshes the checksum, with no password, and every entry point calls
 * readySodium before using libsodium.
 */
#include "keys/user_slot.h"

#include "keys/password_rule.h"
#include "keys/sodium_ready.h"

#include <sodium.h>

#include <cstring>

namespace velorina {

namespace {

// Sixteen bytes is the shortest output crypto_generichash accepts.
constexpr std::size_t kChecksumSize = 16;
// The sealed secret half is laid out as the nonce, then the ciphertext of the secret key, then the
// Poly1305 tag; with libsodium's sizes that is 24 + 32 + 16 = 72 bytes.
constexpr std::size_t kSealedSecretKeySize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                                             crypto_box_SECRETKEYBYTES +
                                             crypto_aead_xchacha20poly1305_ietf_ABYTES;
// A sealed box adds an ephemeral public key and a MAC to the plaintext, so its length is fixed by
// ChurchKey::kSize.
constexpr std::size_t kSealedChurchKeySize = crypto_box_SEALBYTES + ChurchKey::kSize;
// Bound to the sealed secret half with its public half, so neither is swapped alone.
constexpr char kSealContext[] = "velorina: chave do usuario, versao 1";
// Puts the checksum's hash in its own domain, apart from any other hash of the same bytes.
constexpr char kChecksumContext[] = "velorina: conferencia do slot, versao 1";

const unsigned char* bytesOf(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

std::size_t sizeOf(const QByteArray& bytes) {
    return static_cast<std::size_t>(bytes.size());
}

QByteArray randomBytes(std::size_t size) {
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    randombytes_buf(bytes.data(), size);
    return bytes;
}

// Writes the value in a fixed width and byte order so the checksum does not depend on the machine;
// for example, 65536 gives 00 00 01 00 00 00 00 00.
QByteArray littleEndian(quint64 value) {
    QByteArray bytes(8, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// The additional data the secret half is sealed with: the context and the public half.
QByteArray sealedWith(const QByteArray& publicKey) {
    return QByteArray(kSealContext) + publicKey;
}

// Argon2id of the password (in Unicode's composed form, so an accented letter typed either
// way is the same password) into a key of the sealing's size. False when Argon2id cannot
// have the memory it asks for.
bool passwordKey(SecretBytes& key, QStringView password, const QByteArray& salt,
                 const SlotCost& cost) {
    // Both copies of the password text are wiped before the hash runs, and only the UTF-8 bytes in
    // SecretBytes remain.
    QString typed = password.toString();
    QString composed = typed.normalized(QString::NormalizationForm_C);
    const SecretBytes utf8 = SecretBytes::fromUtf8(composed);
    // The composed text may share its characters with the typed one: wiped in this order,
    // both are.
    wipeText(composed);
    wipeText(typed);
    // An empty password still hands crypto_pwhash a valid pointer, with length zero.
    static const char kNothing = 0;
    // crypto_pwhash fails, for example, when it cannot allocate memLimit bytes; that is reported
    // as false.
    return crypto_pwhash(key.data(), key.size(), utf8.empty() ? &kNothing : utf8.chars(),
                         utf8.size(), bytesOf(salt), cost.opsLimit(),
                         static_cast<std::size_t>(cost.memLimit()),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Whether the fields have the sizes the format gives them and a cost Argon2id can run.
bool wellFormed(const UserSlot& slot) {
    // openUserSlot and resealToSlot read these fields at fixed lengths, so the sizes must be
    // confirmed before any pointer into them is used.
    return sizeOf(slot.publicKey) == crypto_box_PUBLICKEYBYTES &&
           sizeOf(slot.salt) == crypto_pwhash_SALTBYTES &&
           sizeOf(slot.sealedSecretKey) == kSealedSecretKeySize &&
           sizeOf(slot.sealedChurchKey) == kSealedChurchKeySize &&
           sizeOf(slot.checksum) == kChecksumSize &&
           SlotCost::recorded(slot.opsLimit, slot.memLimit).has_value();
}

bool sealChurchKey(UserSlot& slot, const ChurchKey& key) {
    QByteArray sealed(static_cast<qsizetype>(kSealedChurchKeySize), Qt::Uninitialized);
    if (crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data()), key.bytes().data(),
                        ChurchKey::kSize, bytesOf(slot.publicKey)) != 0) {
        return false;
    }
    // The slot is changed only after the seal succeeds, so a failure leaves it as it was.
    slot.sealedChurchKey = sealed;
    // The sealed church key is covered by the checksum, so the checksum must be recomputed after
    // every new seal.
    slot.checksum = slot.expectedChecksum();
    return true;
}

}  // namespace

QByteArray UserSlot::expectedChecksum() const {
    readySodium();
    // The user name is left out, so renaming a user does not break the slot. Costs enter as 8-byte
    // little-endian words, and the hash is unkeyed (null key).
    const QByteArray summed = QByteArray(kChecksumContext) + publicKey + littleEndian(opsLimit) +
                              littleEndian(memLimit) + salt + sealedSecretKey + sealedChurchKey;
    QByteArray sum(static_cast<qsizetype>(kChecksumSize), Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), kChecksumSize, bytesOf(summed),
                       sizeOf(summed), nullptr, 0);
    return sum;
}

SlotMaking makeUserSlot(const QString& userName, QStringView password, const ChurchKey& key,
                        const SlotCost& cost) {
    readySodium();
    SlotMaking making;
    // When the cost skips the password rule, the refusal stays empty and the rule is not
    // consulted.
    if (!cost.skipsPasswordRule()) {
        making.refusal = passwordRefusal(password);
    }
    if (!making.refusal.isEmpty()) {
        return making;
    }
    if (!cost.mayMakeSlots()) {
        making.refusal =
            QStringLiteral("A proteção da senha ficaria mais fraca do que o programa permite.");
        return making;
    }

    UserSlot slot;
    slot.userName = userName;
    slot.opsLimit = cost.opsLimit();
    slot.memLimit = cost.memLimit();
    // Each slot gets a fresh salt, so the same password in two slots yields different sealing
    // keys.
    slot.salt = randomBytes(crypto_pwhash_SALTBYTES);

    slot.publicKey = QByteArray(crypto_box_PUBLICKEYBYTES, Qt::Uninitialized);
    SecretBytes secretKey(crypto_box_SECRETKEYBYTES);
    crypto_box_keypair(reinterpret_cast<unsigned char*>(slot.publicKey.data()), secretKey.data());

    SecretBytes sealingKey(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    // A failure here returns before any sealed field is set, and no slot is handed out.
    if (!passwordKey(sealingKey, password, slot.salt, cost)) {
        making.refusal = QStringLiteral(
            "Não há memória livre para proteger a senha. Feche outros programas e tente de "
            "novo.");
        return making;
    }
    // The random nonce fills the first 24 bytes; resize keeps them and extends the array to 72.
    // The encryption writes its ciphertext and tag after the nonce and reads the nonce from the
    // start.
    slot.sealedSecretKey = randomBytes(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    slot.sealedSecretKey.resize(static_cast<qsizetype>(kSealedSecretKeySize));
    auto* sealed = reinterpret_cast<unsigned char*>(slot.sealedSecretKey.data());
    const QByteArray additional = sealedWith(slot.publicKey);
    // The output length is not read back because it is always the secret key size plus the tag.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr, secretKey.data(),
        secretKey.size(), bytesOf(additional), sizeOf(additional), nullptr, sealed,
        sealingKey.data());

    if (!sealChurchKey(slot, key)) {
        making.refusal = QStringLiteral("Não foi possível proteger a chave da igreja.");
        return making;
    }
    making.slot = std::move(slot);
    return making;
}

SlotOpening openUserSlot(const UserSlot& slot, QStringView password) {
    readySodium();
    SlotOpening opening;
    // The checksum is checked before Argon2id runs, so a damaged slot is reported without spending
    // the password's cost.
    if (!wellFormed(slot) || slot.checksum != slot.expectedChecksum()) {
        opening.status = SlotOpening::Status::DamagedSlot;
        return opening;
    }
    // The optional has a value here, because wellFormed has already required SlotCost::recorded to
    // accept these limits.
    const SlotCost cost = *SlotCost::recorded(slot.opsLimit, slot.memLimit);
    SecretBytes sealingKey(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    if (!passwordKey(sealingKey, password, slot.salt, cost)) {
        opening.status = SlotOpening::Status::NotEnoughMemory;
        return opening;
    }

    const auto* sealed = bytesOf(slot.sealedSecretKey);
    const QByteArray additional = sealedWith(slot.publicKey);
    SecretBytes secretKey(crypto_box_SECRETKEYBYTES);
    // The checksum has already matched, so a failed tag here is taken as a wrong password rather
    // than damage.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            secretKey.data(), nullptr, nullptr,
            sealed + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            kSealedSecretKeySize - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            bytesOf(additional), sizeOf(additional), sealed, sealingKey.data()) != 0) {
        opening.status = SlotOpening::Status::WrongPassword;
        return opening;
    }

    // The secret half must be the public half's: a slot pieced together from two is damaged.
    unsigned char derivedPublic[crypto_box_PUBLICKEYBYTES];
    // Recomputes the public key from the decrypted secret so it can be compared with the stored
    // one.
    crypto_scalarmult_base(derivedPublic, secretKey.data());
    SecretBytes churchKey(ChurchKey::kSize);
    // sodium_memcmp compares in time independent of where the bytes differ; a mismatch or a sealed
    // key that will not open both count as damage.
    if (sodium_memcmp(derivedPublic, bytesOf(slot.publicKey), crypto_box_PUBLICKEYBYTES) != 0 ||
        crypto_box_seal_open(churchKey.data(), bytesOf(slot.sealedChurchKey), kSealedChurchKeySize,
                             bytesOf(slot.publicKey), secretKey.data()) != 0) {
        opening.status = SlotOpening::Status::DamagedSlot;
        return opening;
    }
    opening.key = ChurchKey::fromBytes(std::move(churchKey));
    opening.status = SlotOpening::Status::Opened;
    return opening;
}

void spendLikeASlot(const SlotCost& cost) {
    readySodium();
    static const unsigned char kSalt[crypto_pwhash_SALTBYTES] = {};
    static const char kPassword[] = "velorina: nenhum usuario";
    // Uses the same key size and cost as a real opening, so the time matches that of a wrong
    // password.
    SecretBytes discarded(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    // The result is thrown away; only the time it takes matters.
    [[maybe_unused]] const int spent = crypto_pwhash(
        discarded.data(), discarded.size(), kPassword, std::strlen(kPassword), kSalt,
        cost.opsLimit(), static_cast<std::size_t>(cost.memLimit()), crypto_pwhash_ALG_ARGON2ID13);
}

bool resealToSlot(UserSlot& slot, const ChurchKey& key) {
    readySodium();
    // A damaged slot stays as it is: a new checksum would make it pass for a whole one.
    if (!wellFormed(slot) || slot.checksum != slot.expectedChecksum()) {
        return false;
    }
    return sealChurchKey(slot, key);
}

}  // namespace velorina
