#pragma once

#include <QString>

namespace velorina {

// The input behaviours a register screen gives its text fields.
enum class FieldKind {
    AreaCode,     // "(  )", two digits
    ShortPhone,   // "____-____", eight digits
    ShortMobile,  // "_____-____", nine digits
    FullPhone,    // "(__)____-____", area code and eight digits
    FullMobile,   // "(__)_____-____", area code and nine digits
    PostalCode,   // "__.___-___", typed by hand
    UpperCase,    // what is typed turns into upper case
    LowerCase,    // what is typed turns into lower case
};

// The text a masked field shows while it is empty; empty for the upper- and lower-case kinds.
QString fieldMask(FieldKind kind);

bool hasMask(FieldKind kind);

// Whether the field reacts to each character key (digits only, separators as typed).
bool filtersKeys(FieldKind kind);

}  // namespace velorina
