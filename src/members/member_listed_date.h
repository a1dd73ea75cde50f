#pragma once

#include <QDate>
#include <QString>

namespace velorina {

// A date the member form shows in three lists (day, month name, year), read before it is
// stored. All three empty is no date; otherwise they must name a real calendar day of a
// year written with four digits from 1880 to this year, so that what is stored is what the
// lists and the picker show.
struct ListedDate {
    enum class State { Empty, Whole, Refused };
    State state = State::Empty;
    QDate date;       // the date, when Whole
    QString message;  // why it was refused, naming the field, when Refused
};

// monthNumber: the number (1..12) of the month name shown, 0 when it names none.
// caption: the field's caption, as the message names it ("Nascimento").
ListedDate readListedDate(const QString& day, const QString& month, const QString& year,
                          int monthNumber, int thisYear, const QString& caption);

// The first year a member's dates may hold.
inline constexpr int kFirstListedYear = 1880;

}  // namespace velorina
