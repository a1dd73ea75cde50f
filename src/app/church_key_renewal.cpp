#include "app/church_key_renewal.h"

#include "app/church_key_change.h"
#include "data/data_store.h"
#include "keys/church_key.h"
#include "keys/slot_file.h"
#include "keys/slot_file_store.h"

namespace velorina {

ChurchKeyRenewal renewChurchKey(DataStore& store, const ExportProgress& progress) {
    ChurchKeyRenewal renewal;
    const ChurchKey* current = store.churchKey();
    if (store.onServer() || current == nullptr) {
        renewal.message = QStringLiteral(
            "A chave da igreja protege o banco de dados guardado neste computador; este banco "
            "de dados não tem uma chave da igreja para trocar.");
        return renewal;
    }
    SlotFileReading reading = readSlotFile(slotFilePathFor(store.databasePath()));
    if (!reading.read()) {
        renewal.message = reading.message();
        return renewal;
    }
    // Slots that hold another key than the one the file opens with would be given a key
    // they cannot prove: the change waits until the slot file is made right.
    if (reading.file.keyId() != current->id()) {
        renewal.message =
            QStringLiteral("O arquivo das chaves dos usuários não corresponde ao banco de dados.");
        return renewal;
    }
    RecoveryCode code = RecoveryCode::generate();
    const ChurchKey newKey = ChurchKey::fromRecoveryCode(code);
    SlotFile keySlots = std::move(reading.file);
    const QStringList damaged = keySlots.giveNewKey(newKey);
    const KeyChangeOutcome written =
        writeUnderNewKey(store, store.password(), newKey, code, keySlots, progress);
    if (!written.done) {
        renewal.message = written.message;
        return renewal;
    }
    renewal.done = true;
    renewal.code = std::move(code);
    renewal.damagedUsers = damaged;
    return renewal;
}

}  // namespace velorina
