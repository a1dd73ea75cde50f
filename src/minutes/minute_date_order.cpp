/*
 * Decides on which side of a decision its minute's date normally falls, and words a warning naming
 * both dates when a minute's date lies on the other side.
 */
#include "minutes/minute_date_order.h"

#include "data/movement_history.h"

namespace velorina {

MinuteComes minuteComes(const QString& kind) {
    // Only the death kind, trimmed and compared without case, expects the minute on or after;
    // every other text, elections and boards included, expects it on or before.
    return kind.trimmed().compare(history::kDeath, Qt::CaseInsensitive) == 0
               ? MinuteComes::OnOrAfter
               : MinuteComes::OnOrBefore;
}

QString minuteDateWarning(const QString& kind, const QDate& decided, int minuteNumber,
                          const QDate& minuteDate) {
    if (!decided.isValid() || !minuteDate.isValid()) {
        return {};
    }
    const QString form = QStringLiteral("dd/MM/yyyy");
    // A death of 10/03 with a minute of 05/03 warns, as does a transfer of 10/03 with a minute of
    // 12/03; equal dates never warn.
    if (minuteComes(kind) == MinuteComes::OnOrAfter) {
        if (minuteDate >= decided) {
            return {};
        }
        return QStringLiteral(
                   "A ata nº %1 é de %2, antes do falecimento (%3). O falecimento "
                   "normalmente é registrado em ata depois de ocorrido.")
            .arg(minuteNumber)
            .arg(minuteDate.toString(form), decided.toString(form));
    }
    if (minuteDate <= decided) {
        return {};
    }
    return QStringLiteral(
               "A ata nº %1 é de %2, depois da data informada (%3). A ata normalmente "
               "vem antes ou no mesmo dia do que ela decidiu.")
        .arg(minuteNumber)
        .arg(minuteDate.toString(form), decided.toString(form));
}

}  // namespace velorina
