/*
 * Turns the counted trend figures into chart descriptions (titles, categories, series and a note)
 * without drawing anything. The yearly charts take one value per year, either from the sheet
 * figures or from the roll totals, and leave empty the years the recorded history does not cover.
 * The admissions and eliminations charts add up the groups of sheet fields listed by
 * admissionLines() and eliminationLines(). The other charts read today's ages, today's
 * congregations and the Sunday school quarters straight from TrendFigures.
 */
#include "statistics/trend_charts.h"

#include "data/brazilian_format.h"

namespace velorina {
namespace {

int sheetFigure(const YearFigures& year, const QString& field) {
    const auto found = year.figures.find(field);
    // A field missing from the year's figures counts as 0.
    return found == year.figures.end() ? 0 : found->second;
}

// Adds the men's and women's field of each stem. For example, the Transferência admission line,
// with stems txtCATransf and txtNATransf, sums txtCATransfM, txtCATransfF, txtNATransfM and
// txtNATransfF.
int lineTotal(const YearFigures& year, const ChartLine& line) {
    int total = 0;
    for (const QString& stem : line.stems) {
        total += sheetFigure(year, stem + u'M') + sheetFigure(year, stem + u'F');
    }
    return total;
}

// One category per year, in trends.years order; a year the history does not cover gets
// "incompleto" on a second line under its number.
QStringList yearCategories(const TrendFigures& trends) {
    QStringList categories;
    for (const int year : trends.years) {
        categories << (trends.complete(year)
                           ? QString::number(year)
                           : QString::number(year) + QStringLiteral("\nincompleto"));
    }
    return categories;
}

// With no recorded history, every year is incomplete and the note says so. Otherwise the years run
// oldest first and complete() holds from firstRecordedYear on. So when the oldest year is covered,
// all years are, and no note is needed.
QString incompleteNote(const TrendFigures& trends) {
    if (trends.firstRecordedYear == 0) {
        return QStringLiteral(
            "Anos incompletos: ainda não há movimentações registradas; o "
            "rol só mostra quem já era membro.");
    }
    if (trends.complete(trends.years.front())) {
        return QString();
    }
    return QStringLiteral(
               "Anos antes de %1 incompletos: as movimentações registradas começam "
               "nesse ano.")
        .arg(trends.firstRecordedYear);
}

// A series of the yearly figures: no value in the years the history does not cover.
template <typename Value>
ChartSeries yearlySeries(const TrendFigures& trends, const QString& name, Value value) {
    // Keeps one slot per year so the values stay aligned with yearCategories; a year that is not
    // covered holds no value rather than 0.
    ChartSeries series{name, {}};
    for (size_t i = 0; i < trends.years.size(); ++i) {
        if (trends.complete(trends.years[i])) {
            series.values.emplace_back(value(trends.figures[i]));
        } else {
            series.values.emplace_back(std::nullopt);
        }
    }
    return series;
}

TrendChart linesChart(const TrendFigures& trends, const QString& name, const QString& title,
                      const std::vector<ChartLine>& lines) {
    TrendChart chart{name,
                     title,
                     TrendChart::Kind::StackedBars,
                     QStringLiteral("Membros"),
                     yearCategories(trends),
                     {},
                     incompleteNote(trends)};
    // Each ChartLine becomes one stacked series, named after its caption.
    for (const ChartLine& line : lines) {
        chart.series.push_back(yearlySeries(trends, line.caption, [&line](const YearFigures& year) {
            return lineTotal(year, line);
        }));
    }
    return chart;
}

}  // namespace

// Merges the communicant and non-communicant stems of the same form into one line; Jurisdição, for
// example, adds two communicant stems and one non-communicant stem, six fields in all.
const std::vector<ChartLine>& admissionLines() {
    static const std::vector<ChartLine> lines{
        {QStringLiteral("Profissão de fé"), {QStringLiteral("txtCAProfFe")}},
        {QStringLiteral("Profissão de fé e batismo"), {QStringLiteral("txtCAProfFeBat")}},
        {QStringLiteral("Batismo"), {QStringLiteral("txtNABatismo")}},
        {QStringLiteral("Transferência"),
         {QStringLiteral("txtCATransf"), QStringLiteral("txtNATransf")}},
        {QStringLiteral("Jurisdição"),
         {QStringLiteral("txtCAJuris"), QStringLiteral("txtCAJurisEx"),
          QStringLiteral("txtNAJuris")}},
        {QStringLiteral("Restauração"), {QStringLiteral("txtCARestaur")}},
        {QStringLiteral("Designação presbiterial"), {QStringLiteral("txtCADesig")}},
    };
    return lines;
}

const std::vector<ChartLine>& eliminationLines() {
    static const std::vector<ChartLine> lines{
        {QStringLiteral("Transferência"),
         {QStringLiteral("txtCETransf"), QStringLiteral("txtNETransf")}},
        {QStringLiteral("Falecimento"),
         {QStringLiteral("txtCEFalec"), QStringLiteral("txtNEFalec")}},
        {QStringLiteral("Exclusão"), {QStringLiteral("txtCEExcl"), QStringLiteral("txtNEExcl")}},
        {QStringLiteral("Profissão de fé (não comungantes)"), {QStringLiteral("txtNEProfFe")}},
    };
    return lines;
}

// Builds the six charts in chooser order. The first three are yearly and carry the incompleteness
// note; the last three describe today or the quarters.
std::vector<TrendChart> trendCharts(const TrendFigures& trends) {
    std::vector<TrendChart> charts;
    // Today's date in short form ends the titles of the ages and congregations charts.
    const QString today = formatShortDate(trends.today);

    TrendChart roll{
        QStringLiteral("rol"),         QStringLiteral("Membros no rol em 31 de dezembro"),
        TrendChart::Kind::StackedBars, QStringLiteral("Membros"),
        yearCategories(trends),        {},
        incompleteNote(trends)};
    roll.series.push_back(
        yearlySeries(trends, QStringLiteral("Comungantes"),
                     [](const YearFigures& year) { return year.end.communicants; }));
    roll.series.push_back(
        yearlySeries(trends, QStringLiteral("Não comungantes"),
                     [](const YearFigures& year) { return year.end.nonCommunicants; }));
    charts.push_back(std::move(roll));
    charts.push_back(linesChart(trends, QStringLiteral("admissoes"),
                                QStringLiteral("Admissões por forma"), admissionLines()));
    charts.push_back(linesChart(trends, QStringLiteral("eliminacoes"),
                                QStringLiteral("Eliminações por motivo"), eliminationLines()));

    // In the pyramid, series 0 holds the men and series 1 the women; the loop below fills them by
    // position.
    TrendChart ages{QStringLiteral("idade-sexo"),
                    QStringLiteral("Membros por idade e sexo em ") + today,
                    TrendChart::Kind::Pyramid,
                    QStringLiteral("Membros"),
                    {},
                    {{QStringLiteral("Masculino"), {}}, {QStringLiteral("Feminino"), {}}},
                    {}};
    for (const AgeBand& band : trends.ages) {
        ages.categories << band.caption;
        ages.series[0].values.emplace_back(band.men);
        ages.series[1].values.emplace_back(band.women);
    }
    // Members without a birth date fall in no band; the note gives their count and stays empty
    // when there are none.
    if (trends.withoutBirth > 0) {
        ages.note = QStringLiteral("%1 membro(s) sem data de nascimento não aparecem.")
                        .arg(formatRollNumber(trends.withoutBirth));
    }
    charts.push_back(std::move(ages));

    TrendChart congregations{QStringLiteral("congregacoes"),
                             QStringLiteral("Membros por congregação em ") + today,
                             TrendChart::Kind::Bars,
                             QStringLiteral("Membros"),
                             {},
                             {{QStringLiteral("Membros"), {}}},
                             {}};
    // Keeps the order of trends.congregations: the headquarters first, then the others by name.
    for (const auto& [name, members] : trends.congregations) {
        congregations.categories << name;
        congregations.series[0].values.emplace_back(members);
    }
    charts.push_back(std::move(congregations));

    TrendChart school{QStringLiteral("escola-dominical"),
                      QStringLiteral("Escola Dominical: frequência média por trimestre"),
                      TrendChart::Kind::Line,
                      QStringLiteral("Alunos por aula"),
                      {},
                      {{QStringLiteral("Frequência média"), {}}},
                      {}};
    // Every entry of trends.quarters gets a point, whether or not the history covers its year, so
    // this chart has no gaps and no note.
    for (const QuarterAttendance& quarter : trends.quarters) {
        school.categories << QStringLiteral("%1º tri. %2").arg(quarter.quarter).arg(quarter.year);
        school.series[0].values.emplace_back(quarter.average);
    }
    charts.push_back(std::move(school));
    return charts;
}

}  // namespace velorina
