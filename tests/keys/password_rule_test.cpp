/*
 * Checks that passwordRefusal accepts any password of eight characters or more with an empty
 * string, and refuses shorter ones with one fixed Portuguese message.
 */
#include "keys/password_rule.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

const QString kRefusal = QStringLiteral("A senha precisa ter pelo menos 8 caracteres.");

TEST(PasswordRule, NeedsEightCharacters) {
    struct Case {
        const char* name;
        QString password;
        bool accepted;
    };
    // Seven letters with combining accents are 14 code points, and seven letters outside the basic
    // plane are 14 UTF-16 units. Both are refused, so the rule counts what a reader sees as one
    // character. Spaces count like any other character.
    const Case cases[] = {
        {"empty", QString(), false},
        {"seven", QStringLiteral("1234567"), false},
        {"seven spaces", QStringLiteral("       "), false},
        {"eight", QStringLiteral("12345678"), true},
        {"eight spaces", QStringLiteral("        "), true},
        {"eight accented", QStringLiteral("áéíóúçãõ"), true},
        {"seven accented letters typed with combining accents",
         QStringLiteral("a\u0301e\u0301i\u0301o\u0301u\u0301c\u0327a\u0303"), false},
        {"seven letters outside the basic plane", QString::fromUtf8("𝒜𝒜𝒜𝒜𝒜𝒜𝒜"), false},
        {"eight letters outside the basic plane", QString::fromUtf8("𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜"), true},
        {"long", QStringLiteral("uma senha comprida de verdade"), true},
    };
    for (const Case& c : cases) {
        // Accepted passwords must give an empty string. Every refusal must match kRefusal exactly.
        EXPECT_EQ(passwordRefusal(c.password), c.accepted ? QString() : kRefusal) << c.name;
    }
}

}  // namespace
}  // namespace velorina
