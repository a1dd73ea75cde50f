/*
 * Tests a single user slot and the cost settings used to protect it. A slot is made from a
 * password, a church key and a cost. It opens with the password alone, and it can be resealed to a
 * new key without the password. The tests check per-slot randomness, tell damaged slots apart from
 * wrong passwords, and check which Argon2id limits from libsodium SlotCost accepts for making
 * versus merely recording.
 */
#include "keys/user_slot.h"

#include "church_slots.h"
#include "keys/slot_file_store.h"
#include "support/slot_cost_for_tests.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

#include <functional>

namespace velorina {
namespace {

using testing::ChurchSlots;
using Status = SlotOpening::Status;

// Generates a fresh random recovery code so every call gives a different key.
ChurchKey someKey() {
    return ChurchKey::fromRecoveryCode(RecoveryCode::generate());
}

// Makes maria's slot at the low test cost; a refusal is reported through the gtest failure with
// its message.
UserSlot slotFor(const QString& password, const ChurchKey& key) {
    SlotMaking making =
        makeUserSlot(QStringLiteral("maria"), password, key, SlotCostForTests::low());
    EXPECT_TRUE(making.slot.has_value()) << making.refusal.toStdString();
    return *making.slot;
}

// Composed and decomposed spellings of the same accents must open alike, while a case change, an
// extra space, missing accents, an empty string or the key's own text must not.
TEST(UserSlot, OpensWithItsPasswordAlone) {
    const ChurchKey key = someKey();
    const QString password = QStringLiteral("Pão de açúcar");
    const UserSlot slot = slotFor(password, key);
    struct Case {
        const char* name;
        QString password;
        Status status;
    };
    const Case cases[] = {
        {"right password", password, Status::Opened},
        {"accents typed as combining marks", QStringLiteral("Pa\u0303o de ac\u0327u\u0301car"),
         Status::Opened},
        {"other case", QStringLiteral("pão de açúcar"), Status::WrongPassword},
        {"a space more", password + QStringLiteral(" "), Status::WrongPassword},
        {"unaccented", QStringLiteral("Pao de acucar"), Status::WrongPassword},
        {"empty", QString(), Status::WrongPassword},
        {"the key's text", key.sqlcipherKeyText(), Status::WrongPassword},
    };
    for (const Case& c : cases) {
        const SlotOpening opening = openUserSlot(slot, c.password);
        EXPECT_EQ(opening.status, c.status) << c.name;
        // A key is returned exactly when the status is Opened.
        EXPECT_EQ(opening.key.has_value(), c.status == Status::Opened) << c.name;
        if (opening.key) {
            EXPECT_TRUE(*opening.key == key) << c.name;
        }
    }
}

// The same password and key still give different public keys, salts and sealed fields, so each
// slot draws its own random material; the slot records the cost it was made with.
TEST(UserSlot, EachSlotHasItsOwnKeyPairAndSalt) {
    const ChurchKey key = someKey();
    const UserSlot first = slotFor(QStringLiteral("mesma senha"), key);
    const UserSlot second = slotFor(QStringLiteral("mesma senha"), key);
    EXPECT_NE(first.publicKey, second.publicKey);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.sealedSecretKey, second.sealedSecretKey);
    EXPECT_NE(first.sealedChurchKey, second.sealedChurchKey);
    EXPECT_EQ(first.opsLimit, SlotCostForTests::low().opsLimit());
    EXPECT_EQ(first.memLimit, SlotCostForTests::low().memLimit());
}

// Ways a slot is damaged on disk or pieced together wrongly; each is told apart from a
// wrong password and none crashes.
struct Damage {
    const char* name;
    // Changes a copy of a whole slot in place to produce one kind of damage.
    std::function<void(UserSlot&)> apply;
};

// Flips bit 0x20 of the last byte; the array must be non-empty.
void flipLast(QByteArray& bytes) {
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x20);
}

