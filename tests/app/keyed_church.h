#pragma once

#include "keys/recovery_code.h"

#include <QString>
#include <QStringList>

namespace velorina::testing {

// A user of keyedChurch and the password the slot opens with.
struct ChurchUser {
    const char* name;
    const char* password;
};
inline constexpr ChurchUser kChurchUsers[] = {
    {"ana", "senha da ana"},
    {"bruno", "bruno-1234"},
    {"carla", "carla.2026"},
};
// A user the older file kept only as a hash of "protegida": no slot, waiting for a new
// password.
inline constexpr const char* kAwaitingUser = "dora";
inline constexpr const char* kChurchName = "IGREJA PRESBITERIANA DA PAZ";

// Puts a church, kChurchUsers with their passwords in clear (as an older file kept them) and
// kAwaitingUser in the fresh database of programFolder, and moves the file to a church key
// of its own as the first login does, with slots at the tests' low cost. Returns the
// recovery code; throws std::runtime_error when the move fails.
RecoveryCode keyedChurch(const QString& programFolder);

// The texts a church key and its code may be written as: the key's hex digits in either
// case, the code with and without its dashes.
QStringList secretForms(const RecoveryCode& code);

}  // namespace velorina::testing
