#pragma once

#include <QString>

namespace velorina {

// Users' passwords are kept as Argon2id hashes, never in the clear.
QString hashPassword(const QString& password);

// True when typed matches stored. A stored value that is not a hash (a row from an older
// file) is compared exactly; needsRehash then tells the caller to store a hash instead.
bool passwordMatches(const QString& typed, const QString& stored, bool* needsRehash = nullptr);

bool isPasswordHash(const QString& stored);

}  // namespace velorina
