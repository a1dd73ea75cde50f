#include "members/member_history_list.h"

#include "app/form.h"
#include "data/history_lines.h"

namespace velorina {

void setUpHistoryList(Form& form) {
    form[kHistoryList].headers = {QStringLiteral("MOVIMENTAÇÃO"), QStringLiteral("DATA"),
                                  QStringLiteral("ATA"), QStringLiteral("DESTINO/ORIGEM")};
    clearMemberHistory(form);
}

void showMemberHistory(Form& form, DataStore& store, qint64 member) {
    std::vector<QStringList> rows;
    for (const HistoryRow& row : readMemberHistory(store, member)) {
        rows.push_back(historyListRow(row));
    }
    form[kHistoryList].setRows(std::move(rows));
}

void clearMemberHistory(Form& form) {
    ControlState& list = form[kHistoryList];
    list.clearRows();
    list.selectedRow = -1;
}

}  // namespace velorina
