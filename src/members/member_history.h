#pragma once

#include "members/movement_kind.h"

#include <QtGlobal>

namespace velorina {

class DataStore;

// Writes the member's history rows (TBMovimentos) inside the unit of work that changes the
// member's row, so that both are kept or neither.

// The member's admission, as the member's row now holds it (form, date of admission,
// minute, communicant standing): adds the admission row, or brings the one kept up to date.
// A row taken from the roll whose form or date is changed becomes a recorded admission.
void recordAdmissionHistory(DataStore& store, qint64 member);

// A movement recorded on the member's row (already written): one row of its kind, with the
// member's communicant standing before it.
void recordMovementHistory(DataStore& store, qint64 member, Movement movement,
                           const MovementInputs& inputs);

}  // namespace velorina
