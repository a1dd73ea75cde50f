/*
 * Keeps the church key's slot file in the server table TBChavesIgreja as one text row, and opens
 * or makes the key at login. readSlotsFrom and writeSlotsTo work on a bare connection inside the
 * caller's unit. readServerSlots and writeServerSlots wrap them in the store's own opening or
 * write unit. openServerChurchKey reads the slots and opens the key with the user's password; only
 * when no slots can be read does it make a new key, with a slot for this user.
 */
#include "app/server_church_key.h"

#include "data/connection.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/slot_file.h"
#include "keys/slot_file_store.h"

namespace velorina {
namespace {

bool hasKeyTable(Connection& connection) {
    return connection.tableNames().contains(QStringLiteral("TBChavesIgreja"), Qt::CaseInsensitive);
}

}  // namespace

std::optional<SlotFile> readSlotsFrom(Connection& connection) {
    if (!hasKeyTable(connection)) {
        return std::nullopt;
    }
    QByteArray document;
    {
        Statement rows = connection.prepare(
            QStringLiteral("SELECT Documento FROM TBChavesIgreja ORDER BY Codigo"));
        rows.bind({});
        // Only the first row by Codigo is read; with no row the document stays empty and the parse
        // below decides.
        if (rows.step()) {
            document = rows.value(0).toString().toUtf8();
        }
    }
    SlotFileReading reading = slotFileFromBytes(document);
    if (!reading.read()) {
        return std::nullopt;
    }
    return std::move(reading.file);
}

void writeSlotsTo(Connection& connection, const SlotFile& keySlots) {
    if (!hasKeyTable(connection)) {
        connection.executeDefinition(QStringLiteral(
            "CREATE TABLE TBChavesIgreja (Codigo COUNTER PRIMARY KEY, Documento MEMO)"));
    }
    // Deleting every row before the insert keeps the table at the single row that readSlotsFrom
    // takes.
    connection.execute(QStringLiteral("DELETE FROM TBChavesIgreja"));
    connection.execute(QStringLiteral("INSERT INTO TBChavesIgreja (Documento) VALUES (?)"),
                       {QString::fromUtf8(slotFileBytes(keySlots))});
}

std::optional<SlotFile> readServerSlots(DataStore& store) {
    store.AbreDB();
    std::optional<SlotFile> keySlots = readSlotsFrom(store.connection());
    store.FechaDB();
    return keySlots;
}

void writeServerSlots(DataStore& store, const SlotFile& keySlots) {
    WriteUnit unit(store);
    writeSlotsTo(store.connection(), keySlots);
    unit.commit();
}

ServerKeyOpening openServerChurchKey(DataStore& store, const QString& churchName,
                                     const QString& userName, const QString& password) {
    ServerKeyOpening outcome;
    std::optional<SlotFile> keySlots = readServerSlots(store);
    if (keySlots) {
        SlotOpening opening = keySlots->openChurchKey(userName, password);
        if (opening.opened()) {
            store.useChurchKey(*opening.key);
            outcome.opened = true;
            return outcome;
        }
        // Slots exist but this password opens none of them; no new key is made, because that would
        // replace the key every other slot opens.
        outcome.message = QStringLiteral(
            "As cópias feitas do servidor são cifradas com a chave da igreja, e sua senha ainda "
            "não a abre. Peça a um Administrador que cadastre de novo a sua senha; até lá, as "
            "cópias feitas nesta estação usam a senha antiga dos arquivos.");
        return outcome;
    }
    // Reached when the table is missing or its document cannot be read: a new key is made, and its
    // code is returned to be shown once.
    RecoveryCode code = RecoveryCode::generate();
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    SlotFile made(churchName, key);
    const QString refusal = made.setUserSlot(userName, password, key, store.slotCost());
    // A refused slot stops here before anything is written, so the server never holds a key that
    // no slot opens.
    if (!refusal.isEmpty()) {
        outcome.message = refusal;
        return outcome;
    }
    writeServerSlots(store, made);
    store.useChurchKey(key);
    outcome.opened = true;
    outcome.code = std::move(code);
    return outcome;
}

}  // namespace velorina
