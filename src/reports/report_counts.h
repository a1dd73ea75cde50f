#pragma once

#include <QString>

namespace velorina {

// A member count as "##,#00": at least two digits, Brazilian thousands separator
// (0 -> "00", 7 -> "07", 1234 -> "1.234").
QString formatMemberTotal(double total);

// A count as "#,##0" (1234 -> "1.234"), rounded to the nearest whole number.
QString formatCount(double count);

// One third of the professing members of the main church, rounded to the nearest whole
// number: the members an assembly needs present.
QString quorumOf(const QString& sedeCount, const QString& divisor);

}  // namespace velorina
