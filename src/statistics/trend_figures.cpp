#include "statistics/trend_figures.h"

#include "data/data_store.h"
#include "sundayschool/school_data.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace velorina {
namespace {

constexpr int kBandYears = 10;
constexpr int kLastBand = 9;  // 90 years or more
const QString kHeadquarters = QStringLiteral("SEDE");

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
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day())) {
        --age;
    }
    return age;
}

std::vector<AgeBand> emptyBands() {
    std::vector<AgeBand> bands;
    for (int band = 0; band <= kLastBand; ++band) {
        const int from = band * kBandYears;
        bands.push_back({band == kLastBand ? QStringLiteral("%1 ou mais").arg(from)
                                           : QStringLiteral("%1 a %2").arg(from).arg(from + 9)});
    }
    return bands;
}

// The ages and congregations of the members on the roll today, from one reading of the roll.
void countMembersToday(DataStore& store, const std::vector<qint64>& onRoll, TrendFigures& trends) {
    const std::unordered_set<qint64> wanted(onRoll.begin(), onRoll.end());
    trends.ages = emptyBands();
    std::map<QString, int> byCongregation;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select Codigo, Sexo, Dia1, Mes1, Ano1, OndeCongrega "
                                       "from TBMembros"),
                        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        if (wanted.count(rs.value(0).toLongLong()) == 0) {
            continue;
        }
        QString congregation = rs.text(5).trimmed().toUpper();
        ++byCongregation[congregation.isEmpty() ? kHeadquarters : congregation];
        const QDate birth = rollBirth(rs.text(2), rs.text(3), rs.text(4));
        if (!birth.isValid() || birth > trends.today) {
            ++trends.withoutBirth;
            continue;
        }
        AgeBand& band = trends.ages[static_cast<size_t>(
            std::min(ageOn(birth, trends.today) / kBandYears, kLastBand))];
        ++(rs.text(1).trimmed().toUpper() == u"M" ? band.men : band.women);
    }
    store.FechaDB();
    if (const auto sede = byCongregation.find(kHeadquarters); sede != byCongregation.end()) {
        trends.congregations.emplace_back(sede->first, sede->second);
        byCongregation.erase(sede);
    }
    trends.congregations.insert(trends.congregations.end(), byCongregation.begin(),
                                byCongregation.end());
}

}  // namespace

TrendFigures trendFigures(DataStore& store, const QDate& today) {
    TrendFigures trends;
    trends.today = today;
    const int lastYear = today.year() - 1;
    const int firstYear = lastYear - kTrendYears + 1;
    for (int year = firstYear; year <= lastYear; ++year) {
        trends.years.push_back(year);
    }
    const CountingFacts facts = readCountingFacts(store);
    trends.figures = figuresOfYears(firstYear, lastYear, facts);
    trends.firstRecordedYear = firstRecordedYear(facts.history);
    countMembersToday(store, membersOnRoll(facts, today), trends);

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
