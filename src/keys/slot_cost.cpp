/*
 * Bounds Argon2id costs for both passes and memory: each must be at least libsodium's minimum and
 * at most the caps below. A cost chosen for new slots must also reach the moderate limits. A cost
 * read from a slot only has to lie within the bounds. No cost made here carries the test flags.
 */
#include "keys/slot_cost.h"

#include <sodium.h>

namespace velorina {

namespace {

// The most a slot may record: twice libsodium's "sensitive" passes and its memory (1 GiB).
constexpr quint64 kMostOps = 2 * crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE;
// The memory cap is the sensitive limit itself, not twice it.
constexpr quint64 kMostMemory = crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE;

bool withinBounds(quint64 opsLimit, quint64 memLimit) {
    return opsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MIN && opsLimit <= kMostOps &&
           memLimit >= crypto_pwhash_argon2id_MEMLIMIT_MIN && memLimit <= kMostMemory;
}

}  // namespace

SlotCost SlotCost::programCost() {
    return SlotCost(crypto_pwhash_argon2id_OPSLIMIT_MODERATE,
                    crypto_pwhash_argon2id_MEMLIMIT_MODERATE, false);
}

std::optional<SlotCost> SlotCost::chosen(quint64 opsLimit, quint64 memLimit) {
    const SlotCost cost(opsLimit, memLimit, false);
    if (!withinBounds(opsLimit, memLimit) || !cost.atLeastModerate()) {
        return std::nullopt;
    }
    return cost;
}

std::optional<SlotCost> SlotCost::recorded(quint64 opsLimit, quint64 memLimit) {
    if (!withinBounds(opsLimit, memLimit)) {
        return std::nullopt;
    }
    return SlotCost(opsLimit, memLimit, false);
}

bool SlotCost::atLeastModerate() const {
    return opsLimit_ >= crypto_pwhash_argon2id_OPSLIMIT_MODERATE &&
           memLimit_ >= crypto_pwhash_argon2id_MEMLIMIT_MODERATE;
}

}  // namespace velorina
