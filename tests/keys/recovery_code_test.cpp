/*
 * Tests drawing recovery codes and reading what a person types back in. A drawn code shows as six
 * groups of six characters from a 23-letter alphabet with look-alikes left out. readRecoveryCode
 * takes case, spacing and dash variations, and on failure reports Empty, WrongLength with the
 * count of characters typed, or WrongGroups naming groups from 1. The typo tests take drawn codes,
 * edit their shown text at positions found with at(), and check that the reading names the group
 * that was changed.
 */
#include "keys/recovery_code.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <vector>

namespace velorina {
namespace {

// Copies the code's text bytes into a QString, one Latin-1 character per byte, so tests can
// compare and edit it.
QString shown(const RecoveryCode& code) {
    const SecretBytes text = code.text();
    return QString::fromLatin1(text.chars(), static_cast<qsizetype>(text.size()));
}

// Several codes, so that the check is tried on many different groups.
std::vector<QString> someCodes() {
    // Twelve fresh codes, drawn again on each call.
    std::vector<QString> codes;
    for (int i = 0; i < 12; ++i) {
        codes.push_back(shown(RecoveryCode::generate()));
    }
    return codes;
}

// The position in the shown text of character index of group (both from 0).
int at(int group, int index) {
    // Each group takes its characters plus one dash. With groups of 6, at(2, 3) = 2 * 7 + 3 = 17.
    return group * (RecoveryCode::kGroupLength + 1) + index;
}

TEST(RecoveryCode, IsSixGroupsOfSixCharactersOfTheAlphabet) {
    // The pattern allows exactly six groups of six alphabet characters joined by single dashes,
    // with nothing before or after.
    const QRegularExpression form(
        QStringLiteral("^([%1]{6}-){5}[%1]{6}$").arg(RecoveryCode::alphabet().toString()));
    for (const QString& code : someCodes()) {
        EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
    }
}

TEST(RecoveryCode, AlphabetLeavesOutLookAlikes) {
    const QString alphabet = RecoveryCode::alphabet().toString();
    // 23 characters, none of the 13 look-alikes listed below.
    EXPECT_EQ(alphabet.size(), 23);
    for (const QChar c : QStringLiteral("0OQ1IL2Z5SBGV")) {
        EXPECT_FALSE(alphabet.contains(c)) << QString(c).toStdString();
    }
}

TEST(RecoveryCode, CodesDrawnAreDifferent) {
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        // Two hundred drawn codes must all be distinct.
        seen.insert(shown(RecoveryCode::generate()));
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(RecoveryCode, EveryCharacterOfTheAlphabetIsDrawn) {
    // 200 codes draw 6000 characters: every one of the 23 shows up, and none is missing
    // because of a fault in the draw.
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        for (const QChar c : shown(RecoveryCode::generate())) {
            seen.insert(c);
        }
    }
    // Dashes appear in the shown text, so they are dropped before the distinct characters are
    // counted.
    seen.remove(u'-');
    EXPECT_EQ(seen.size(), 23);
}

// Ways a person may type a right code.
struct WellTyped {
    const char* name;
    QString (*type)(const QString& code);
};

// Each entry turns a shown code into a variant that a person might type. All of them must read
// back to the same shown code.
const WellTyped kWellTyped[] = {
    {"as shown", [](const QString& code) { return code; }},
    {"lower case", [](const QString& code) { return code.toLower(); }},
    {"no dashes", [](const QString& code) { return QString(code).remove(u'-'); }},
    {"spaces for dashes", [](const QString& code) { return QString(code).replace(u'-', u' '); }},
    {"spaces around and doubled",
     [](const QString& code) {
         // Turns each dash into " -  " and adds leading spaces and a trailing tab, so spaces, tabs
         // and dashes may repeat and mix.
         return QStringLiteral("  ") +
                QString(code).replace(QStringLiteral("-"), QStringLiteral(" -  ")) +
                QStringLiteral("\t ");
     }},
    {"typographic dashes", [](const QString& code) { return QString(code).replace(u'-', u'–'); }},
    {"separators in other places",
     [](const QString& code) {
         QString plain = QString(code).remove(u'-');
         // Inserts from the end so that earlier positions don't shift. The 36 characters become
         // nine blocks of four, split at 32, 28, ..., 4, so separators need not fall on group
         // boundaries.
         for (int i = 32; i > 0; i -= 4) {
             plain.insert(i, u' ');
         }
         return plain;
     }},
    {"mixed case, no separators",
     [](const QString& code) {
         QString plain = QString(code).remove(u'-');
         // Lowers every even-indexed character, giving alternating case.
         for (int i = 0; i < plain.size(); i += 2) {
             plain[i] = plain[i].toLower();
         }
         return plain;
     }},
};

TEST(RecoveryCode, ReadsEveryWellTypedForm) {
    for (const QString& code : someCodes()) {
        for (const WellTyped& way : kWellTyped) {
            const RecoveryCodeReading reading = readRecoveryCode(way.type(code));
            // ASSERT stops at the first unreadable form, so its name and message are reported
            // once.
            ASSERT_TRUE(reading.ok()) << way.name << ": " << reading.message().toStdString();
            EXPECT_EQ(shown(*reading.code), code) << way.name;
            EXPECT_TRUE(reading.message().isEmpty());
        }
    }
}

TEST(RecoveryCode, EveryOneCharacterTypoNamesItsGroup) {
    // Every character of every group replaced by every other character of the alphabet,
    // and by the look-alikes left out of it.
    const QString others = RecoveryCode::alphabet().toString() + QStringLiteral("0O1IL5S2ZB");
    for (const QString& code : someCodes()) {
        for (int group = 0; group < RecoveryCode::kGroups; ++group) {
            for (int index = 0; index < RecoveryCode::kGroupLength; ++index) {
                for (const QChar other : others) {
                    QString typed = code;
                    // Putting a character in place of itself leaves the code right, so that case
                    // is skipped.
                    if (typed[at(group, index)] == other) {
                        continue;
                    }
                    typed[at(group, index)] = other;
                    const RecoveryCodeReading reading = readRecoveryCode(typed);
                    ASSERT_FALSE(reading.ok()) << typed.toStdString();
                    EXPECT_EQ(reading.problem, RecoveryCodeReading::Problem::WrongGroups);
                    // Groups are reported counting from 1, so index group appears as group + 1.
                    ASSERT_EQ(reading.wrongGroups, QList<int>{group + 1}) << typed.toStdString();
                    EXPECT_EQ(reading.message(),
                              QStringLiteral("O grupo %1 está errado.").arg(group + 1));
                }
            }
        }
    }
}

TEST(RecoveryCode, EverySwapOfNeighboursNamesItsGroup) {
    for (const QString& code : someCodes()) {
        for (int group = 0; group < RecoveryCode::kGroups; ++group) {
            for (int index = 0; index + 1 < RecoveryCode::kGroupLength; ++index) {
                QString typed = code;
                const int first = at(group, index);
                // Swapping two equal neighbours changes nothing, so those pairs are skipped.
                if (typed[first] == typed[first + 1]) {
                    continue;
                }
                std::swap(typed[first], typed[first + 1]);
                const RecoveryCodeReading reading = readRecoveryCode(typed);
                ASSERT_FALSE(reading.ok()) << typed.toStdString();
                EXPECT_EQ(reading.wrongGroups, QList<int>{group + 1}) << typed.toStdString();
            }
        }
    }
}

TEST(RecoveryCode, ASwapAcrossADashNamesBothGroups) {
    for (const QString& code : someCodes()) {
        QString typed = code;
        // With groups of 6, last = at(1, 5) = 12, last + 1 = 13 is the dash, and last + 2 = 14 is
        // the first character of the third group. The swap therefore touches groups 2 and 3.
        const int last = at(1, RecoveryCode::kGroupLength - 1);
        if (typed[last] == typed[last + 2]) {
            continue;
        }
        std::swap(typed[last], typed[last + 2]);
        EXPECT_EQ(readRecoveryCode(typed).wrongGroups, (QList<int>{2, 3})) << typed.toStdString();
    }
}

TEST(RecoveryCode, GroupsTypedInEachOthersPlaceAreNamed) {
    const QString code = shown(RecoveryCode::generate());
    QStringList groups = code.split(u'-');
    std::swap(groups[0], groups[3]);
    // If the two swapped groups happen to be equal, the typed code is still right and nothing is
    // checked.
    if (groups[0] != groups[3]) {
        EXPECT_EQ(readRecoveryCode(groups.join(u'-')).wrongGroups, (QList<int>{1, 4}));
    }
}

TEST(RecoveryCode, AGroupTypedShortOrLongIsNamed) {
    const QString code = shown(RecoveryCode::generate());
    QString shortGroup = code;
    // Removes position at(2, 3) = 17, so group 3 is left with five characters.
    shortGroup.remove(at(2, 3), 1);
    QString longGroup = code;
    // Inserts at at(4, 1) = 29, so group 5 ends up with seven characters.
    longGroup.insert(at(4, 1), u'A');
    QString twoGroups = code;
    twoGroups.remove(at(0, 0), 1);
    // After the first removal everything shifts left by one, so at(5, 0) - 1 = 34 is now the start
    // of group 6. Removing two characters leaves it with four. Six groups remain, so the reading
    // names groups 1 and 6 rather than a wrong length, even though only 33 characters are typed.
    twoGroups.remove(at(5, 0) - 1, 2);

    EXPECT_EQ(readRecoveryCode(shortGroup).wrongGroups, QList<int>{3});
    EXPECT_EQ(readRecoveryCode(longGroup).wrongGroups, QList<int>{5});
    const RecoveryCodeReading two = readRecoveryCode(twoGroups);
    EXPECT_EQ(two.wrongGroups, (QList<int>{1, 6}));
    EXPECT_EQ(two.message(), QStringLiteral("Os grupos 1 e 6 estão errados."));
}

TEST(RecoveryCode, WrongNumberOfGroupsOrCharacters) {
    const QString code = shown(RecoveryCode::generate());
    const QStringList groups = code.split(u'-');
    struct Case {
        const char* name;
        QString typed;
        int typedCharacters;
    };
    // A wrong count of dash-separated groups, or a dashless run that isn't 36 characters long, is
    // a length problem. The expected count excludes dashes: seven groups give 36 + 6 = 42.
    const Case cases[] = {
        {"five groups", QStringList(groups.mid(0, 5)).join(u'-'), 30},
        {"seven groups", code + QStringLiteral("-") + groups[0], 42},
        {"one group", groups[0], 6},
        {"a character short, no dashes", QString(code).remove(u'-').chopped(1), 35},
        {"a character more, no dashes", QString(code).remove(u'-') + QStringLiteral("A"), 37},
    };
    for (const Case& c : cases) {
        const RecoveryCodeReading reading = readRecoveryCode(c.typed);
        EXPECT_FALSE(reading.ok()) << c.name;
        EXPECT_EQ(reading.problem, RecoveryCodeReading::Problem::WrongLength) << c.name;
        EXPECT_EQ(reading.typedCharacters, c.typedCharacters) << c.name;
        EXPECT_EQ(reading.message(),
                  QStringLiteral("O código de recuperação tem 6 grupos de 6 letras ou "
                                 "algarismos, 36 ao todo; foram digitados %1. Confira se falta "
                                 "ou sobra algum.")
                      .arg(c.typedCharacters))
            << c.name;
    }
}

TEST(RecoveryCode, NothingTyped) {
    // Blank text, spaces alone, or spaces and dashes alone all count as nothing typed.
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral(" - - ")}) {
        const RecoveryCodeReading reading = readRecoveryCode(typed);
        EXPECT_EQ(reading.problem, RecoveryCodeReading::Problem::Empty);
        EXPECT_EQ(reading.message(), QStringLiteral("Digite o código de recuperação."));
    }
}

TEST(RecoveryCode, LettersOutsideAsciiMakeTheirGroupWrong) {
    QString typed = shown(RecoveryCode::generate());
    // Position at(3, 2) = 23 lies in the fourth group. An accented capital is not taken as the
    // plain letter beneath it.
    typed[at(3, 2)] = u'Ã';
    EXPECT_EQ(readRecoveryCode(typed).wrongGroups, QList<int>{4});
}

TEST(RecoveryCode, ManyWrongGroupsAreListed) {
    QString typed = shown(RecoveryCode::generate());
    for (const int group : {0, 1, 3}) {
        // 'O' is left out of the alphabet, so placing it at the start of groups 0, 1 and 3 makes
        // each one wrong whatever stood there. The message lists them from 1, joined with commas
        // and a final "e".
        typed[at(group, 0)] = u'O';
    }
    EXPECT_EQ(readRecoveryCode(typed).message(),
              QStringLiteral("Os grupos 1, 2 e 4 estão errados."));
}

}  // namespace
}  // namespace velorina
