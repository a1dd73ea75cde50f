/*
 * Reads one member's rows from TBMovimentos through the DataStore, copies each column into a
 * HistoryRow with surrounding blanks trimmed, and closes the store before sorting. The rows are
 * then put newest first. The other functions turn a single row into the texts the member form's
 * history list shows.
 */
#include "data/history_lines.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"

#include <QDate>

#include <algorithm>

namespace velorina {

std::vector<HistoryRow> readMemberHistory(DataStore& store, qint64 member) {
    std::vector<HistoryRow> rows;
    store.AbreDB();
    // The "order by Codigo" gives the write order that sortNewestFirst reverses; without it, rows
    // of one date would keep no defined order.
    store.openRecordSet(
        QStringLiteral("Select * from TBMovimentos where CodigoMembro = ? order by Codigo"),
        CursorUse::List, {member});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        HistoryRow row;
        row.member = member;
        row.kind = rs.text(QStringLiteral("Tipo")).trimmed();
        row.form = rs.text(QStringLiteral("Forma")).trimmed();
        row.date = rs.text(QStringLiteral("Data")).trimmed();
        row.minute = rs.text(QStringLiteral("Ata")).trimmed();
        row.year = rs.text(QStringLiteral("Ano")).trimmed();
        row.church = rs.text(QStringLiteral("Igreja")).trimmed();
        row.communicant = rs.text(QStringLiteral("Comungante")).trimmed();
        row.recorded = rs.text(QStringLiteral("Registrado")).trimmed();
        row.source = rs.text(QStringLiteral("Fonte")).trimmed();
        rows.push_back(row);
    }
    store.FechaDB();
    sortNewestFirst(rows);
    return rows;
}

void sortNewestFirst(std::vector<HistoryRow>& rows) {
    // The rows come in the order they were written; reversing first keeps the newest
    // written first among rows of one date, as the stable sort leaves them.
    std::reverse(rows.begin(), rows.end());
    // Valid dates come before unreadable ones. Two valid dates put the later first, and two
    // unreadable ones compare equal. Example: A is written first with date d, B second with no
    // readable date, C third with date d. Reversing gives C, B, A, and sorting gives C, A, B.
    std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        const QDate first = parseShortDate(a.date);
        const QDate second = parseShortDate(b.date);
        if (first.isValid() != second.isValid()) {
            return first.isValid();
        }
        return first.isValid() && first > second;
    });
}

QString historyKindText(const HistoryRow& row) {
    // The form is added only to admissions; any other kind shows alone even when it has a form.
    if (row.kind == history::kAdmission && !row.form.isEmpty()) {
        return row.kind + QStringLiteral(" - ") + row.form;
    }
    return row.kind;
}

QString historyChurchText(const HistoryRow& row) {
    if (row.church.isEmpty()) {
        return {};
    }
    // Every kind other than an admission gets "PARA: ".
    return (row.kind == history::kAdmission ? QStringLiteral("DE: ") : QStringLiteral("PARA: ")) +
           row.church;
}

QStringList historyListRow(const HistoryRow& row) {
    return {historyKindText(row), row.date, row.minute, historyChurchText(row)};
}

}  // namespace velorina
