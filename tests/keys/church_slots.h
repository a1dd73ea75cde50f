#pragma once

#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "keys/slot_file.h"

#include <QString>

namespace velorina::testing {

// A church's key, its code and its slot file with three users, at the tests' low cost.
struct ChurchSlots {
    ChurchSlots();

    RecoveryCode code;
    ChurchKey key;
    SlotFile file;
};

// The users of ChurchSlots and their passwords.
struct UserPassword {
    const char* userName;
    const char* password;
};
inline constexpr UserPassword kUsers[] = {
    {"maria", "senha-da-maria"},
    {"joão", "Pão de açúcar"},
    {"secretaria", "12345678"},
};

// The shown text of a code.
QString shownCode(const RecoveryCode& code);

}  // namespace velorina::testing
