#pragma once

#include <QStringView>

namespace velorina {

class Form;

// Gives each field of a screen that has an input behaviour its text-change rule on the
// screen's form, so text the program sets (a loaded row, a name read from the store)
// follows the same rule as typed text: upper case, lower case, the area code in
// parentheses.
void applyFieldRules(Form& form, QStringView screen);

}  // namespace velorina
