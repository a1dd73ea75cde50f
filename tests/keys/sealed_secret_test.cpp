/*
 * Tests sealing a secret under a church key and opening it again. A round trip gives back the
 * bytes, and a sealed recovery code comes back as the same code. Two seals of one secret differ
 * and show neither the secret nor the key. Another key, any flipped bit or any shortened input is
 * refused.
 */
#include "keys/sealed_secret.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

ChurchKey someKey() {
    return ChurchKey::fromRecoveryCode(RecoveryCode::generate());
}

// Copies the text's bytes without its terminating zero, so "" gives an empty secret.
SecretBytes secretOf(const char* text) {
    return SecretBytes(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

TEST(SealedSecret, OpensWithTheKeyItWasSealedUnder) {
    const ChurchKey key = someKey();
    // The empty secret must make the round trip too.
    for (const char* text : {"34678W-9ACDEN-FHJKMF-NPRTU9-WXY343-6789AT", "x", ""}) {
        const QByteArray sealed = sealUnderChurchKey(key, secretOf(text));
        const std::optional<SecretBytes> opened = openUnderChurchKey(key, sealed);
        ASSERT_TRUE(opened.has_value()) << text;
        EXPECT_EQ(opened->view(), QByteArrayView(text)) << text;
    }
}

TEST(SealedSecret, TheRecoveryCodeKeptSealedComesBackWhole) {
    const RecoveryCode code = RecoveryCode::generate();
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    const std::optional<SecretBytes> opened =
        openUnderChurchKey(key, sealUnderChurchKey(key, code.characters()));
    ASSERT_TRUE(opened.has_value());
    const std::optional<RecoveryCode> back = RecoveryCode::fromCharacters(*opened);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == code);

    // Bytes that are not a code are refused: a changed character, the shown text with its
    // dashes, too few characters.
    SecretBytes changed = code.characters().clone();
    // Flipping between 'A' and 'C' always changes the byte, whatever it held.
    changed.data()[7] = changed.data()[7] == 'A' ? 'C' : 'A';
    EXPECT_FALSE(RecoveryCode::fromCharacters(changed).has_value());
    // text() is the shown form with its dashes, not the bare characters that fromCharacters
    // expects.
    EXPECT_FALSE(RecoveryCode::fromCharacters(code.text()).has_value());
    EXPECT_FALSE(RecoveryCode::fromCharacters(SecretBytes(code.characters().data(), 35)));
}

TEST(SealedSecret, RevealsNothingAndNeverRepeats) {
    const ChurchKey key = someKey();
    const SecretBytes secret = secretOf("34678W-9ACDEN-FHJKMF-NPRTU9-WXY343-6789AT");
    const QByteArray first = sealUnderChurchKey(key, secret);
    const QByteArray second = sealUnderChurchKey(key, secret);
    // Sealing the same secret twice must give different bytes, so equal secrets cannot be spotted
    // by comparing sealed values.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(secret.view()));
    EXPECT_FALSE(first.contains(QByteArrayView("34678W")));
    EXPECT_FALSE(first.contains(key.bytes().view()));
}

TEST(SealedSecret, OtherKeyOrChangedBytesDoNotOpen) {
    const ChurchKey key = someKey();
    const QByteArray sealed = sealUnderChurchKey(key, secretOf("segredo"));
    EXPECT_FALSE(openUnderChurchKey(someKey(), sealed).has_value());
    // One flipped bit at each position must be refused, so every byte of the sealed form is
    // checked.
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        QByteArray changed = sealed;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_FALSE(openUnderChurchKey(key, changed).has_value()) << "byte " << i;
    }
    // Every proper prefix, down to the empty one, must be refused.
    for (qsizetype size = 0; size < sealed.size(); ++size) {
        EXPECT_FALSE(openUnderChurchKey(key, sealed.left(size)).has_value()) << size;
    }
}

}  // namespace
}  // namespace velorina
