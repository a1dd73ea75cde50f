/*
 * Writes a member's history rows into TBMovimentos through the DataStore's current record set.
 * recordAdmissionHistory reads the member's row into a HistoryRow, then either inserts it or
 * updates the admission row already kept. recordMovementHistory reads the communicant standing and
 * inserts one row for the movement. Each copies what it needs from store.rs() before it opens the
 * next query.
 */
#include "members/member_history.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/movement_history.h"

#include <QDateTime>

namespace velorina {
namespace {

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");

QString kindOf(Movement movement) {
    switch (movement) {
        case Movement::Profession:
            return history::kProfession;
        case Movement::Transfer:
            return history::kTransfer;
        case Movement::Exclusion:
            return history::kExclusion;
        case Movement::SeparateRoll:
            return history::kSeparateRoll;
        case Movement::Reactivation:
            return history::kReactivation;
        case Movement::ExclusionFromSeparateRoll:
            return history::kExclusionFromSeparateRoll;
        case Movement::Death:
            return history::kDeath;
        case Movement::Discipline:
            return history::kDiscipline;
        case Movement::Restoration:
            return history::kRestoration;
    }
    // Reached only by a value outside the listed movements; the kind is then empty.
    return {};
}

QString now() {
    return formatGeneralDateTime(QDateTime::currentDateTime());
}

}  // namespace

void recordAdmissionHistory(DataStore& store, qint64 member) {
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"), CursorUse::List,
                        {member});
    RecordSet& rs = store.rs();
    // With no member row, nothing is written.
    if (rs.eof()) {
        return;
    }
    HistoryRow row;
    row.member = member;
    row.kind = history::kAdmission;
    row.form = rs.text(QStringLiteral("FormaAdmissao")).trimmed();
    row.date = rs.text(QStringLiteral("DataAdmissao")).trimmed();
    // Without an admission date, the registration date stands in for it.
    if (row.date.isEmpty()) {
        row.date = rs.text(QStringLiteral("dataCadastro")).trimmed();
    }
    const QDate date = parseShortDate(row.date);
    // The year stays empty when the date does not parse as a short date.
    row.year = date.isValid() ? QString::number(date.year()) : QString();
    row.minute = rs.text(QStringLiteral("AtaArrolamento")).trimmed();
    // Any value other than "SIM", including an empty one, is stored as "NÃO".
    row.communicant = rs.text(QStringLiteral("Professo")).trimmed() == kYes ? kYes : kNo;
    row.recorded = now();
    row.source = history::kRecorded;

    store.openRecordSet(
        QStringLiteral("Select * from TBMovimentos where CodigoMembro = ? and Tipo = ?"),
        CursorUse::Lookup, {member, history::kAdmission});
    RecordSet& kept = store.rs();
    // With no admission row kept for the member yet, the new row is inserted whole.
    if (kept.eof()) {
        insertHistoryRow(store, row);
        return;
    }
    // The form or date given anew is an admission the user recorded, counted in its year.
    if (kept.text(QStringLiteral("Forma")).trimmed() != row.form ||
        kept.text(QStringLiteral("Data")).trimmed() != row.date) {
        // Fonte changes only when form or date differ; for example, a kept row with the same date
        // but another form becomes recorded, while one with both unchanged keeps its source.
        kept.setField(QStringLiteral("Fonte"), history::kRecorded);
    }
    kept.setField(QStringLiteral("Forma"), row.form);
    kept.setField(QStringLiteral("Data"), row.date);
    kept.setField(QStringLiteral("Ano"), row.year);
    kept.setField(QStringLiteral("Ata"), row.minute);
    kept.setField(QStringLiteral("Comungante"), row.communicant);
    kept.update();
}

void recordMovementHistory(DataStore& store, qint64 member, Movement movement,
                           const MovementInputs& inputs) {
    store.openRecordSet(QStringLiteral("Select Professo from TBMembros where Codigo = ?"),
                        CursorUse::List, {member});
    // A profession of faith is made by a non-communicant; any other movement leaves the
    // standing as it was.
    const bool communicant = movement != Movement::Profession && !store.rs().eof() &&
                             store.rs().text(0).trimmed() == kYes;
    // The standing is read before the movement's row is built, from the member's row as it now
    // stands.
    HistoryRow row;
    row.member = member;
    row.kind = kindOf(movement);
    row.date = inputs.date.trimmed();
    row.minute = inputs.minute.trimmed();
    row.year = inputs.year.trimmed();
    // Only a transfer records a destination church; every other kind leaves the church empty.
    row.church = movement == Movement::Transfer ? inputs.destination.trimmed() : QString();
    row.communicant = communicant ? kYes : kNo;
    row.recorded = now();
    row.source = history::kRecorded;
    insertHistoryRow(store, row);
}

}  // namespace velorina
