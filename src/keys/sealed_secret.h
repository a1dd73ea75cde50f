#pragma once

#include "keys/church_key.h"
#include "keys/secret_bytes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace velorina {

// A secret sealed under the church key (the recovery code kept inside the database, so a
// logged-in user can print the sheet again): authenticated encryption (XSalsa20-Poly1305)
// with a random nonce, under a key derived from the church key for this use alone. The
// sealed bytes reveal nothing and may be stored anywhere.
QByteArray sealUnderChurchKey(const ChurchKey& key, const SecretBytes& secret);

// The secret back; nothing when the key is another or the sealed bytes were changed.
std::optional<SecretBytes> openUnderChurchKey(const ChurchKey& key, QByteArrayView sealed);

}  // namespace velorina
