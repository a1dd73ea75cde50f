/*
 * Tests the church's card signing key and the card text it signs. The fixture opens a temporary
 * database and starts a write unit in SetUp, and TearDown rolls it back, so any key row or member
 * row a test writes is gone before the next test. signingKey() opens the key sealed with
 * churchKey, or makes and stores it on the first call. The tests cover these behaviours: the key
 * is made only once, resealing it under a new church key keeps old cards valid, and any change to
 * a signed text fails the check. They also check known churches' keys, expiry, a '|' in a church
 * name, and how the member roll maps to a MemberStanding.
 */
#include "cards/card_code.h"
#include "cards/card_signing_key.h"
#include "cards/card_standing.h"
#include "data/connection.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "support/temporary_program_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velorina {
namespace {

using testing::TemporaryProgramFolder;

// A fixed day keeps the signed dates and the expiry checks the same on every run. Facts issued on
// this day and valid for two years put "|20261214|" and "|20281214|" into the text, which the
// cases at 89 and 105 look for.
const QDate kToday(2026, 12, 14);

class CardKeyTest : public ::testing::Test {
  protected:
    // The write unit opened here stays open for the whole test, and TearDown ends it with ROLLBACK
    // instead of a commit.
    void SetUp() override {
        connection = folder.openDatabase();
        connection->beginUnit(UnitOfWork::Write);
    }
    void TearDown() override { connection->execute(QStringLiteral("ROLLBACK")); }

    // The first call in a test makes and stores the key, and later calls open the same stored key.
    // If opening fails, EXPECT_TRUE records the failure and a default key is returned, so the test
    // goes on instead of dereferencing an empty optional.
    CardSigningKey signingKey() {
        std::optional<CardSigningKey> key = openOrMakeSigningKey(*connection, churchKey);
        EXPECT_TRUE(key.has_value());
        return key ? std::move(*key) : CardSigningKey{};
    }

    TemporaryProgramFolder folder;
    std::unique_ptr<Connection> connection;
    ChurchKey churchKey = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    // Member 42 with roll number "1235", issued kToday and valid until kToday plus two years. The
    // "|1235|" that a text case replaces comes from this roll number.
    CardFacts facts{QStringLiteral("IGREJA PRESBITERIANA DE VILA NOVA"), 42, QStringLiteral("1235"),
                    kToday, kToday.addYears(2)};
};

TEST_F(CardKeyTest, IsMadeOnceAndOpensOnlyWithTheChurchKey) {
    const CardSigningKey first = signingKey();
    const CardSigningKey second = signingKey();
    EXPECT_EQ(first.publicKey, second.publicKey);
    EXPECT_EQ(churchPublicCardKey(*connection), first.publicKey);
    const ChurchKey other = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    // A wrong church key gives no key at all; it does not make a second one.
    EXPECT_FALSE(openOrMakeSigningKey(*connection, other).has_value());
    // The secret half is never kept in clear.
    Statement kept =
        connection->prepare(QStringLiteral("SELECT ChaveSelada FROM TBAssinaturaIgreja"));
    ASSERT_TRUE(kept.step());
    const QByteArray sealed = QByteArray::fromBase64(kept.value(0).toString().toLatin1());
    // The column holds base64 text, so it is decoded before the 32 secret bytes are searched for
    // in the sealed bytes.
    EXPECT_FALSE(sealed.contains(QByteArray(first.secretKey.chars(), 32)));
}

// A new church key seals the same signing key: a card signed before still verifies.
TEST_F(CardKeyTest, ANewChurchKeyKeepsTheCardsValid) {
    const QString text = signedCardText(facts, signingKey());
    const ChurchKey renewed = ChurchKey::fromRecoveryCode(RecoveryCode::generate());
    ASSERT_TRUE(resealSigningKey(*connection, churchKey, renewed));
    // Once resealed, the old church key no longer opens the stored key.
    EXPECT_FALSE(openOrMakeSigningKey(*connection, churchKey).has_value());
    const std::optional<CardSigningKey> reopened = openOrMakeSigningKey(*connection, renewed);
    ASSERT_TRUE(reopened.has_value());
    const CardCheck check = checkCardText(text, reopened->publicKey, {}, kToday);
    EXPECT_EQ(check.signature, CardSignature::ThisChurch);
    // Signing the same facts with the reopened key gives the same text, which shows that resealing
    // kept the key itself unchanged.
    EXPECT_EQ(signedCardText(facts, *reopened), text);  // Ed25519 signs deterministically
}

// name becomes the test's suffix, change turns the printed text into the text under test, and
// signature is the verdict the check must give.
struct TextCase {
    const char* name;
    std::function<QString(const QString&)> change;
    CardSignature signature;
};

// Edits inside the signed fields or the signature must give NotValid. Text that cannot be read as
// a card gives NotACard. Blanks around the text are tolerated.
const TextCase kTextCases[] = {
    {"AsPrinted", [](const QString& text) { return text; }, CardSignature::ThisChurch},
    {"WithBlanksAround",
     [](const QString& text) { return QStringLiteral("  ") + text + QStringLiteral("\n"); },
     CardSignature::ThisChurch},
    {"RollNumberChanged",
     [](const QString& text) {
         return QString(text).replace(QStringLiteral("|1235|"), QStringLiteral("|1236|"));
     },
     CardSignature::NotValid},
    {"ValidityStretched",
     [](const QString& text) {
         return QString(text).replace(QStringLiteral("|20281214|"), QStringLiteral("|20381214|"));
     },
     CardSignature::NotValid},
    {"LastSignatureCharacterChanged",
     [](const QString& text) {
         QString changed = text;
         // Swapping between 'A' and 'B' makes sure the last character really changes, whatever it
         // was.
         changed.back() = changed.back() == u'A' ? u'B' : u'A';
         return changed;
     },
     CardSignature::NotValid},
    {"SignatureCut", [](const QString& text) { return text.left(text.size() - 10); },
     CardSignature::NotValid},
    {"NotACardsText", [](const QString&) { return QStringLiteral("https://exemplo.com.br"); },
     CardSignature::NotACard},
    {"DateNotADate",
     [](const QString& text) {
         // A date field that cannot be read is expected to give NotACard, not NotValid.
         return QString(text).replace(QStringLiteral("|20261214|"), QStringLiteral("|2026XX14|"));
     },
     CardSignature::NotACard},
};

// Each parameter case gets the full key fixture, so it has a fresh database and its own rollback.
class CardTextTest : public CardKeyTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CardTextTest, OnlyTheTextAsSignedVerifies) {
    const CardSigningKey key = signingKey();
    const QString text = GetParam().change(signedCardText(facts, key));
    EXPECT_EQ(checkCardText(text, key.publicKey, {}, kToday).signature, GetParam().signature)
        << text.toStdString();
}

