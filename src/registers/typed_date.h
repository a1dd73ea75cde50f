#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace velorina {

// The dates a date field takes: a birth date from 1880 to today, any other date (a term's
// end, a minute, a movement) any real day from 1800 on, future ones included.
struct DateRange {
    QDate first;
    QDate last;  // invalid: no last day

    static DateRange birth(const QDate& today);
    static DateRange anyDay();
    bool holds(const QDate& date) const;
};

// A date typed into a date field as people type it, "ddmmaaaa" or "dd/mm/aaaa": digits only,
// the slashes go in as day and month are complete, a slash after a single digit puts the
// leading zero in ("3/" is "03/"), and a slash where one already stands is ignored.
// Backspace takes the last character away, with a slash the digit before it. Anything else,
// and a digit beyond the year's fourth, leaves the text as it is.
QString typedDateKey(const QString& typed, QChar key);

// What a typed date reads as.
struct TypedDate {
    enum class State { Empty, Whole, Refused };
    State state = State::Empty;
    QDate date;       // when Whole
    QString message;  // when Refused: what is wrong, naming the field
};

// Reads the text of a date field: empty is no date; otherwise a real calendar day, written
// with a four-digit year (a two-digit one is never guessed), within the field's range.
// caption: the field's caption as the message names it ("Nascimento").
TypedDate readTypedDate(const QString& text, const DateRange& range, const QString& caption);

}  // namespace velorina
