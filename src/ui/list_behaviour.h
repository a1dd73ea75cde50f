#pragma once

class QComboBox;
class QWidget;

namespace velorina {

// Gives every drop-down of a window its list behaviours, once: each opens showing its
// entries at their full height, and each editable one completes what is typed. A list of
// a date's parts (day, month, year) completes to its own entry as the focus leaves it ("abr"
// becomes ABRIL) and refuses, by emptying, a text that begins none of its entries; a name
// box offers, as each key is typed, the names that hold the typed text anywhere, case and
// accents aside, and choosing one chooses that entry.
void attachListBehaviours(QWidget* window);

// The same for one box.
void attachListBehaviour(QComboBox* box);

}  // namespace velorina
