/*
 * Records each attempt to reach a member in TBEnvios and reads the log back for the screen's list.
 * appendSendLog writes one row inside a WriteUnit of its own. readSendLog opens the store and
 * walks a newest-first join with TBMembros, turning each row back into a SendLogEntry.
 * sendLogCells turns an entry into the four cells of a list row.
 */
#include "communication/send_log.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/write_unit.h"

#include <QStringList>

namespace velorina {

void appendSendLog(DataStore& store, const SendLogEntry& entry) {
    WriteUnit unit(store);
    // The time is stored as text through formatGeneralDateTime, and readSendLog parses it back
    // with the dd/MM/yyyy HH:mm:ss pattern, so the written text has to keep that form for at to
    // come back valid.
    store.connection().execute(
        QStringLiteral("INSERT INTO TBEnvios (CodigoMembro, Canal, Endereco, DataHora, Assunto, "
                       "Situacao, Detalhe) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {entry.member, entry.channel, entry.address, formatGeneralDateTime(entry.at), entry.subject,
         entry.sent ? kSentResult : kFailedResult, entry.detail});
    unit.commit();
}

std::vector<SendLogEntry> readSendLog(DataStore& store, int most) {
    std::vector<SendLogEntry> entries;
    store.AbreDB();
    try {
        // The left join keeps rows whose CodigoMembro has no row in TBMembros; their memberName
        // comes back empty. Ordering by Codigo desc puts the newest rows first.
        store.openRecordSet(
            QStringLiteral("Select e.CodigoMembro, m.Membro, e.Canal, e.Endereco, e.DataHora, "
                           "e.Assunto, e.Situacao, e.Detalhe from TBEnvios e left join TBMembros "
                           "m on m.Codigo = e.CodigoMembro order by e.Codigo desc"),
            CursorUse::List);
        // Stops after most rows, 500 by default, even when the table holds more.
        for (RecordSet& rs = store.rs(); !rs.eof() && std::ssize(entries) < most; rs.moveNext()) {
            SendLogEntry entry;
            entry.member = rs.text(0).toLongLong();
            entry.memberName = rs.text(1);
            entry.channel = rs.text(2);
            entry.address = rs.text(3);
            entry.at = QDateTime::fromString(rs.text(4), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            entry.subject = rs.text(5);
            entry.sent = rs.text(6) == kSentResult;
            entry.detail = rs.text(7);
            entries.push_back(std::move(entry));
        }
    } catch (...) {
        // On any failure the unit is abandoned instead of calling FechaDB, and the error goes on
        // to the caller.
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    return entries;
}

QStringList sendLogCells(const SendLogEntry& entry) {
    const QString result =
        entry.sent ? QStringLiteral("Enviada") : QStringLiteral("Não enviada: ") + entry.detail;
    return {entry.memberName, entry.address, formatGeneralDateTime(entry.at), result};
}

}  // namespace velorina
