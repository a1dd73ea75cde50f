#pragma once

#include <QStringView>

namespace velorina {

class Form;

// Gives each upper- or lower-case field of a screen its text-change rule on the screen's
// form, so text the program sets (a loaded row, a name read from the store) follows the same
// rule as typed text. Number fields (phone, area code, postal code) get none: a loaded
// value stays as stored.
void applyFieldRules(Form& form, QStringView screen);

}  // namespace velorina
