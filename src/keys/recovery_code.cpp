#include "keys/recovery_code.h"

#include "keys/sodium_ready.h"

#include <QChar>
#include <QStringList>

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace velorina {

namespace {

// 23 characters: a prime count, so that the weighted sum below tells every one-character
// change and every swap of neighbours apart from a right group.
constexpr char kAlphabet[] = "346789ACDEFHJKMNPRTUWXY";
constexpr int kAlphabetSize = 23;
static_assert(sizeof(kAlphabet) - 1 == kAlphabetSize);
constexpr int kDrawnPerGroup = RecoveryCode::kGroupLength - 1;

// The value of a character in the alphabet, or -1.
int valueOf(char c) {
    for (int i = 0; i < kAlphabetSize; ++i) {
        if (kAlphabet[i] == c) {
            return i;
        }
    }
    return -1;
}

// A group checks when the sum of its values weighted 1..6, plus the group's number, is a
// multiple of 23. Distinct weights below 23 show any one changed value; weights one apart
// show any swap of neighbours (the sum changes by the difference of the two values). The
// group's number in the sum shows a group typed in the place of another.
int weightedSum(const unsigned char* group, int count, int groupIndex) {
    int sum = groupIndex + 1;
    for (int i = 0; i < count; ++i) {
        sum += (i + 1) * valueOf(static_cast<char>(group[i]));
    }
    return sum % kAlphabetSize;
}

// The check character that completes the first 5 characters of a group.
char checkCharacter(const unsigned char* group, int groupIndex) {
    const int partial = weightedSum(group, kDrawnPerGroup, groupIndex);
    // 6 * check + partial = 0 (mod 23); the inverse of 6 modulo 23 is 4.
    const int check = ((kAlphabetSize - partial) * 4) % kAlphabetSize;
    return kAlphabet[check];
}

bool groupChecks(const unsigned char* group, int groupIndex) {
    for (int i = 0; i < RecoveryCode::kGroupLength; ++i) {
        if (valueOf(static_cast<char>(group[i])) < 0) {
            return false;
        }
    }
    return weightedSum(group, RecoveryCode::kGroupLength, groupIndex) == 0;
}

bool isSeparator(QChar c) {
    return c.isSpace() || c == u'-' || c.category() == QChar::Punctuation_Dash;
}

// One group as typed: where its characters start in the typed characters and how many.
struct TypedGroup {
    std::size_t start = 0;
    std::size_t length = 0;
};

}  // namespace

QStringView RecoveryCode::alphabet() {
    static const QString text = QString::fromLatin1(kAlphabet);
    return text;
}

RecoveryCode RecoveryCode::generate() {
    readySodium();
    SecretBytes characters(kLength);
    unsigned char* out = characters.data();
    for (int group = 0; group < kGroups; ++group) {
        unsigned char* start = out + group * kGroupLength;
        for (int i = 0; i < kDrawnPerGroup; ++i) {
            start[i] = static_cast<unsigned char>(kAlphabet[randombytes_uniform(kAlphabetSize)]);
        }
        start[kDrawnPerGroup] = static_cast<unsigned char>(checkCharacter(start, group));
    }
    return RecoveryCode(std::move(characters));
}

std::optional<RecoveryCode> RecoveryCode::fromCharacters(const SecretBytes& bytes) {
    if (bytes.size() != static_cast<std::size_t>(kLength)) {
        return std::nullopt;
    }
    for (int group = 0; group < kGroups; ++group) {
        if (!groupChecks(bytes.data() + group * kGroupLength, group)) {
            return std::nullopt;
        }
    }
    return RecoveryCode(bytes.clone());
}

SecretBytes RecoveryCode::text() const {
    SecretBytes shown(kLength + kGroups - 1);
    unsigned char* out = shown.data();
    for (int group = 0; group < kGroups; ++group) {
        if (group > 0) {
            *out++ = '-';
        }
        for (int i = 0; i < kGroupLength; ++i) {
            *out++ = characters_.data()[group * kGroupLength + i];
        }
    }
    return shown;
}

RecoveryCodeReading readRecoveryCode(QStringView typed) {
    RecoveryCodeReading reading;
    // The typed letters and digits, upper-cased, and the groups the separators make. A
    // character outside ASCII is kept as a character no group accepts.
    SecretBytes characters(static_cast<std::size_t>(typed.size()));
    std::size_t count = 0;
    std::vector<TypedGroup> groups;
    bool inGroup = false;
    for (const QChar c : typed) {
        if (isSeparator(c)) {
            inGroup = false;
            continue;
        }
        if (!inGroup) {
            groups.push_back({count, 0});
            inGroup = true;
        }
        const char16_t upper = c.toUpper().unicode();
        characters.data()[count++] = upper < 0x80 ? static_cast<unsigned char>(upper) : '?';
        ++groups.back().length;
    }
    reading.typedGroups = static_cast<int>(groups.size());
    reading.typedCharacters = static_cast<int>(count);
    if (count == 0) {
        reading.problem = RecoveryCodeReading::Problem::Empty;
        return reading;
    }

    const bool groupsAsTyped =
        groups.size() == static_cast<std::size_t>(RecoveryCode::kGroups) &&
        (count != static_cast<std::size_t>(RecoveryCode::kLength) ||
         std::all_of(groups.begin(), groups.end(), [](const TypedGroup& group) {
             return group.length == static_cast<std::size_t>(RecoveryCode::kGroupLength);
         }));
    if (!groupsAsTyped) {
        if (count != static_cast<std::size_t>(RecoveryCode::kLength)) {
            reading.problem = RecoveryCodeReading::Problem::WrongLength;
            return reading;
        }
        // Typed with no separators, or with them in other places: split every 6.
        groups.clear();
        for (int group = 0; group < RecoveryCode::kGroups; ++group) {
            groups.push_back({static_cast<std::size_t>(group * RecoveryCode::kGroupLength),
                              static_cast<std::size_t>(RecoveryCode::kGroupLength)});
        }
    }

    for (int group = 0; group < RecoveryCode::kGroups; ++group) {
        const TypedGroup& typedGroup = groups[static_cast<std::size_t>(group)];
        if (typedGroup.length != static_cast<std::size_t>(RecoveryCode::kGroupLength) ||
            !groupChecks(characters.data() + typedGroup.start, group)) {
            reading.wrongGroups << group + 1;
        }
    }
    if (!reading.wrongGroups.isEmpty()) {
        reading.problem = RecoveryCodeReading::Problem::WrongGroups;
        return reading;
    }

    SecretBytes code(RecoveryCode::kLength);
    for (int group = 0; group < RecoveryCode::kGroups; ++group) {
        const TypedGroup& typedGroup = groups[static_cast<std::size_t>(group)];
        std::copy_n(characters.data() + typedGroup.start, RecoveryCode::kGroupLength,
                    code.data() + group * RecoveryCode::kGroupLength);
    }
    reading.code = RecoveryCode(std::move(code));
    return reading;
}

QString RecoveryCodeReading::message() const {
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::Empty:
            return QStringLiteral("Digite o código de recuperação.");
        case Problem::WrongLength:
            return QStringLiteral(
                       "O código de recuperação tem %1 grupos de %2 letras ou algarismos, "
                       "%3 ao todo; %4. Confira se falta ou sobra algum.")
                .arg(RecoveryCode::kGroups)
                .arg(RecoveryCode::kGroupLength)
                .arg(RecoveryCode::kLength)
                .arg(typedCharacters == 1
                         ? QStringLiteral("foi digitado 1")
                         : QStringLiteral("foram digitados %1").arg(typedCharacters));
        case Problem::WrongGroups:
            break;
    }
    if (wrongGroups.size() == 1) {
        return QStringLiteral("O grupo %1 está errado.").arg(wrongGroups.front());
    }
    QStringList numbers;
    for (int i = 0; i + 1 < wrongGroups.size(); ++i) {
        numbers << QString::number(wrongGroups[i]);
    }
    return QStringLiteral("Os grupos %1 e %2 estão errados.")
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(wrongGroups.back());
}

}  // namespace velorina
