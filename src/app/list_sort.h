#pragma once

namespace velorina {

struct ControlState;

// Sorts a list's rows on one column, comparing the shown texts as the register does
// (case and accents folded for order). The selected row stays selected.
void sortListRows(ControlState& list, int column, bool ascending);

}  // namespace velorina
