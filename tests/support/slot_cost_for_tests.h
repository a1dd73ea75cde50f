#pragma once

#include "keys/slot_cost.h"

namespace velorina {

// Slots that open in a fraction of a millisecond, for tests only: Argon2id at one pass
// over 64 KiB. The cost is recorded in the slot like any other, so such a slot opens as a
// program's would. The program itself does not link this and cannot make such slots.
class SlotCostForTests {
  public:
    static SlotCost low();
    // The same cost, taking any password: for fixtures whose users have the short or empty
    // passwords older files allowed.
    static SlotCost lowAnyPassword();
};

}  // namespace velorina
