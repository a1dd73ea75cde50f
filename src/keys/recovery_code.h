#pragma once

#include "keys/secret_bytes.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace velorina {

struct RecoveryCodeReading;

// The church's recovery code: 30 characters drawn at random from an alphabet of 23 (more
// than 135 bits), written as 6 groups of 5 such characters and a check character, for
// example "K7CP4X-M9TAWD-…". The alphabet leaves out the characters people confuse when
// they read or copy by hand (0, O, Q, 1, I, L, 2, Z, 5, S, B, G, V), so what is printed is
// what is typed. The check character of a group makes any one wrong
// character and any two neighbouring characters swapped in it show, and names the group.
class RecoveryCode {
  public:
    static constexpr int kGroups = 6;
    static constexpr int kGroupLength = 6;  // 5 drawn characters and the check character
    static constexpr int kLength = kGroups * kGroupLength;

    // The characters a code is written with.
    static QStringView alphabet();

    // A new code from the operating system's random source.
    static RecoveryCode generate();
    // The code whose 36 characters (as characters() gives them) are bytes, as kept sealed
    // inside the database; nothing when they are not a code.
    static std::optional<RecoveryCode> fromCharacters(const SecretBytes& bytes);

    // The code as printed and shown: the groups joined by dashes (41 ASCII characters).
    SecretBytes text() const;
    // The 36 characters without the dashes, which the church key is derived from.
    const SecretBytes& characters() const { return characters_; }

    bool operator==(const RecoveryCode& other) const {
        return characters_.equals(other.characters_);
    }

  private:
    explicit RecoveryCode(SecretBytes characters) : characters_(std::move(characters)) {}
    friend RecoveryCodeReading readRecoveryCode(QStringView typed);

    SecretBytes characters_;
};

// What reading a typed code gave: the code, or what is wrong with what was typed.
struct RecoveryCodeReading {
    enum class Problem {
        None,
        Empty,        // nothing typed
        WrongLength,  // not 6 groups of 6 characters, and the groups cannot be told apart
        WrongGroups,  // the groups named in wrongGroups do not check
    };

    std::optional<RecoveryCode> code;
    Problem problem = Problem::None;
    QList<int> wrongGroups;   // numbered from 1, in order
    int typedGroups = 0;      // groups as the separators typed made them
    int typedCharacters = 0;  // letters and digits typed, separators left out

    bool ok() const { return code.has_value(); }
    // The problem in the secretary's words, for instance "O grupo 3 está errado."; empty
    // when the code was read.
    QString message() const;
};

// Reads a code as a person typed it: lower case, spaces and dashes anywhere are accepted.
// Six groups split by separators are checked one by one, so a group typed one character
// short is named; otherwise the 36 characters are split into groups of 6.
RecoveryCodeReading readRecoveryCode(QStringView typed);

}  // namespace velorina
