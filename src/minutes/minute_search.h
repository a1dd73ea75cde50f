#pragma once

#include "minutes/minute.h"

#include <QDate>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace velorina {

// What the secretary looks for in the book; every part given must match.
struct MinuteQuery {
    std::optional<MinuteBody> body = {};
    int number = 0;     // 0: any
    QDate from = {};    // invalid: no lower bound
    QDate to = {};      // invalid: no upper bound
    QString word = {};  // in the text, case and accents aside
    qint64 member = 0;  // cited by the minute (a movement, an election) or present at it
};

// The book loaded once and searched as often as the secretary asks: the minutes, their texts
// folded for the word search, and the members each minute cites.
class MinutesIndex {
  public:
    MinutesIndex() = default;
    MinutesIndex(std::vector<Minute> minutes,
                 std::map<MinuteBody, std::map<int, std::set<qint64>>> cited);

    const std::vector<Minute>& minutes() const { return minutes_; }
    // The positions, in minutes(), of the minutes that match, in book order.
    std::vector<size_t> search(const MinuteQuery& query) const;
    // The members a minute cites or lists present.
    std::set<qint64> membersOf(size_t position) const;

  private:
    std::vector<Minute> minutes_;
    std::vector<QString> folded_;
    std::map<MinuteBody, std::map<int, std::set<qint64>>> cited_;
};

// A text without letter case and accents, for the word search.
QString foldedForSearch(const QString& text);

}  // namespace velorina
