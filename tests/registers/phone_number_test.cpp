// Phone numbers laid out in the mask that fits their digits, and stored values shown.
#include "registers/phone_number.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;
using K = FieldKind;

TEST(PhoneNumber, StoredValuesShowInTheMaskThatFitsOrAsStored) {
    const struct {
        FieldKind kind;
        QString stored;
        QString shown;
    } rows[] = {
        {K::FullPhone, u"8132224444"_s, u"(81)3222-4444"_s},
        {K::FullPhone, u"81992224444"_s, u"(81)99222-4444"_s},
        {K::FullMobile, u"8132224444"_s, u"(81)3222-4444"_s},
        {K::ShortPhone, u"32224444"_s, u"3222-4444"_s},
        {K::ShortMobile, u"992224444"_s, u"99222-4444"_s},
        {K::AreaCode, u"81"_s, u"(81)"_s},
        // Already laid out, a mask, a length no mask has, or not a number: as stored.
        {K::FullPhone, u"(81)3222-4444"_s, u"(81)3222-4444"_s},
        {K::FullPhone, u"(__)____-____"_s, u"(__)____-____"_s},
        {K::FullPhone, u"813222444"_s, u"813222444"_s},
        {K::ShortPhone, u"3222444"_s, u"3222444"_s},
        {K::AreaCode, u"815"_s, u"815"_s},
        {K::FullMobile, u"RAMAL 12"_s, u"RAMAL 12"_s},
        {K::FullMobile, u""_s, u""_s},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(shownPhone(row.kind, row.stored), row.shown) << row.stored.toStdString();
    }
}

TEST(PhoneNumber, AnEmptyMaskPrintsAsNothing) {
    const struct {
        QString stored;
        QString printed;
    } rows[] = {
        {u"(__)_____-____"_s, u""_s},
        {u"(__)____-____"_s, u""_s},
        {u"_____-____"_s, u""_s},
        {u"(  )    -    "_s, u""_s},
        {u""_s, u""_s},
        // A number, typed in part or whole, or a text that is no phone prints as stored.
        {u"(81)99222-4444"_s, u"(81)99222-4444"_s},
        {u"(81)_____-____"_s, u"(81)_____-____"_s},
        {u"81992224444"_s, u"81992224444"_s},
        {u"RAMAL 12"_s, u"RAMAL 12"_s},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(printedPhone(row.stored), row.printed) << row.stored.toStdString();
    }
}

}  // namespace
}  // namespace velorina
