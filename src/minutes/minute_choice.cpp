/*
 * Turns a body's minutes into the entries of the "Ata nº" inputs and finds the minute a reference
 * names. bodyBook reads every minute from the store, keeps one body's and orders them for
 * recordedMinute to search.
 */
#include "minutes/minute_choice.h"

#include "data/brazilian_format.h"
#include "minutes/minutes_store.h"
#include "registers/minute_entries.h"

#include <algorithm>

namespace velorina {
QString minuteEntry(const Minute& minute) {
    return minuteEntryText(minute.number, formatShortDate(minute.date));
}

QStringList minuteEntries(const std::vector<Minute>& minutes) {
    QStringList entries;
    for (const Minute& minute : minutes) {
        entries << minuteEntry(minute);
    }
    return entries;
}

std::vector<Minute> bodyBook(DataStore& store, MinuteBody body) {
    std::vector<Minute> book;
    for (Minute& minute : readMinutes(store)) {
        if (minute.body == body) {
            book.push_back(std::move(minute));
        }
    }
    // Descending number puts the newest first; minutes sharing a number keep no fixed order.
    std::sort(book.begin(), book.end(),
              [](const Minute& a, const Minute& b) { return a.number > b.number; });
    return book;
}

std::optional<Minute> recordedMinute(const std::vector<Minute>& book, const QString& reference) {
    // The reference goes through chosenMinuteText, then referencedNumber; a non-number gives
    // nullopt, and when numbers repeat the first in book order is returned.
    const int number = referencedNumber(chosenMinuteText(reference));
    if (number == 0) {
        return std::nullopt;
    }
    const auto found = std::find_if(book.begin(), book.end(), [number](const Minute& minute) {
        return minute.number == number;
    });
    if (found == book.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace velorina
