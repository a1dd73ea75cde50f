// The next register number follows the stored last one, whatever digit grouping it was
// stored with, and starts at 1 when nothing usable is stored.
#include "registers/register_number.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

TEST(RegisterNumber, NextFollowsTheStoredLastNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"9", "10"},        {"10", "11"},   {"999", "1.000"},           {"1.000", "1.001"},
        {"1,000", "1.001"}, {" 41 ", "42"}, {"1.234.567", "1.234.568"}, {"", "1"},
        {"abc", "1"},       {"12a", "1"},
    };
    for (const auto& [stored, next] : cases) {
        EXPECT_EQ(nextRegisterNumber(QString::fromUtf8(stored)), QString::fromUtf8(next))
            << "stored " << stored;
    }
}

// The box still showing the proposal takes the number after the counter as read in the
// registration's own write (another station may have moved it since the draw); a number
// the user typed stays hers, and the notice names the number actually given.
TEST(RegisterNumber, TheProposalFollowsTheCounterReadInTheWrite) {
    const struct {
        const char* shown;
        const char* drawnLast;
        const char* lastNow;
        const char* issued;
    } cases[] = {
        {"8", "7", "7", "8"},    {"8", "7", "12", "13"}, {"1.000", "999", "1.004", "1.005"},
        {"50", "7", "12", "50"}, {"7", "7", "12", "7"},  {"", "", "3", ""},
    };
    for (const auto& c : cases) {
        const QString shown = QString::fromUtf8(c.shown);
        const QString issued =
            numberToIssue(shown, QString::fromUtf8(c.drawnLast), QString::fromUtf8(c.lastNow));
        EXPECT_EQ(issued, QString::fromUtf8(c.issued)) << c.shown << " " << c.lastNow;
        EXPECT_EQ(numberTakenNotice(shown, issued).isEmpty(), shown == issued);
    }
    EXPECT_EQ(numberTakenNotice(QStringLiteral("8"), QStringLiteral("13")),
              QStringLiteral(".\r\nO número 8 já foi dado em outra estação; este cadastro "
                             "recebeu o número 13."));
}

}  // namespace
}  // namespace velorina
