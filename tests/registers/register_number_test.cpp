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

}  // namespace
}  // namespace velorina
