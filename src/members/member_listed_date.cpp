/*
 * Checks a day, month and year typed on a form and returns a ListedDate. All three blank gives a
 * default ListedDate, and a failed check gives Refused with a message that names the caption.
 * Otherwise the result is Whole with the date. The checks run in order: completeness, year, month,
 * then day.
 */
#include "members/member_listed_date.h"

#include <QRegularExpression>

namespace velorina {

ListedDate readListedDate(const QString& day, const QString& month, const QString& year,
                          int monthNumber, int thisYear, const QString& caption) {
    const QString d = day.trimmed();
    const QString m = month.trimmed();
    const QString y = year.trimmed();
    if (d.isEmpty() && m.isEmpty() && y.isEmpty()) {
        // All three blank is not an error; the date is simply left out.
        return {};
    }
    const auto refused = [](QString message) {
        return ListedDate{ListedDate::State::Refused, QDate(), std::move(message)};
    };
    const QString field = QStringLiteral("\"") + caption + QStringLiteral("\"");
    if (d.isEmpty() || m.isEmpty() || y.isEmpty()) {
        return refused(QStringLiteral("A data em ") + field +
                       QStringLiteral(" está incompleta: informe o dia, o mês e o ano."));
    }
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    // toInt gives 0 for text that is not a number, but the four-digit pattern refuses such text
    // anyway.
    const int yearNumber = y.toInt();
    if (!fourDigits.match(y).hasMatch() || yearNumber < kFirstListedYear || yearNumber > thisYear) {
        return refused(QStringLiteral("O ano em ") + field +
                       QStringLiteral(" deve ter quatro algarismos, de %1 a %2.")
                           .arg(kFirstListedYear)
                           .arg(thisYear));
    }
    // The month number is passed in separately, and the month text is only echoed in messages.
    if (monthNumber < 1 || monthNumber > 12) {
        return refused(QStringLiteral("O mês em ") + field +
                       QStringLiteral(" não existe: escolha um mês da lista."));
    }
    static const QRegularExpression dayDigits(QStringLiteral("^\\d{1,2}$"));
    // QDate is invalid for a day past the month's end, such as 31 in a 30-day month or 29 in
    // February of a non-leap year.
    const QDate date(yearNumber, monthNumber, d.toInt());
    if (!dayDigits.match(d).hasMatch() || !date.isValid()) {
        return refused(QStringLiteral("A data ") + d + u'/' + m + u'/' + y +
                       QStringLiteral(" em ") + field +
                       QStringLiteral(" não existe no calendário."));
    }
    return {ListedDate::State::Whole, date, QString()};
}

}  // namespace velorina
