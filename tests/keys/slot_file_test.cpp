/*
 * Tests the file of user slots that each let one user open the church key with a password. The
 * shared fixture supplies a file, its key and the recovery code. Each test then opens, changes,
 * adds, removes, rekeys, corrupts or rebuilds slots through the file. It checks the names kept in
 * order, the key id, and the status each opening reports. Mutating tests take a non-const fixture
 * and pass the low test cost so that making slots stays fast.
 */
#include "keys/slot_file.h"

#include "church_slots.h"
#include "support/slot_cost_for_tests.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using testing::ChurchSlots;
using testing::kUsers;
using Status = SlotOpening::Status;

// Builds the expected name list in kUsers order from the fixture's UTF-8 bytes, so comparisons
// below also check that the file keeps that order.
QStringList userNames() {
    QStringList names;
    for (const auto& user : kUsers) {
        names << QString::fromUtf8(user.userName);
    }
    return names;
}

// User names match exactly: "joão" is present while "João" with a capital is not.
TEST(SlotFile, KeepsTheChurchTheKeyIdAndTheUsersInOrder) {
    const ChurchSlots church;
    EXPECT_EQ(church.file.churchName(), QStringLiteral("Igreja Presbiteriana de Vila Nova"));
    EXPECT_EQ(church.file.keyId(), church.key.id());
    EXPECT_EQ(church.file.userNames(), userNames());
    EXPECT_TRUE(church.file.hasUser(QStringLiteral("joão")));
    EXPECT_FALSE(church.file.hasUser(QStringLiteral("João")));
}

// The status separates an unknown name from a known name with a bad password; neither yields a
// key.
TEST(SlotFile, OpensTheChurchKeyWithRightUserAndPasswordOnly) {
    const ChurchSlots church;
    struct Case {
        const char* name;
        QString user;
        QString password;
        Status status;
    };
    // Passwords that open one slot must not open another: another user's password, the factory
    // password and the shown recovery code all come back as WrongPassword for a known user.
    const Case cases[] = {
        {"maria", QStringLiteral("maria"), QStringLiteral("senha-da-maria"), Status::Opened},
        {"joão", QStringLiteral("joão"), QStringLiteral("Pão de açúcar"), Status::Opened},
        {"secretaria", QStringLiteral("secretaria"), QStringLiteral("12345678"), Status::Opened},
        {"another user's password", QStringLiteral("maria"), QStringLiteral("12345678"),
         Status::WrongPassword},
        {"wrong password", QStringLiteral("joão"), QStringLiteral("pao de acucar"),
         Status::WrongPassword},
        {"empty password", QStringLiteral("secretaria"), QString(), Status::WrongPassword},
        {"the factory password", QStringLiteral("secretaria"), QStringLiteral("580913"),
         Status::WrongPassword},
        {"the recovery code", QStringLiteral("maria"), testing::shownCode(church.code),
         Status::WrongPassword},
        {"unknown user", QStringLiteral("pedro"), QStringLiteral("senha-da-maria"),
         Status::UnknownUser},
        {"name in other case", QStringLiteral("Maria"), QStringLiteral("senha-da-maria"),
         Status::UnknownUser},
        {"empty name", QString(), QStringLiteral("senha-da-maria"), Status::UnknownUser},
    };
    for (const Case& c : cases) {
        const SlotOpening opening = church.file.openChurchKey(c.user, c.password);
        EXPECT_EQ(opening.status, c.status) << c.name;
        // A key is present exactly when the status is Opened, so no failing case may leak one.
        EXPECT_EQ(opening.key.has_value(), c.status == Status::Opened) << c.name;
        if (opening.key) {
            EXPECT_TRUE(*opening.key == church.key) << c.name;
        }
    }
}

// setUserSlot returns an empty string on success; for an existing user it replaces the slot in
// place rather than moving the name to the end.
TEST(SlotFile, AChangedPasswordReplacesTheOldOne) {
    ChurchSlots church;
    ASSERT_EQ(church.file.setUserSlot(QStringLiteral("joão"), QStringLiteral("nova senha boa"),
                                      church.key, SlotCostForTests::low()),
              QString());
    EXPECT_EQ(church.file.userNames(), userNames());
    EXPECT_EQ(
        church.file.openChurchKey(QStringLiteral("joão"), QStringLiteral("Pão de açúcar")).status,
        Status::WrongPassword);
    EXPECT_TRUE(church.file.openChurchKey(QStringLiteral("joão"), QStringLiteral("nova senha boa"))
                    .opened());
}

