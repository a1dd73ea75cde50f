#pragma once

#include <QDate>
#include <QString>

namespace velorina {

// Whether a decision's minute normally comes before or after what it records: a minute
// decides a movement on or before the day it takes effect; a death is recorded in the
// minutes after it happened.
enum class MinuteComes { OnOrBefore, OnOrAfter };
// For a kind of movement as the history names it (history::kDeath...), or an election or a
// board ("ELEIÇÃO", "CONSELHO", "JUNTA DIACONAL").
MinuteComes minuteComes(const QString& kind);

// A plain warning when the minute's date is on the unusual side of what it decided, naming
// both dates; empty when the order is the usual one or either date is unknown. Only a
// warning: the secretary may record it all the same.
QString minuteDateWarning(const QString& kind, const QDate& decided, int minuteNumber,
                          const QDate& minuteDate);

}  // namespace velorina
