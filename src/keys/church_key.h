#pragma once

#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"

#include <QString>

#include <optional>

namespace velorina {

// The key the church's database file is enciphered with: 32 random bytes, derived from the
// recovery code, given to the engine as a raw key (no password-based derivation when the
// file opens). It is never written anywhere in clear; the bytes are wiped when the object
// is destroyed.
class ChurchKey {
  public:
    static constexpr std::size_t kSize = 32;

    // The key a recovery code stands for: a fast keyed hash of its characters (the code
    // already carries full entropy) under this program's own context, so the same code
    // always gives the same key.
    static ChurchKey fromRecoveryCode(const RecoveryCode& code);
    // A key opened from a slot or a sealed copy; nothing when it has not 32 bytes.
    static std::optional<ChurchKey> fromBytes(SecretBytes bytes);

    const SecretBytes& bytes() const { return bytes_; }
    ChurchKey clone() const { return ChurchKey(bytes_.clone()); }

    // The key as the file's engine takes a raw key through sqlite3_key (or PRAGMA key):
    // x'<64 hex digits>', quotes included. Given to a connection in place of a password.
    SecretBytes sqlcipherKey() const;
    // The same, as the text SqliteConnection takes. Wipe it with wipeText after use.
    QString sqlcipherKeyText() const;

    // An identifier of the key that reveals nothing of it: a keyed hash of a fixed text
    // under the key, 32 hex digits. Equal keys give equal ids, different keys different
    // ones. Kept beside the file and in the list of copies, so a file enciphered with
    // another key is told from a damaged one.
    QString id() const;

    bool operator==(const ChurchKey& other) const { return bytes_.equals(other.bytes_); }

  private:
    explicit ChurchKey(SecretBytes bytes) : bytes_(std::move(bytes)) {}

    SecretBytes bytes_;
};

}  // namespace velorina
