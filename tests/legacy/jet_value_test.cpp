// Decoding of the bytes Jet 4 stores, checked against values whose bytes are known.

#include "data/legacy/jet_value.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <limits>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

// An Access date as a day count, with the time of day as its fraction, and the register's text for
// it.
struct DateCase {
    double days;
    const char16_t* expected;
};

// Names a failing case by its day count in gtest's output.
void PrintTo(const DateCase& date, std::ostream* out) {
    *out << date.days;
}

class JetDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(JetDate, ReadsTheStoredNumberAsTheRegistersDateText) {
    // The text is `dd/MM/yyyy`, with ` HH:mm:ss` only when there is a time. Day 0 is 30/12/1899,
    // so 2 is 01/01/1900. For -1.25 the whole part picks 29/12/1899 and the 0.25 counts forward
    // from midnight to 06:00. A NaN or an out-of-range count gives empty text.
    EXPECT_EQ(jetDateText(GetParam().days), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    LegacyImport, JetDate,
    ::testing::Values(
        DateCase{0, u"30/12/1899"}, DateCase{2, u"01/01/1900"}, DateCase{32533, u"25/01/1989"},
        // Before 1900, where the day count is negative.
        DateCase{-1, u"29/12/1899"}, DateCase{-50976, u"05/06/1760"},
        DateCase{-109075, u"11/05/1601"}, DateCase{-110839, u"12/07/1596"},
        DateCase{-657434, u"01/01/0100"},
        // The far end of Access's calendar.
        DateCase{2958101, u"01/01/9999"},
        // A time of day; before 1900 the fraction still counts forward from midnight.
        DateCase{37947.94650462963, u"22/11/2003 22:42:58"}, DateCase{0.5, u"30/12/1899 12:00:00"},
        DateCase{-1.25, u"29/12/1899 06:00:00"}, DateCase{-0.25, u"30/12/1899 06:00:00"},
        // A fraction that rounds to the next midnight is that day, with no time.
        DateCase{1.999999999, u"01/01/1900"}, DateCase{-1.999999999, u"30/12/1899"},
        // Not a date at all.
        DateCase{std::numeric_limits<double>::quiet_NaN(), u""}, DateCase{1.0e300, u""}));

QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Only type and scale are set; scale matters for `Numeric` alone.
JetColumn column(JetType type, int scale = 0) {
    JetColumn result;
    result.type = type;
    result.scale = scale;
    return result;
}

// One stored value: a column, its bytes as hex, and the exact `QVariant` expected.
struct ValueCase {
    const char* label;
    JetColumn column;
    const char* hex;
    QVariant expected;
};

void PrintTo(const ValueCase& value, std::ostream* out) {
    *out << value.label;
}

class JetValue : public ::testing::TestWithParam<ValueCase> {};

// Whole numbers come back as `qlonglong`, currency and numeric as text, and OLE data as bytes.
// Comparing the type id as well as the value makes a value of the right number but the wrong kind
// fail.
TEST_P(JetValue, DecodesTheStoredBytes) {
    const ValueCase& value = GetParam();
    // Empty when the bytes do not fit the type's size, as `RefusesBytesOfTheWrongSize` checks.
    const std::optional<QVariant> decoded = decodeJetValue(value.column, bytes(value.hex));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->typeId(), value.expected.typeId());
    EXPECT_EQ(*decoded, value.expected);
}

// "single keeps its short form" compares equal to the double 0.1, so a float is carried in its
// shortest decimal form, not widened bit for bit. Currency is fixed at four decimals, and a
// numeric at its column's scale.
INSTANTIATE_TEST_SUITE_P(
    LegacyImport, JetValue,
    ::testing::Values(
        ValueCase{"byte is unsigned", column(JetType::Byte), "ff", qlonglong{255}},
        ValueCase{"integer is signed", column(JetType::Integer), "feff", qlonglong{-2}},
        ValueCase{"long integer", column(JetType::LongInteger), "5543de13", qlonglong{333333333}},
        ValueCase{"largest long", column(JetType::LongInteger), "ffffff7f", qlonglong{2147483647}},
        ValueCase{"negative long", column(JetType::LongInteger), "ffffffff", qlonglong{-1}},
        ValueCase{"currency", column(JetType::Currency), "b888000000000000", u"3.5000"_s},
        ValueCase{"negative currency", column(JetType::Currency), "ceffffffffffffff", u"-0.0050"_s},
        ValueCase{"single keeps its short form", column(JetType::Single), "cdcccc3d", 0.1},
        ValueCase{"double", column(JetType::Double), "7b14ae47e1c87b40", 444.555},
        ValueCase{"numeric", column(JetType::Numeric, 3), "800000000000000000000000001af21000",
                  u"-1110.554"_s},
        ValueCase{"numeric below one", column(JetType::Numeric, 4),
                  "0000000000000000000000000005000000", u"0.0005"_s},
        // 2^64 + 1 needs the third word: 18446744073709551617.
        ValueCase{"numeric beyond 64 bits", column(JetType::Numeric, 0),
                  "0000000000010000000000000001000000", u"18446744073709551617"_s},
        ValueCase{"negative zero is zero", column(JetType::Numeric, 2),
                  "8000000000000000000000000000000000", u"0.00"_s},
        ValueCase{"date", column(JetType::DateTime), "00000000c0bbdf40", u"18/12/1988"_s},
        ValueCase{"replication id", column(JetType::ReplicationId),
                  "78563412341278560102030405060708", u"{12345678-1234-5678-0102-030405060708}"_s},
        ValueCase{"bytes stay bytes", column(JetType::OleObject), "00ff10",
                  QByteArray::fromHex("00ff10")}));

// A wrong size gives no value rather than a partial one: two bytes for a long, one for a date or a
// numeric.
TEST(JetValue, RefusesBytesOfTheWrongSize) {
    EXPECT_FALSE(decodeJetValue(column(JetType::LongInteger), bytes("0102")).has_value());
    EXPECT_FALSE(decodeJetValue(column(JetType::DateTime), bytes("00")).has_value());
    EXPECT_FALSE(decodeJetValue(column(JetType::Numeric), bytes("00")).has_value());
}

// Hex bytes of a stored text and the string expected from them.
struct TextCase {
    const char* label;
    const char* hex;
    const char16_t* expected;
};

void PrintTo(const TextCase& text, std::ostream* out) {
    *out << text.label;
}

class JetText : public ::testing::TestWithParam<TextCase> {};

// Text is either plain UTF-16 or, after a leading `fffe` mark, compressed.
TEST_P(JetText, DecodesPlainAndCompressedText) {
    EXPECT_EQ(decodeJetText(bytes(GetParam().hex)), QString::fromUtf16(GetParam().expected));
}

// The mark alone or no bytes give empty text. A trailing odd byte is dropped, so `4100c3` reads as
// "A".
INSTANTIATE_TEST_SUITE_P(
    LegacyImport, JetText,
    ::testing::Values(TextCase{"UTF-16", "1c0438044004", u"Мир"},
                      TextCase{"surrogate pair", "3dd800de", u"\U0001F600"},
                      TextCase{"compressed", "fffee4e46b6bf67369e4", u"ääkkösiä"},
                      // Each zero byte switches between one-byte and two-byte characters.
                      TextCase{"compressed with a two-byte run", "fffe4a6f73e9001604300400e3",
                               u"JoséЖаã"},
                      TextCase{"empty", "", u""},
                      TextCase{"only the compression mark", "fffe", u""},
                      TextCase{"odd last byte", "4100c3", u"A"}));

}  // namespace
}  // namespace velorina
