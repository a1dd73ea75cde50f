// Name boxes complete what is typed anywhere in a name, case and accents aside; a date's
// part lists complete to their own entries.
#include "registers/name_search.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(NameSearch, FindsTheTypedTextAnywhereCaseAndAccentsAside) {
    const struct {
        QString name;
        QString typed;
        bool holds;
    } rows[] = {
        {u"JOÃO DA SILVA"_s, u"joao"_s, true},
        {u"JOÃO DA SILVA"_s, u"silva"_s, true},
        {u"JOÃO DA SILVA"_s, u"ão da"_s, true},
        {u"JOAO DA SILVA"_s, u"JOÃO"_s, true},
        {u"MARIA DA CONCEIÇÃO"_s, u"conceicao"_s, true},
        {u"JOÃO DA SILVA"_s, u"joana"_s, false},
        {u"JOÃO DA SILVA"_s, u""_s, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(nameHolds(row.name, row.typed), row.holds)
            << row.name.toStdString() << " / " << row.typed.toStdString();
    }
}

TEST(NameSearch, AListEntryIsTheOneTypedOrTheFirstItBegins) {
    const QStringList months{u"JANEIRO"_s, u"FEVEREIRO"_s, u"MARÇO"_s, u"ABRIL"_s};
    const QStringList days{u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"30"_s, u"31"_s};
    EXPECT_EQ(entryTypedAs(months, u"abr"_s), 3);
    EXPECT_EQ(entryTypedAs(months, u"marco"_s), 2);
    EXPECT_EQ(entryTypedAs(months, u" Fev "_s), 1);
    EXPECT_EQ(entryTypedAs(months, u"abrx"_s), -1);
    EXPECT_EQ(entryTypedAs(months, u""_s), -1);
    EXPECT_EQ(entryTypedAs(days, u"3"_s), 2);  // the entry itself before those it begins
    EXPECT_EQ(entryTypedAs(days, u"31"_s), 5);
    EXPECT_EQ(entryTypedAs(days, u"32"_s), -1);
}

}  // namespace
}  // namespace velorina
