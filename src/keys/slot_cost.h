#pragma once

#include <QtGlobal>

#include <optional>

namespace velorina {

// What Argon2id spends turning a password into the key of a slot: passes over memory
// (opsLimit) and bytes of memory (memLimit). Recorded in every slot, so a slot opens with
// the cost it was made with. The program makes slots at libsodium's "moderate" limits or
// above, never below; only test support (SlotCostForTests, which the program does not
// link) makes cheaper ones.
class SlotCost {
  public:
    // The cost the program makes slots with: libsodium's moderate limits.
    static SlotCost programCost();
    // A cost chosen for making slots; nothing when it is below moderate or beyond what a
    // slot may record.
    static std::optional<SlotCost> chosen(quint64 opsLimit, quint64 memLimit);
    // A cost read from a slot, for opening it; nothing when Argon2id cannot run with it or
    // it asks for more than a slot may (a damaged number must not make the program try to
    // take gigabytes of memory).
    static std::optional<SlotCost> recorded(quint64 opsLimit, quint64 memLimit);

    quint64 opsLimit() const { return opsLimit_; }
    quint64 memLimit() const { return memLimit_; }
    bool atLeastModerate() const;
    // Whether slots may be made at this cost: moderate or above, or a test's own cost.
    bool mayMakeSlots() const { return atLeastModerate() || forTests_; }
    // Whether slots made at this cost skip the password rule: only a test cost made for
    // fixtures whose users keep the short passwords of older files.
    bool skipsPasswordRule() const { return anyPassword_; }

    bool operator==(const SlotCost& other) const {
        return opsLimit_ == other.opsLimit_ && memLimit_ == other.memLimit_;
    }

  private:
    SlotCost(quint64 opsLimit, quint64 memLimit, bool forTests, bool anyPassword = false)
        : opsLimit_(opsLimit),
          memLimit_(memLimit),
          forTests_(forTests),
          anyPassword_(anyPassword) {}
    friend class SlotCostForTests;

    quint64 opsLimit_;
    quint64 memLimit_;
    bool forTests_;
    bool anyPassword_;
};

}  // namespace velorina
