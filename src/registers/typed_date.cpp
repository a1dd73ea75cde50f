/*
 * Handles date fields in two steps: typedDateKey rebuilds the field text one key at a time, adding
 * slashes and leading zeros, and readTypedDate turns the finished text into a date, or a refusal
 * message naming the field, checked against a DateRange.
 */
#include "registers/typed_date.h"

#include <QRegularExpression>

namespace velorina {

namespace {

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

// The digits typed since the last slash.
qsizetype lastPartLength(const QString& typed) {
    const qsizetype slash = typed.lastIndexOf(u'/');
    // With no slash, lastIndexOf gives -1, so the whole text counts: "12" gives 2.
    return typed.size() - (slash + 1);
}

const QString kShortDate = QStringLiteral("dd/MM/yyyy");

}  // namespace

DateRange DateRange::birth(const QDate& today) {
    return {QDate(1880, 1, 1), today};
}

DateRange DateRange::anyDay() {
    // The invalid last date means no upper bound, so holds checks only the first day.
    return {QDate(1800, 1, 1), QDate()};
}

bool DateRange::holds(const QDate& date) const {
    return date >= first && (!last.isValid() || date <= last);
}

QString typedDateKey(const QString& typed, QChar key) {
    const qsizetype slashes = typed.count(u'/');
    // Backspace on "12/" removes both the slash and the "2", giving "1", so a slash is never left
    // without the digit before it.
    if (key == u'\b') {
        QString text = typed;
        if (text.endsWith(u'/')) {
            text.chop(1);
        }
        text.chop(1);
        return text;
    }
    if (key == u'/') {
        if (slashes >= 2 || typed.isEmpty() || typed.endsWith(u'/')) {
            return typed;
        }
        // Only a part of one digit is left open: it gets its leading zero.
        QString text = typed;
        // Example: "12/3" becomes "12/03/".
        text.insert(text.size() - 1, u'0');
        return text + u'/';
    }
    // Once both slashes stand, the year stops at four digits, and any key that is not a digit is
    // ignored.
    if (!isDigit(key) || (slashes == 2 && lastPartLength(typed) >= 4)) {
        return typed;
    }
    QString text = typed + key;
    // A second digit closes the day or month: "1" plus "2" gives "12/", and "12/0" plus "5" gives
    // "12/05/".
    if (slashes < 2 && lastPartLength(text) == 2) {
        text += u'/';
    }
    return text;
}

TypedDate readTypedDate(const QString& text, const DateRange& range, const QString& caption) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return {};
    }
    const QString field = u'"' + caption + u'"';
    const auto refused = [](QString message) {
        return TypedDate{TypedDate::State::Refused, QDate(), std::move(message)};
    };
    // Day and month take one or two digits and the year any count, so a year of the wrong length
    // gets its own message below instead of "incomplete".
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d+)$"));
    const QRegularExpressionMatch match = parts.match(typed);
    if (!match.hasMatch()) {
        return refused(QStringLiteral("A data em ") + field +
                       QStringLiteral(" está incompleta: informe o dia, o mês e o ano."));
    }
    if (match.capturedLength(3) != 4) {
        return refused(QStringLiteral("O ano em ") + field +
                       QStringLiteral(" deve ter quatro algarismos."));
    }
    // QDate takes year, month, day; an impossible day such as 31/02 gives an invalid date, which
    // is refused next.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid()) {
        return refused(QStringLiteral("A data ") + typed + QStringLiteral(" em ") + field +
                       QStringLiteral(" não existe no calendário."));
    }
    if (!range.holds(date)) {
        const QString first = range.first.toString(kShortDate);
        return refused(QStringLiteral("A data em ") + field +
                       (range.last.isValid()
                            ? QStringLiteral(" deve estar entre %1 e %2.")
                                  .arg(first, range.last.toString(kShortDate))
                            : QStringLiteral(" deve ser de %1 em diante.").arg(first)));
    }
    return {TypedDate::State::Whole, date, QString()};
}

}  // namespace velorina
