#pragma once

#include "minutes/minute_body.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace velorina {

class DataStore;

// What cites a minute number of a body: the council's minutes are cited by the movements and
// admissions of the history (TBMovimentos.Ata) and by the council's composition
// (TBCargosConselho.ata); the assembly's by the officers' elections (TBOficiais.ata); the
// board's by the deacons' board (TBJunta.Ata). A citation holds the number as it was typed.
struct MinuteCitation {
    QString what;  // "PROFISSÃO DE FÉ", "ELEIÇÃO DE PRESBÍTERO", "COMPOSIÇÃO DO CONSELHO 2024"
    QString who;        // the member's name, empty for a board
    QString date;       // dd/MM/yyyy or the year
    qint64 member = 0;  // the member's code, 0 for none
    QString typed;      // the minute number as typed
};

// Every citation of every minute of a body, by the number it names (references that are not
// a whole number are left out).
std::map<int, std::vector<MinuteCitation>> citationsByNumber(DataStore& store, MinuteBody body);

// The members a body's minutes cite, by minute number: those of the citations.
std::map<int, std::set<qint64>> membersCited(
    const std::map<int, std::vector<MinuteCitation>>& citations);

// One line per citation, for the minute's screen: "PROFISSÃO DE FÉ — ANA LIMA — 10/03/2024".
QString citationLine(const MinuteCitation& citation);

}  // namespace velorina
