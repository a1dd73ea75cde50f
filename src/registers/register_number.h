#pragma once

#include <QString>

namespace velorina {

// The last number a register counter issued, read from its stored text: digits with
// digit-group separators ("1.000", or "1,000" from a file written elsewhere). A missing,
// empty or non-numeric text counts as 0, so the first number issued is 1.
qint64 lastIssuedNumber(const QString& stored);

// The number that follows the stored one, formatted "#,##0" ("999" gives "1.000").
QString nextRegisterNumber(const QString& stored);

}  // namespace velorina
