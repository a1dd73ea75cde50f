#pragma once

#include "data/movement_history.h"

#include <QStringList>

#include <vector>

namespace velorina {

class DataStore;

// A member's history (TBMovimentos) as the member form and the record sheet show it.

// The member's rows, newest first: by date, later dates first; rows of the same date (or
// with no readable date, which come last) newest written first.
std::vector<HistoryRow> readMemberHistory(DataStore& store, qint64 member);
void sortNewestFirst(std::vector<HistoryRow>& rows);

// What happened: the kind, with the form of an admission ("ADMISSÃO - BATISMO").
QString historyKindText(const HistoryRow& row);
// The church of the row: "PARA: " the destination of a transfer, "DE: " the origin of an
// admission; empty when the row names none.
QString historyChurchText(const HistoryRow& row);
// One line of the member form's history list: kind, date, minute, destination or origin.
QStringList historyListRow(const HistoryRow& row);

}  // namespace velorina
