#pragma once

#include <QString>

namespace velorina {

// The last number a register counter issued, read from its stored text: digits with
// digit-group separators ("1.000", or "1,000" from a file written elsewhere). A missing,
// empty or non-numeric text counts as 0, so the first number issued is 1.
qint64 lastIssuedNumber(const QString& stored);

// The number that follows the stored one, formatted "#,##0" ("999" gives "1.000").
QString nextRegisterNumber(const QString& stored);

// The number a registration stores, read inside its write (begun as the file's writer).
// shown is the number box's text, proposed from drawnLast, the counter's last number when
// the screen drew it; lastNow is the counter's last number as read in the write. While the
// box still shows the proposal, the number after lastNow is stored, since another station
// may have issued the proposal meanwhile; a number the user typed is stored as typed.
QString numberToIssue(const QString& shown, const QString& drawnLast, const QString& lastNow);

// What a registration adds to its success message when the number its screen proposed was
// issued by another station meanwhile and the new row took the next free one: the number
// to write down. Empty when the row was stored with the number shown.
QString numberTakenNotice(const QString& shown, const QString& stored);

}  // namespace velorina
