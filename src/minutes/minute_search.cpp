/*
 * Loads a set of minutes into memory and answers queries against them. The constructor folds each
 * minute's text once, so that search can test every minute against a query's body, number, date
 * range, word and member without folding again. membersOf joins the members cited for the minute's
 * body and number with the members listed present at it.
 */
#include "minutes/minute_search.h"

#include "data/text_compare.h"

namespace velorina {

QString foldedForSearch(const QString& text) {
    return textOrderKey(text).base;
}

MinutesIndex::MinutesIndex(std::vector<Minute> minutes,
                           std::map<MinuteBody, std::map<int, std::set<qint64>>> cited)
    : minutes_(std::move(minutes)), cited_(std::move(cited)) {
    // folded_ stays aligned by position with minutes_, so search reads folded_[at] for the minute
    // at the same position.
    folded_.reserve(minutes_.size());
    for (const Minute& minute : minutes_) {
        folded_.push_back(foldedForSearch(minute.text));
    }
}

std::set<qint64> MinutesIndex::membersOf(size_t position) const {
    const Minute& minute = minutes_.at(position);
    std::set<qint64> members;
    if (const auto body = cited_.find(minute.body); body != cited_.end()) {
        if (const auto found = body->second.find(minute.number); found != body->second.end()) {
            members = found->second;
        }
    }
    for (const MinutePresence& present : minute.presence) {
        // Presence entries with member code 0 name someone without a member record, such as the
        // pastors bodyMembers lists, and are left out of the member set.
        if (present.member != 0) {
            members.insert(present.member);
        }
    }
    return members;
}

std::vector<size_t> MinutesIndex::search(const MinuteQuery& query) const {
    // The query word is simplified and folded the same way as the texts, so case, accents and runs
    // of blanks do not block a match.
    const QString word = foldedForSearch(query.word.simplified());
    std::vector<size_t> found;
    for (size_t at = 0; at < minutes_.size(); ++at) {
        const Minute& minute = minutes_[at];
        // A minute without a valid date fails a date bound as soon as either bound is given.
        if ((query.body && minute.body != *query.body) ||
            (query.number != 0 && minute.number != query.number) ||
            (query.from.isValid() && (!minute.date.isValid() || minute.date < query.from)) ||
            (query.to.isValid() && (!minute.date.isValid() || minute.date > query.to)) ||
            (!word.isEmpty() && !folded_[at].contains(word)) ||
            (query.member != 0 && membersOf(at).count(query.member) == 0)) {
            continue;
        }
        found.push_back(at);
    }
    return found;
}

}  // namespace velorina