// Each refusal comes back as a user-facing message, and a refused call must leave the names and
// joão's old password as they were.
TEST(SlotFile, AShortPasswordOrAnotherKeyChangesNothing) {
    ChurchSlots church;
    EXPECT_EQ(church.file.setUserSlot(QStringLiteral("joão"), QStringLiteral("curta"), church.key,
                                      SlotCostForTests::low()),
              QStringLiteral("A senha precisa ter pelo menos 8 caracteres."));
    // A freshly generated key stands for a key that is not the file's; setUserSlot rejects it
    // before touching the slots.
    const ChurchKey otherKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    EXPECT_EQ(church.file.setUserSlot(QStringLiteral("pedro"), QStringLiteral("senha do pedro"),
                                      otherKey, SlotCostForTests::low()),
              QStringLiteral("A chave dada não é a chave desta igreja."));
    EXPECT_EQ(church.file.userNames(), userNames());
    EXPECT_TRUE(church.file.openChurchKey(QStringLiteral("joão"), QStringLiteral("Pão de açúcar"))
                    .opened());
}

// A new user is appended after the existing ones; removeUser returns true only while the name is
// present, so the second call returns false.
TEST(SlotFile, ANewUserComesLastAndARemovedOneNoLongerOpens) {
    ChurchSlots church;
    ASSERT_EQ(church.file.setUserSlot(QStringLiteral("pedro"), QStringLiteral("senha do pedro"),
                                      church.key, SlotCostForTests::low()),
              QString());
    EXPECT_EQ(church.file.userNames().back(), QStringLiteral("pedro"));
    EXPECT_TRUE(church.file.removeUser(QStringLiteral("maria")));
    EXPECT_FALSE(church.file.removeUser(QStringLiteral("maria")));
    EXPECT_EQ(church.file.userNames(),
              (QStringList{QStringLiteral("joão"), QStringLiteral("secretaria"),
                           QStringLiteral("pedro")}));
    EXPECT_EQ(
        church.file.openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria")).status,
        Status::UnknownUser);
    EXPECT_TRUE(church.file.openChurchKey(QStringLiteral("pedro"), QStringLiteral("senha do pedro"))
                    .opened());
}

// giveNewKey reseals every slot without any user's password and returns the names it could not
// reach, empty here. Afterwards the file's id follows the new key and each old password opens it.
TEST(SlotFile, ANewKeyReachesEveryUserWithoutPasswords) {
    ChurchSlots church;
    const ChurchKey newKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    EXPECT_TRUE(church.file.giveNewKey(newKey).isEmpty());
    EXPECT_EQ(church.file.keyId(), newKey.id());
    for (const auto& user : kUsers) {
        const SlotOpening opening = church.file.openChurchKey(QString::fromUtf8(user.userName),
                                                              QString::fromUtf8(user.password));
        ASSERT_TRUE(opening.opened()) << user.userName;
        EXPECT_TRUE(*opening.key == newKey) << user.userName;
        EXPECT_FALSE(*opening.key == church.key) << user.userName;
    }
    // Slots are made with the new key only.
    EXPECT_EQ(church.file.setUserSlot(QStringLiteral("pedro"), QStringLiteral("senha do pedro"),
                                      church.key, SlotCostForTests::low()),
              QStringLiteral("A chave dada não é a chave desta igreja."));
}