// Covers changed, shortened, lengthened and emptied fields, edited cost values, and costs outside
// the bounds a slot may ask for. Each must be reported as DamagedSlot.
std::vector<Damage> damages() {
    return {
        {"public key changed", [](UserSlot& s) { flipLast(s.publicKey); }},
        {"public key short", [](UserSlot& s) { s.publicKey.chop(1); }},
        {"salt changed", [](UserSlot& s) { flipLast(s.salt); }},
        {"salt missing", [](UserSlot& s) { s.salt.clear(); }},
        {"sealed secret key changed", [](UserSlot& s) { flipLast(s.sealedSecretKey); }},
        {"sealed secret key nonce changed",
         [](UserSlot& s) { s.sealedSecretKey[0] = static_cast<char>(s.sealedSecretKey[0] ^ 1); }},
        {"sealed secret key long", [](UserSlot& s) { s.sealedSecretKey.append('\0'); }},
        {"sealed church key changed", [](UserSlot& s) { flipLast(s.sealedChurchKey); }},
        {"sealed church key empty", [](UserSlot& s) { s.sealedChurchKey.clear(); }},
        {"checksum changed", [](UserSlot& s) { flipLast(s.checksum); }},
        {"passes changed", [](UserSlot& s) { s.opsLimit += 1; }},
        {"memory changed", [](UserSlot& s) { s.memLimit *= 2; }},
        {"passes zero", [](UserSlot& s) { s.opsLimit = 0; }},
        {"memory beyond what a slot may ask", [](UserSlot& s) { s.memLimit = quint64(1) << 40; }},
        {"passes beyond what a slot may ask", [](UserSlot& s) { s.opsLimit = 1000000; }},
    };
}

TEST(UserSlot, DamagedSlotIsToldFromWrongPassword) {
    const ChurchKey key = someKey();
    const QString password = QStringLiteral("senha-da-maria");
    const UserSlot whole = slotFor(password, key);
    for (const Damage& damage : damages()) {
        UserSlot slot = whole;
        damage.apply(slot);
        // Damage must be reported the same way whether the typed password is right or wrong, so
        // the status does not depend on the password.
        for (const QString& typed : {password, QStringLiteral("senha errada")}) {
            const SlotOpening opening = openUserSlot(slot, typed);
            EXPECT_EQ(opening.status, Status::DamagedSlot) << damage.name;
            EXPECT_FALSE(opening.key.has_value()) << damage.name;
        }
        // A damaged slot is not given a new key (nor a checksum that would hide the damage).
        UserSlot resealed = slot;
        // resealToSlot returns false for a damaged slot and must leave its sealed church key
        // unchanged.
        EXPECT_FALSE(resealToSlot(resealed, someKey())) << damage.name;
        EXPECT_EQ(resealed.sealedChurchKey, slot.sealedChurchKey) << damage.name;
    }
}

TEST(UserSlot, ASlotPiecedTogetherFromTwoIsDamaged) {
    // Fields that hold together, checksum included, but the church key was sealed to
    // another slot's public key: the password opens the secret half, which then does not
    // open the church key.
    const ChurchKey key = someKey();
    UserSlot slot = slotFor(QStringLiteral("senha-da-maria"), key);
    slot.sealedChurchKey = slotFor(QStringLiteral("outra senha"), key).sealedChurchKey;
    // The checksum is recomputed over the swapped field, so the slot passes the checksum and the
    // damage is only found when the church key fails to open.
    slot.checksum = slot.expectedChecksum();
    const SlotOpening opening = openUserSlot(slot, QStringLiteral("senha-da-maria"));
    EXPECT_EQ(opening.status, Status::DamagedSlot);
    EXPECT_FALSE(opening.key.has_value());
    // A wrong password still gives WrongPassword here, because the password is tested on the
    // secret half before the church key is reached.
    EXPECT_EQ(openUserSlot(slot, QStringLiteral("senha errada")).status, Status::WrongPassword);
}

// After resealing, the same password opens the slot and now yields the new key.
TEST(UserSlot, ResealingGivesTheNewKeyWithoutThePassword) {
    const ChurchKey key = someKey();
    UserSlot slot = slotFor(QStringLiteral("senha-da-maria"), key);
    const ChurchKey newKey = someKey();
    ASSERT_TRUE(resealToSlot(slot, newKey));
    const SlotOpening opening = openUserSlot(slot, QStringLiteral("senha-da-maria"));
    ASSERT_TRUE(opening.opened());
    EXPECT_TRUE(*opening.key == newKey);
}

