#pragma once

#include <QString>
#include <QStringView>

namespace velorina {

// Display patterns of stored telephone numbers in the lists.
inline constexpr QStringView kPhoneDisplayPattern = u"(00)####-####";
inline constexpr QStringView kMobileDisplayPattern = u"(00)#####-####";

// Shows a stored number through a pattern, filled from the right: each "#" takes a digit
// if one is left, each "0" takes a digit or shows a zero, the leftmost placeholder also
// takes every digit left over, and any other character is copied. The value is read as a
// number, so leading zeros are not digits of it. Text that is not a plain number (a mask,
// an already formatted number, an empty text) is returned unchanged.
QString formatStoredNumber(const QString& value, QStringView pattern);

}  // namespace velorina
