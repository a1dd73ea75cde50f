#include "keys/secret_bytes.h"

#include <gtest/gtest.h>

#include <QString>

namespace velorina {
namespace {

TEST(SecretBytes, HoldsCopiesAndMovesItsBytes) {
    const unsigned char bytes[] = {1, 2, 3, 4};
    SecretBytes secret(bytes, sizeof bytes);
    EXPECT_EQ(secret.size(), 4u);
    const SecretBytes copy = secret.clone();
    EXPECT_TRUE(copy.equals(secret));
    EXPECT_NE(copy.data(), secret.data());

    SecretBytes moved = std::move(secret);
    EXPECT_TRUE(moved.equals(copy));
    EXPECT_TRUE(secret.empty());  // NOLINT(bugprone-use-after-move): the move empties it
    EXPECT_EQ(secret.data(), nullptr);

    SecretBytes other(4);
    EXPECT_FALSE(other.equals(copy));
    other = std::move(moved);
    EXPECT_TRUE(other.equals(copy));
    EXPECT_FALSE(SecretBytes(3).equals(SecretBytes(4)));
    EXPECT_TRUE(SecretBytes().equals(SecretBytes()));
}

TEST(SecretBytes, TakesTextAsUtf8) {
    const SecretBytes secret = SecretBytes::fromUtf8(u"senha çã");
    EXPECT_EQ(secret.view(), QByteArrayView("senha \xc3\xa7\xc3\xa3"));
}

TEST(SecretBytes, WipeTextEmptiesTheTextAndLeavesOtherCopiesAlone) {
    // A text of its own is overwritten and emptied.
    QString typed = QStringLiteral("segredo-muito-bom");
    typed.detach();
    wipeText(typed);
    EXPECT_TRUE(typed.isEmpty());

    // A text shared with another copy is emptied; the copy still holds its characters (a
    // literal's characters, in read-only memory, are never written either).
    QString shared = QStringLiteral("outra-senha");
    const QString kept = shared;
    wipeText(shared);
    EXPECT_TRUE(shared.isEmpty());
    EXPECT_EQ(kept, QStringLiteral("outra-senha"));
}

}  // namespace
}  // namespace velorina