TEST(UserSlot, MakingIsRefusedForShortPasswordsAndWeakCosts) {
    const ChurchKey key = someKey();
    const QString refusal = QStringLiteral("A senha precisa ter pelo menos 8 caracteres.");
    // Passwords of zero, six and seven characters are all refused with the minimum-length message.
    for (const QString& password :
         {QString(), QStringLiteral("580913"), QStringLiteral("1234567")}) {
        const SlotMaking making =
            makeUserSlot(QStringLiteral("maria"), password, key, SlotCostForTests::low());
        EXPECT_FALSE(making.slot.has_value());
        EXPECT_EQ(making.refusal, refusal);
    }
    // A cost read from a slot opens it but makes none below moderate.
    const SlotMaking weak = makeUserSlot(QStringLiteral("maria"), QStringLiteral("senha boa!"), key,
                                         *SlotCost::recorded(1, 64 * 1024));
    EXPECT_FALSE(weak.slot.has_value());
    EXPECT_EQ(weak.refusal,
              QStringLiteral("A proteção da senha ficaria mais fraca do que o programa permite."));
}

// chosen accepts only costs at or above the moderate limits and below an upper bound that 2^40
// bytes of memory exceeds. recorded keeps values chosen would refuse, but such a cost may not make
// slots. The test cost is allowed to make slots.
TEST(SlotCost, ProgramRefusesCostsBelowModerate) {
    EXPECT_TRUE(SlotCost::programCost().atLeastModerate());
    EXPECT_TRUE(SlotCost::programCost().mayMakeSlots());
    EXPECT_GE(SlotCost::programCost().opsLimit(), crypto_pwhash_OPSLIMIT_MODERATE);
    EXPECT_GE(SlotCost::programCost().memLimit(), crypto_pwhash_MEMLIMIT_MODERATE);

    struct Case {
        quint64 ops;
        quint64 mem;
        bool accepted;
    };
    // Each case sits just on or just past one bound: one pass fewer or one KiB less is refused.
    const quint64 ops = crypto_pwhash_OPSLIMIT_MODERATE;
    const quint64 mem = crypto_pwhash_MEMLIMIT_MODERATE;
    const Case cases[] = {
        {ops, mem, true},
        {ops + 1, mem, true},
        {ops, crypto_pwhash_MEMLIMIT_SENSITIVE, true},
        {ops - 1, mem, false},
        {ops, mem - 1024, false},
        {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, false},
        {1, 64 * 1024, false},
        {ops, quint64(1) << 40, false},
    };
    for (const Case& c : cases) {
        const std::optional<SlotCost> cost = SlotCost::chosen(c.ops, c.mem);
        EXPECT_EQ(cost.has_value(), c.accepted) << c.ops << " " << c.mem;
        if (cost) {
            EXPECT_TRUE(cost->mayMakeSlots());
        }
    }
    // A cost read from a weak slot is kept for opening but mayMakeSlots is false.
    EXPECT_FALSE(SlotCost::recorded(1, 64 * 1024)->mayMakeSlots());
    EXPECT_TRUE(SlotCostForTests::low().mayMakeSlots());
}

// The one slot made at the program's own cost (about a second): it records at least the
// moderate limits. (The benchmark opens such a slot.)
TEST(SlotCost, ProgramSlotsRecordModerateCostAndOpen) {
    ChurchSlots church;
    // Builds an empty file for the fixture's church and key, so the slot added below is users[0]
    // in the stored JSON.
    SlotFile file(church.file.churchName(), church.key);
    ASSERT_EQ(file.setUserSlot(QStringLiteral("maria"), QStringLiteral("senha-da-maria"),
                               church.key, SlotCost::programCost()),
              QString());
    // Reads the cost back from the serialized bytes, under users[0].argon2id, to check what is
    // actually stored rather than what the in-memory slot reports.
    const QJsonObject argon2id = QJsonDocument::fromJson(slotFileBytes(file))
                                     .object()[QStringLiteral("users")][0]
                                     .toObject()[QStringLiteral("argon2id")]
                                     .toObject();
    EXPECT_GE(argon2id[QStringLiteral("opsLimit")].toInteger(),
              qint64(crypto_pwhash_OPSLIMIT_MODERATE));
    EXPECT_GE(argon2id[QStringLiteral("memLimit")].toInteger(),
              qint64(crypto_pwhash_MEMLIMIT_MODERATE));
}

}  // namespace
}  // namespace velorina
