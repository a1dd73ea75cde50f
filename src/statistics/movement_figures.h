#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace velorina {

class DataStore;
class RecordSet;

// One row of the movements history (TBMovimentos) with the member's sex.
struct HistoryFact {
    qint64 member = 0;
    QString sexo;              // the member's Sexo: "M" or "F"
    QString kind;              // Tipo
    QString form;              // Forma: the form of admission
    QDate date;                // Data
    bool communicant = false;  // Comungante: the standing before the movement
    bool fromRoll = false;     // Fonte: taken from the roll's dates, not recorded when it happened
    QString minute = {};       // Ata: the council's minute that decided it, as typed
};

// What the ordinations need of one row of TBOficiais.
struct OfficerFacts {
    QString member;  // the member's code when the row holds it, else the name
    QString office;  // CargoOficial
    QString dataInvestidura;
};

// A stored date: dd/mm/yyyy (one-digit day and month accepted) or yyyy-mm-dd, a time after
// it ignored. An invalid date for anything else.
QDate dateOfText(const QString& text);

// The members on the roll at a moment: communicant and non-communicant.
struct RollTotals {
    int communicants = 0;
    int nonCommunicants = 0;
};

// The figures of a year as the history gives them, by field of the statistics sheet, and the
// roll's totals on 1 January and on 31 December.
//
// Each member's rows are followed in date order, so the standing at each movement is known:
// - an admission puts the member on the roll; its form gives the sheet's line (profession of
//   faith, profession of faith and baptism, baptism, transfer, jurisdiction, jurisdiction
//   ex officio, restoration, presbyterial designation), communicant or not as the member
//   entered; "JÁ ERA MEMBRO" (or no form, as for members typed in before forms were kept)
//   is no admission: that member is on the roll from before any year, and so is a member
//   whose admission row was taken from the roll (an imported roll, a file from before the
//   history), whatever its form and date, with the standing the row gives;
// - a profession of faith of a non-communicant on the roll is a communicant admission and a
//   non-communicant elimination by profession of faith;
// - a transfer, a death, an exclusion or a placing on the separate roll takes a member on
//   the roll off it: an elimination of that kind (the separate roll as an exclusion);
// - a reactivation brings a member back: after a transfer, an admission by transfer; after
//   anything else, a communicant's admission by restoration;
// - discipline and restoration (of one under discipline) leave the roll as it was.
// Members without "M" or "F" are not counted. Ordinations: each officer (by member and
// office) whose first investiture falls in the year.
struct YearFigures {
    std::map<QString, int> figures;
    // By field: the council's minutes of the movements the field counts, each once, in the
    // order the movements were counted.
    std::map<QString, QStringList> minutes;
    RollTotals start;  // on 1 January, before the year's movements
    RollTotals end;    // on 31 December, after them
};
YearFigures figuresOfYear(int year, std::vector<HistoryFact> history,
                          const std::vector<OfficerFacts>& officers);

// The same figures read from the database, in one unit of work.
YearFigures figuresOfYear(DataStore& store, int year);

// What the counting reads: the members' history rows and the officers' investitures.
struct CountingFacts {
    std::vector<HistoryFact> history;
    std::vector<OfficerFacts> officers;
};

// The counting's rows read from the database, in one unit of work: the history rows of the
// members on the roll, each with the member's sex, and the officers.
CountingFacts readCountingFacts(DataStore& store);

// The same, and each member's row of "Codigo, Sexo, " + moreColumns handed to eachMember
// from that one reading of the roll, for a caller that needs more of the members than their
// sex.
CountingFacts readCountingFacts(DataStore& store, const QString& moreColumns,
                                const std::function<void(const RecordSet&)>& eachMember);

// The figures of each year from firstYear to lastYear, counted as figuresOfYear counts them
// from one reading of the rows.
std::vector<YearFigures> figuresOfYears(int firstYear, int lastYear, const CountingFacts& facts);

// The figures of each year, and the members (with "M" or "F") on the roll at the end of
// rollDay as the counting follows them: the members the sheet's totals count. One following
// of the history serves both. The years' minutes are not listed.
struct CountedYears {
    std::vector<YearFigures> years;
    std::vector<qint64> onRoll;
};
CountedYears figuresOfYears(int firstYear, int lastYear, const CountingFacts& facts,
                            const QDate& rollDay);

// The fields the history fills, in sheet order.
const QStringList& computedFields();

}  // namespace velorina
