#pragma once

#include <QString>
#include <QStringView>

#include "registers/field_kind.h"

namespace velorina {

// The most digits a phone or area-code field holds: two for an area code, nine for a
// number without its area code, eleven for a mobile with its area code.
int mostPhoneDigits(FieldKind kind);

// Whether the text holds only digits and the characters a phone mask is made of, so that
// its digits can be laid out again; any other text is kept as it stands.
bool isPhoneShaped(QStringView text);

// The digits of a text, in order.
QString phoneDigits(QStringView text);

// The digits laid out in the mask that fits their number: "(81)" for an area code,
// "3222-4444" or "99222-4444" without the area code, "(81)3222-4444" or "(81)99222-4444"
// with it. Fewer digits show as far as they go ("(81)322").
QString maskedPhone(FieldKind kind, QStringView digits);

// How a stored phone or area code shows in its field: a plain number of a length the field
// takes is laid out in its mask; anything else (a mask, a number already laid out, a text
// that fits no mask) shows as it is stored.
QString shownPhone(FieldKind kind, const QString& stored);

// How a stored phone prints: a mask with no digit in it ("(__)_____-____") prints as
// nothing, since no number was typed; anything else as it is stored.
QString printedPhone(const QString& stored);

}  // namespace velorina