// Test names end in the case's name, e.g.
// Texts/CardTextTest.OnlyTheTextAsSignedVerifies/RollNumberChanged.
INSTANTIATE_TEST_SUITE_P(Texts, CardTextTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CardKeyTest, AKnownChurchsCardIsCheckedOfflineWithItsDates) {
    const CardSigningKey key = signingKey();
    const QString text = signedCardText(facts, key);
    // The public key goes through publicKeyText and back through publicKeyFromText, the way
    // another church's key would arrive as text.
    const KnownChurch vilaNova{QStringLiteral("IP Vila Nova"),
                               publicKeyFromText(publicKeyText(key.publicKey))};
    // Thirty-two bytes of 0x07 stand for this church's own key and do not match the signer, so
    // only the known-church entry can vouch for the card.
    const QByteArray ownKey(32, '\x07');
    const CardCheck check = checkCardText(text, ownKey, {vilaNova}, kToday);
    EXPECT_EQ(check.signature, CardSignature::KnownChurch);
    EXPECT_EQ(check.signedBy, QStringLiteral("IP Vila Nova"));
    EXPECT_EQ(check.facts.member, 42);
    EXPECT_FALSE(check.expired);
    // One day past validUntil (kToday plus two years) the card counts as expired.
    EXPECT_TRUE(checkCardText(text, ownKey, {vilaNova}, kToday.addYears(2).addDays(1)).expired);
    // With no known churches and a non-matching own key, the same text is NotValid.
    EXPECT_EQ(checkCardText(text, ownKey, {}, kToday).signature, CardSignature::NotValid);
    EXPECT_TRUE(publicKeyFromText(QStringLiteral("não é uma chave")).isEmpty());
}

TEST_F(CardKeyTest, ACardsChurchNameKeepsItsFieldsApart) {
    // A '|' in the church name would collide with the field separator. The check reads the name
    // back with '/' in its place, and the text still verifies.
    facts.church = QStringLiteral("IGREJA | CENTRAL");
    const CardSigningKey key = signingKey();
    const CardCheck check = checkCardText(signedCardText(facts, key), key.publicKey, {}, kToday);
    EXPECT_EQ(check.signature, CardSignature::ThisChurch);
    EXPECT_EQ(check.facts.church, QStringLiteral("IGREJA / CENTRAL"));
}

// The four flag columns are written as text into TBMembros, exactly as given here.
struct StandingCase {
    const char* name;
    const char* ativo;
    const char* transferido;
    const char* excluido;
    const char* falecido;
    MemberStanding standing;
};

// Each row sets at most one flag. With every flag off, the standing is Inactive.
const StandingCase kStandings[] = {
    {"Active", "SIM", "NÃO", "NÃO", "0", MemberStanding::Active},
    {"Transferred", "NÃO", "SIM", "NÃO", "0", MemberStanding::Transferred},
    {"Excluded", "NÃO", "NÃO", "SIM", "0", MemberStanding::Excluded},
    {"Deceased", "NÃO", "NÃO", "NÃO", "1", MemberStanding::Deceased},
    {"Inactive", "NÃO", "NÃO", "NÃO", "0", MemberStanding::Inactive},
};

class StandingTest : public CardKeyTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingTest, TheRollSaysWhatTheMemberIsToday) {
    const StandingCase& row = GetParam();
    connection->execute(
        QStringLiteral("INSERT INTO TBMembros (Membro, Ativo, Transferido, excluido, falecido) "
                       "VALUES ('ANA', ?, ?, ?, ?)"),
        {QString::fromUtf8(row.ativo), QString::fromUtf8(row.transferido),
         QString::fromUtf8(row.excluido), QString::fromUtf8(row.falecido)});
    // A row id 1000 past the one just inserted has no row in this fresh database, so it must give
    // NotOnRoll.
    const qint64 code = connection->lastInsertRowId();
    EXPECT_EQ(memberStanding(*connection, code), row.standing);
    EXPECT_EQ(memberStanding(*connection, code + 1000), MemberStanding::NotOnRoll);
}

INSTANTIATE_TEST_SUITE_P(Standings, StandingTest, ::testing::ValuesIn(kStandings),
                         [](const ::testing::TestParamInfo<StandingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velorina
