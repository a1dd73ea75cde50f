/*
 * Maps a day-of-month text to its sortable code by comparing it with the decimal text of each day
 * from 1 to 31.
 */
#include "members/member_day_code.h"

#include <array>

namespace velorina {

QString memberDayCode(const QString& dayText) {
    static const std::array<QString, 31> codes{
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("C"),  QStringLiteral("D"),
        QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("G"),  QStringLiteral("H"),
        QStringLiteral("I"),  QStringLiteral("J"),  QStringLiteral("K"),  QStringLiteral("L"),
        QStringLiteral("M"),  QStringLiteral("N"),  QStringLiteral("O"),  QStringLiteral("P"),
        QStringLiteral("Q"),  QStringLiteral("R"),  QStringLiteral("S"),  QStringLiteral("T"),
        QStringLiteral("U"),  QStringLiteral("V"),  QStringLiteral("X"),  QStringLiteral("Y"),
        QStringLiteral("Z"),  QStringLiteral("ZA"), QStringLiteral("ZB"), QStringLiteral("ZC"),
        QStringLiteral("ZD"), QStringLiteral("ZE"), QStringLiteral("ZF")};
    for (size_t day = 1; day <= codes.size(); ++day) {
        // The comparison is exact, so "01", " 1" or "32" matches nothing and falls through to the
        // empty text.
        if (dayText == QString::number(day)) {
            // Day numbers start at 1 and the array at 0; for example, "26" gives codes[25], which
            // is "ZA".
            return codes.at(day - 1);
        }
    }
    return QString();
}

}  // namespace velorina
