#pragma once

#include <QStringView>

namespace velorina {

class Form;

// Gives each upper- or lower-case field of a screen its text-change rule on the screen's
// form, so text the program sets (a loaded row, a name read from the store) follows the same
// rule as typed text. A phone or area code read as a plain number shows in its mask and is
// kept as stored until edited; a postal code shows as stored.
void applyFieldRules(Form& form, QStringView screen);

}  // namespace velorina
