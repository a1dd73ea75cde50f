/*
 * Fills the member form's history list. It reads the member's history rows and turns each into
 * cells. The minute cell is replaced by a label that marks whether the council's book holds that
 * number.
 */
#include "members/member_history_list.h"

#include "app/form.h"
#include "data/history_lines.h"
#include "minutes/minutes_store.h"

#include <algorithm>

namespace velorina {
namespace {

// Index 2 is the ATA column in the headers set below.
constexpr qsizetype kMinuteColumn = 2;

}  // namespace

void setUpHistoryList(Form& form) {
    form[kHistoryList].headers = {QStringLiteral("MOVIMENTAÇÃO"), QStringLiteral("DATA"),
                                  QStringLiteral("ATA"), QStringLiteral("DESTINO/ORIGEM")};
    clearMemberHistory(form);
}

void showMemberHistory(Form& form, DataStore& store, qint64 member) {
    // Each movement's minute is the council's: a number its book does not hold is marked.
    const std::vector<int> recorded = recordedNumbers(store, MinuteBody::Council);
    std::vector<QStringList> rows;
    for (const HistoryRow& row : readMemberHistory(store, member)) {
        QStringList cells = historyListRow(row);
        const int number = referencedNumber(row.minute);
        cells[kMinuteColumn] = referenceLabel(
            {row.minute, std::find(recorded.begin(), recorded.end(), number) != recorded.end()});
        rows.push_back(std::move(cells));
    }
    form[kHistoryList].setRows(std::move(rows));
}

void clearMemberHistory(Form& form) {
    ControlState& list = form[kHistoryList];
    list.clearRows();
    // The selection is reset so that no row of the emptied list stays selected.
    list.selectedRow = -1;
}

}  // namespace velorina
