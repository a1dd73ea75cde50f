#pragma once

#include <QString>

namespace velorina {

// The letter code of a day of the month, stored beside the birth day so that days sort
// correctly as text: "1" is "A" ... "25" is "Z", "26" is "ZA" ... "31" is "ZF" (there is
// no "W": 22 is "V", 23 is "X"). A text other than "1".."31" ("01", "", "32") has none.
QString memberDayCode(const QString& dayText);

}  // namespace velorina