// Copying through fromStored gives a file built from stored fields, as if loaded from disk. Index
// 1 is joão in kUsers order. His corrupted slot is left out of the rekey and named in the result,
// while the other users still open the new key.
TEST(SlotFile, ADamagedSlotMissesTheNewKeyAndNoLongerOpens) {
    ChurchSlots church;
    SlotFile file = SlotFile::fromStored(church.file.churchName(), church.file.keyId(),
                                         church.file.userSlots());
    QList<UserSlot> userSlots = file.userSlots();
    // XOR with 1 flips the lowest bit of the first checksum byte, enough to break the checksum.
    userSlots[1].checksum[0] = static_cast<char>(userSlots[1].checksum[0] ^ 1);
    file = SlotFile::fromStored(file.churchName(), file.keyId(), userSlots);

    const ChurchKey newKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    EXPECT_EQ(file.giveNewKey(newKey), QStringList{QStringLiteral("joão")});
    EXPECT_EQ(file.openChurchKey(QStringLiteral("joão"), QStringLiteral("Pão de açúcar")).status,
              Status::DamagedSlot);
    EXPECT_TRUE(
        file.openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria")).opened());
}

// The fresh file's first slot belongs to maria; after giveNewKey that saved slot still holds the
// old key, which no longer matches the file's key id.
TEST(SlotFile, ASlotHoldingAKeyTheFileNoLongerHasIsDamaged) {
    // A slot copied from before a key change: whole, and opened by its password, but its key
    // is not the file's.
    ChurchSlots church;
    const UserSlot before = church.file.userSlots().front();
    church.file.giveNewKey(ChurchKey::fromRecoveryCode(RecoveryCode::generate()));
    QList<UserSlot> userSlots = church.file.userSlots();
    userSlots.front() = before;
    const SlotFile file =
        SlotFile::fromStored(church.file.churchName(), church.file.keyId(), userSlots);
    const SlotOpening opening =
        file.openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria"));
    EXPECT_EQ(opening.status, Status::DamagedSlot);
    EXPECT_FALSE(opening.key.has_value());
}

// Rebuilding needs only the church name and the recovery code. The result holds just the users
// given, in the order given, and their old passwords no longer open it.
TEST(SlotFile, RebuiltFromTheRecoveryCodeWithNewPasswords) {
    const ChurchSlots church;
    // The shown code is lowercased before parsing, so this also checks that readRecoveryCode
    // accepts it in lower case.
    const RecoveryCode typed =
        std::move(*readRecoveryCode(testing::shownCode(church.code).toLower()).code);
    const QList<NewPassword> passwords = {
        {QStringLiteral("maria"), QStringLiteral("nova senha da maria")},
        {QStringLiteral("joão"), QStringLiteral("nova senha do joão")},
    };
    SlotFileRebuild rebuild =
        rebuildSlotFile(church.file.churchName(), typed, passwords, SlotCostForTests::low());
    ASSERT_TRUE(rebuild.file.has_value()) << rebuild.refusal.toStdString();
    EXPECT_EQ(rebuild.file->keyId(), church.key.id());
    EXPECT_EQ(rebuild.file->churchName(), church.file.churchName());
    EXPECT_EQ(rebuild.file->userNames(),
              (QStringList{QStringLiteral("maria"), QStringLiteral("joão")}));
    for (const NewPassword& user : passwords) {
        const SlotOpening opening = rebuild.file->openChurchKey(user.userName, user.password);
        ASSERT_TRUE(opening.opened());
        EXPECT_TRUE(*opening.key == church.key);
    }
    EXPECT_EQ(rebuild.file->openChurchKey(QStringLiteral("maria"), QStringLiteral("senha-da-maria"))
                  .status,
              Status::WrongPassword);
}

// Rebuilding stops at the first refused password. No file is produced, refusedUser names that
// user, and refusal carries the same message setUserSlot gives.
TEST(SlotFile, RebuildNamesTheUserWhosePasswordIsRefused) {
    const ChurchSlots church;
    const SlotFileRebuild rebuild =
        rebuildSlotFile(church.file.churchName(), church.code,
                        {{QStringLiteral("maria"), QStringLiteral("nova senha da maria")},
                         {QStringLiteral("joão"), QStringLiteral("curta")}},
                        SlotCostForTests::low());
    EXPECT_FALSE(rebuild.file.has_value());
    EXPECT_EQ(rebuild.refusedUser, QStringLiteral("joão"));
    EXPECT_EQ(rebuild.refusal, QStringLiteral("A senha precisa ter pelo menos 8 caracteres."));
}

}  // namespace
}  // namespace velorina
