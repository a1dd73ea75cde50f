/*
 * Both costs differ only in the fourth constructor argument.
 */
#include "support/slot_cost_for_tests.h"

namespace velorina {

SlotCost SlotCostForTests::low() {
    return SlotCost(1, 64 * 1024, true);
}

SlotCost SlotCostForTests::lowAnyPassword() {
    return SlotCost(1, 64 * 1024, true, true);
}

}  // namespace velorina
