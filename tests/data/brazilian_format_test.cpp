// Dates and numbers read the Brazilian way whatever the machine's own locale is.
#include "data/brazilian_format.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Each case switches Qt's default locale to the parameter, and TearDown restores the locale saved
// in SetUp, so later tests keep the machine's own.
class BrazilianFormat : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(GetParam()));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// Whatever the default locale, thousands are grouped with dots, dates are padded as dd/MM/yyyy
// with a 24-hour time, a date before 1900 still parses, and 31 February is invalid rather than
// rolled over.
TEST_P(BrazilianFormat, HoldsWhateverTheMachineLocale) {
    EXPECT_EQ(formatRollNumber(1235), u"1.235");
    EXPECT_EQ(formatRollNumber(7), u"7");
    EXPECT_EQ(formatRollNumber(1234567), u"1.234.567");
    EXPECT_EQ(formatShortDate(QDate(2026, 3, 5)), u"05/03/2026");
    EXPECT_EQ(formatGeneralDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 7, 5))),
              u"13/12/2026 09:07:05");
    EXPECT_EQ(parseShortDate(QStringLiteral("31/01/1899")), QDate(1899, 1, 31));
    EXPECT_FALSE(parseShortDate(QStringLiteral("31/02/2026")).isValid());
}

INSTANTIATE_TEST_SUITE_P(Locales, BrazilianFormat,
                         ::testing::Values(QLocale::English, QLocale::German,
                                           QLocale::Portuguese));

}  // namespace
}  // namespace velorina
