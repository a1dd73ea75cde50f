/*
 * Gathers the figures behind the statistics charts: the sheet figures counted for each of the ten
 * years before today's, the year the recorded history begins, today's members by age band and by
 * congregation, and the Sunday school's average attendance per quarter. One read of the counting's
 * rows also feeds MembersToday through a callback, which keeps each member's birth day,
 * congregation and sex. Once the years are counted, it tallies the members who are still on the
 * roll.
 */
#include "statistics/trend_figures.h"

#include "data/data_store.h"
#include "sundayschool/school_data.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace velorina {
namespace {

constexpr int kBandYears = 10;
// The last band is open-ended: every age of 90 or over falls in index 9.
constexpr int kLastBand = 9;  // 90 years or more
const QString kHeadquarters = QStringLiteral("SEDE");

// Facts taken from the roll, and facts without a valid date, are ignored.
int firstRecordedYear(const std::vector<HistoryFact>& history) {
    int first = 0;
    for (const HistoryFact& fact : history) {
        if (!fact.fromRoll && fact.date.isValid() && (first == 0 || fact.date.year() < first)) {
            first = fact.date.year();
        }
    }
    return first;
}

int ageOn(const QDate& birth, const QDate& day) {
    int age = day.year() - birth.year();
    // The age is one less while the birthday is still to come in day's year: born month 6 day 15,
    // on month 6 day 14 thirty years later, the age is 29.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day())) {
        --age;
    }
    return age;
}

// Ten empty bands, captioned "0 a 9" through "80 a 89", then "90 ou mais".
std::vector<AgeBand> emptyBands() {
    std::vector<AgeBand> bands;
    for (int band = 0; band <= kLastBand; ++band) {
        const int from = band * kBandYears;
        bands.push_back({band == kLastBand ? QStringLiteral("%1 ou mais").arg(from)
                                           : QStringLiteral("%1 a %2").arg(from).arg(from + 9)});
    }
    return bands;
}

// What the trends need of each member besides the counting's rows, kept small: a roll of a
// million members is read once for both.
class MembersToday {
  public:
    static QString columns() { return QStringLiteral("Dia1, Mes1, Ano1, OndeCongrega"); }

    // Keeps the row read with Codigo, Sexo and then columns().
    void keep(const RecordSet& rs) {
        // Columns 0 and 1 are Codigo and Sexo, 2 to 4 the birth day, month and year, and 5 the
        // congregation.
        const QString congregation = rs.text(5);
        // Ids are given by the stored text, so two spellings that normalize alike get separate ids
        // here and are merged in count().
        auto place = congregationIds_.constFind(congregation);
        if (place == congregationIds_.cend()) {
            place = congregationIds_.insert(congregation, static_cast<int>(congregations_.size()));
            congregations_.push_back(congregation.trimmed().toUpper());
        }
        const QDate birth = rollBirth(rs.text(2), rs.text(3), rs.text(4));
        // emplace leaves an existing entry in place, so a code read twice keeps its first row. Any
        // sex other than M counts as a woman.
        members_.emplace(rs.value(0).toLongLong(),
                         Member{birth.isValid() ? birth.toJulianDay() : kNoBirth, place.value(),
                                rs.text(1).trimmed().toUpper() == u"M"});
    }

    // The ages and congregations of the members on the roll today.
    void count(const std::vector<qint64>& onRoll, TrendFigures& trends) const {
        trends.ages = emptyBands();
        std::vector<int> byId(congregations_.size(), 0);
        for (const qint64 code : onRoll) {
            const auto member = members_.find(code);
            // A code on the roll with no kept row is left out of both the ages and the
            // congregations.
            if (member == members_.end()) {
                continue;
            }
            ++byId[static_cast<size_t>(member->second.congregation)];
            const qint64 birthDay = member->second.birthDay;
            // A birth day after today is treated like a missing one.
            if (birthDay == kNoBirth || birthDay > trends.today.toJulianDay()) {
                ++trends.withoutBirth;
                continue;
            }
            // The band is the age divided by 10, capped at 9: 37 goes to band 3, 95 to band 9.
            AgeBand& band = trends.ages[static_cast<size_t>(std::min(
                ageOn(QDate::fromJulianDay(birthDay), trends.today) / kBandYears, kLastBand))];
            ++(member->second.man ? band.men : band.women);
        }
        std::map<QString, int> byCongregation;
        for (size_t id = 0; id < byId.size(); ++id) {
            if (byId[id] > 0) {
                const QString& name = congregations_[id];
                // Ids whose normalized names coincide add together here, and a blank name joins
                // the headquarters.
                byCongregation[name.isEmpty() ? kHeadquarters : name] += byId[id];
            }
        }
        // The headquarters come first, then the rest in the map's QString order.
        if (const auto sede = byCongregation.find(kHeadquarters); sede != byCongregation.end()) {
            trends.congregations.emplace_back(sede->first, sede->second);
            byCongregation.erase(sede);
        }
        trends.congregations.insert(trends.congregations.end(), byCongregation.begin(),
                                    byCongregation.end());
    }

  private:
    static constexpr qint64 kNoBirth = std::numeric_limits<qint64>::min();
    struct Member {
        qint64 birthDay;
        int congregation;  // index into congregations_
        bool man;
    };
    std::unordered_map<qint64, Member> members_;
    QHash<QString, int> congregationIds_;  // the congregation as stored
    std::vector<QString> congregations_;   // trimmed and in capitals
};

}  // namespace

TrendFigures trendFigures(DataStore& store, const QDate& today) {
    TrendFigures trends;
    trends.today = today;
    const int lastYear = today.year() - 1;
    // A today in year Y gives the years Y−10 through Y−1, oldest first.
    const int firstYear = lastYear - kTrendYears + 1;
    for (int year = firstYear; year <= lastYear; ++year) {
        trends.years.push_back(year);
    }
    MembersToday membersToday;
    const CountingFacts facts = readCountingFacts(
        store, MembersToday::columns(), [&](const RecordSet& rs) { membersToday.keep(rs); });
    CountedYears counted = figuresOfYears(firstYear, lastYear, facts, today);
    trends.figures = std::move(counted.years);
    trends.firstRecordedYear = firstRecordedYear(facts.history);
    // Needs counted.onRoll, so it must run after figuresOfYears.
    membersToday.count(counted.onRoll, trends);

    const SchoolData school = readSchool(store);
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            trends.quarters.push_back(
                {year, quarter,
                 schoolFigures(school, quarterStart(year, quarter), quarterEnd(year, quarter))
                     .average});
        }
    }
    return trends;
}

}  // namespace velorina
