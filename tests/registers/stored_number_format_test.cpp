/*
 * Runs formatStoredNumber over a table of stored texts and display patterns: digits fill the
 * pattern's placeholders from the right, leftover digits go into the leftmost placeholder, and
 * text that already carries the pattern's punctuation, or is empty, comes back unchanged.
 */
#include <gtest/gtest.h>

#include "registers/stored_number_format.h"

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(StoredNumberFormat, FillsThePatternFromTheRightAndLeavesOtherTextAlone) {
    const struct {
        QString stored;
        QStringView pattern;
        QString shown;
    } rows[] = {
        {u"1234567890"_s, kPhoneDisplayPattern, u"(12)3456-7890"_s},
        // Digits left over go to the leftmost placeholder.
        {u"11987654321"_s, kPhoneDisplayPattern, u"(119)8765-4321"_s},
        {u"11987654321"_s, kMobileDisplayPattern, u"(11)98765-4321"_s},
        // "0" shows a zero where no digit is left, "#" shows nothing.
        {u"12345678"_s, kPhoneDisplayPattern, u"(00)1234-5678"_s},
        {u"123"_s, kPhoneDisplayPattern, u"(00)-123"_s},
        {u"(__)____-____"_s, kPhoneDisplayPattern, u"(__)____-____"_s},
        {u"(12)3456-7890"_s, kPhoneDisplayPattern, u"(12)3456-7890"_s},
        {u"(11)98765-4321"_s, kMobileDisplayPattern, u"(11)98765-4321"_s},
        {u""_s, kPhoneDisplayPattern, u""_s},
    };
    for (const auto& row : rows) {
        // The streamed note names both the stored text and the pattern, so a failure points
        // straight at its row in the table.
        EXPECT_EQ(formatStoredNumber(row.stored, row.pattern), row.shown)
            << row.stored.toStdString() << " through " << row.pattern.toString().toStdString();
    }
}

}  // namespace
}  // namespace velorina
