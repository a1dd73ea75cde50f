/*
 * Builds and reads back the entries of the "Ata nº" inputs. recordedMinuteEntries upgrades the
 * minutes schema, then lists a body's minutes newest first through minuteEntryText.
 * chosenMinuteText splits an input at the same separator to get the number back.
 */
#include "registers/minute_entries.h"

#include "data/data_store.h"
#include "data/schema_upgrade.h"

namespace velorina {
namespace {

const QString kEntrySeparator = QStringLiteral(" — ");

}  // namespace

QString minuteEntryText(int number, const QString& date) {
    return QString::number(number) + kEntrySeparator + date.trimmed();
}

QStringList recordedMinuteEntries(DataStore& store, const QString& body) {
    // The schema upgrade runs before the store is opened and TBAtas is selected from.
    SchemaUpgrade(store).AtualizaAtas();
    QStringList entries;
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select Numero, Data from TBAtas where Orgao = ? order by Numero desc"),
        CursorUse::List, {body});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        entries << minuteEntryText(rs.text(QStringLiteral("Numero")).toInt(),
                                   rs.text(QStringLiteral("Data")));
    }
    store.FechaDB();
    return entries;
}

QString chosenMinuteText(const QString& input) {
    const QString typed = input.trimmed();
    const qsizetype separator = typed.indexOf(kEntrySeparator);
    // "12 — 05/03/2024" stores "12". A non-positive or non-numeric head, a separator at the start,
    // or no separator keeps the whole trimmed text.
    if (separator > 0) {
        bool number = false;
        const int value = typed.left(separator).trimmed().toInt(&number);
        if (number && value > 0) {
            return typed.left(separator).trimmed();
        }
    }
    return typed;
}

}  // namespace velorina
