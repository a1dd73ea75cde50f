/*
 * Builds a church for the slot tests: a freshly drawn recovery code, the church key it gives, and
 * a slot file holding one slot for each user in kUsers at the tests' low cost.
 */
#include "church_slots.h"

#include "support/slot_cost_for_tests.h"

#include <gtest/gtest.h>

namespace velorina::testing {

// Members are built in the order they are declared, so the key is derived from the code before the
// file takes the key.
ChurchSlots::ChurchSlots()
    : code(RecoveryCode::generate()),
      key(ChurchKey::fromRecoveryCode(code)),
      file(QStringLiteral("Igreja Presbiteriana de Vila Nova"), key) {
    // An empty string back means the slot was set. Any refusal text fails the test, but
    // construction goes on.
    for (const UserPassword& user : kUsers) {
        EXPECT_EQ(file.setUserSlot(QString::fromUtf8(user.userName),
                                   QString::fromUtf8(user.password), key, SlotCostForTests::low()),
                  QString());
    }
}

QString shownCode(const RecoveryCode& code) {
    const SecretBytes text = code.text();
    return QString::fromLatin1(text.chars(), static_cast<qsizetype>(text.size()));
}

}  // namespace velorina::testing
