// Dates typed as people type them: the text a date field shows key by key, and what the
// finished text reads as.
#include "registers/typed_date.h"

#include <gtest/gtest.h>

namespace velorina {
namespace {

using namespace Qt::Literals::StringLiterals;

QString typed(const QString& keys) {
    QString text;
    for (const QChar key : keys) {
        text = typedDateKey(text, key);
    }
    return text;
}

// "\b" stands for Backspace.
TEST(TypedDate, ShowsTheKeysWithTheirSlashes) {
    const struct {
        QString keys;
        QString shown;
    } rows[] = {
        {u"03122017"_s, u"03/12/2017"_s},
        {u"03/12/2017"_s, u"03/12/2017"_s},  // typed slashes meet the ones put in
        {u"3/12/2017"_s, u"03/12/2017"_s},   // a single digit gets its leading zero
        {u"3/4/2017"_s, u"03/04/2017"_s},
        {u"031220171"_s, u"03/12/2017"_s},  // nothing after the year's fourth digit
        {u"03a1-2x"_s, u"03/12/"_s},        // only digits and slashes
        {u"/"_s, u""_s},
        {u"03//"_s, u"03/"_s},
        {u"0312\b"_s, u"03/1"_s},
        {u"03\b"_s, u"0"_s},  // a slash goes with the digit before it
        {u"031\b\b\b\b"_s, u""_s},
        {u"\b"_s, u""_s},
        {u"031217"_s, u"03/12/17"_s},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(typed(row.keys), row.shown) << row.keys.toStdString();
    }
}

TEST(TypedDate, ReadsAWholeRealDateInTheFieldsRangeOnly) {
    const QDate today(2026, 12, 13);
    const DateRange birth = DateRange::birth(today);
    const DateRange any = DateRange::anyDay();
    using S = TypedDate::State;
    const struct {
        QString text;
        DateRange range;
        S state;
        QDate date;
        QString message;
    } rows[] = {
        {u""_s, birth, S::Empty, {}, {}},
        {u"03/12/2017"_s, birth, S::Whole, QDate(2017, 12, 3), {}},
        {u"3/4/2017"_s, any, S::Whole, QDate(2017, 4, 3), {}},
        {u"01/01/1880"_s, birth, S::Whole, QDate(1880, 1, 1), {}},
        {u"13/12/2026"_s, birth, S::Whole, today, {}},
        {u"14/12/2026"_s,
         birth,
         S::Refused,
         {},
         u"A data em \"Nascimento\" deve estar entre 01/01/1880 e 13/12/2026."_s},
        {u"31/12/1879"_s,
         birth,
         S::Refused,
         {},
         u"A data em \"Nascimento\" deve estar entre 01/01/1880 e 13/12/2026."_s},
        // Term ends and minutes may lie in the future.
        {u"31/12/2030"_s, any, S::Whole, QDate(2030, 12, 31), {}},
        {u"31/12/1799"_s,
         any,
         S::Refused,
         {},
         u"A data em \"Nascimento\" deve ser de 01/01/1800 em diante."_s},
        {u"31/02/2020"_s,
         birth,
         S::Refused,
         {},
         u"A data 31/02/2020 em \"Nascimento\" não existe no calendário."_s},
        {u"29/02/2023"_s,
         any,
         S::Refused,
         {},
         u"A data 29/02/2023 em \"Nascimento\" não existe no calendário."_s},
        {u"29/02/2024"_s, any, S::Whole, QDate(2024, 2, 29), {}},
        // A two-digit year is never guessed.
        {u"03/12/17"_s,
         birth,
         S::Refused,
         {},
         u"O ano em \"Nascimento\" deve ter quatro algarismos."_s},
        {u"03/12/"_s,
         birth,
         S::Refused,
         {},
         u"A data em \"Nascimento\" está incompleta: informe o dia, o mês e o ano."_s},
        {u"0"_s,
         birth,
         S::Refused,
         {},
         u"A data em \"Nascimento\" está incompleta: informe o dia, o mês e o ano."_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const TypedDate read = readTypedDate(row.text, row.range, u"Nascimento"_s);
        EXPECT_EQ(read.state, row.state);
        EXPECT_EQ(read.date, row.date);
        EXPECT_EQ(read.message, row.message);
    }
}

}  // namespace
}  // namespace velorina
