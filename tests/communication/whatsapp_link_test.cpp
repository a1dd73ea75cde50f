// The click-to-chat address: the number as WhatsApp knows it, and the text encoded so
// that it reaches the chat as written.
#include "communication/whatsapp_link.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// One typed phone and the digits whatsAppNumber must return for it; an empty expected string means
// the text is not taken as a mobile.
struct NumberCase {
    const char* typed;
    const char* number;  // empty: no mobile
};

class WhatsAppNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WhatsAppNumber, IsTheMobileWithTheCountryCode) {
    // Converted to std::string so that it compares by content with the expected C string.
    EXPECT_EQ(whatsAppNumber(QString::fromUtf8(GetParam().typed)).toStdString(), GetParam().number);
}

// Every accepted form, with or without parentheses, spaces, a +55 or a leading 0, gives 55, the
// area code and nine digits starting with 9; a landline's eight digits, a missing or 01 area code,
// and empty or non-digit text give nothing.
INSTANTIATE_TEST_SUITE_P(Phones, WhatsAppNumber,
                         ::testing::Values(NumberCase{"(81) 98765-4321", "5581987654321"},
                                           NumberCase{"(81)98765-4321", "5581987654321"},
                                           NumberCase{"81 9 8765 4321", "5581987654321"},
                                           NumberCase{"+55 (81) 98765-4321", "5581987654321"},
                                           NumberCase{"0 81 98765-4321", "5581987654321"},
                                           NumberCase{"(81) 3333-4444", ""},  // a landline
                                           NumberCase{"98765-4321", ""},      // no area code
                                           NumberCase{"(01) 98765-4321", ""}, NumberCase{"", ""},
                                           NumberCase{"não tem", ""}));

TEST(WhatsAppChatUrl, CarriesTheNumberAndTheTextEncoded) {
    const QString text =
        QStringLiteral("Feliz aniversário, João!\nDeus te abençoe & guarde #1 + 2");
    const QUrl url = whatsAppChatUrl(QStringLiteral("(81) 98765-4321"), text);
    // The comma, the exclamation mark, the newline, the ampersand, the hash and the plus are all
    // percent-encoded, so none of them splits the query, starts a fragment or turns into a space.
    EXPECT_EQ(url.toEncoded().toStdString(),
              "https://wa.me/5581987654321?text=Feliz%20anivers%C3%A1rio%2C%20Jo%C3%A3o%21%0A"
              "Deus%20te%20aben%C3%A7oe%20%26%20guarde%20%231%20%2B%202");
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);
    // A number that is not a mobile gives an empty URL rather than a chat address.
    EXPECT_TRUE(whatsAppChatUrl(QStringLiteral("(81) 3333-4444"), text).isEmpty());
}

}  // namespace
}  // namespace velorina
