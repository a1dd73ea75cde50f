#include "app/church_key_recovery.h"

#include "app/database_copies.h"
#include "app/password_hash.h"
#include "data/data_store.h"
#include "data/database_check.h"
#include "data/db_error.h"
#include "data/older_file_keys.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "keys/church_key.h"
#include "keys/password_rule.h"
#include "keys/recovery_code.h"
#include "keys/sealed_secret.h"
#include "keys/secret_bytes.h"
#include "keys/slot_file_store.h"

#include <QFileInfo>

namespace velorina {
namespace {

// Every page size the engine writes is a multiple of this many bytes: a file of another
// length was cut short or grown, whatever key it has.
constexpr qint64 kPageSizeStep = 512;

const QString kCodeDoesNotOpen = QStringLiteral(
    "O código de recuperação não abre %1: ele é de outra igreja, ou de antes de uma troca "
    "da chave da igreja. Confira o código na folha de recuperação e tente de novo.");

struct ChurchAndUsers {
    QString church;
    QStringList users;
};

ChurchAndUsers readChurchAndUsers(const QString& database, const QString& keyText) {
    ChurchAndUsers found;
    SqliteConnection file(database, keyText);
    Statement church = file.prepare(QStringLiteral("SELECT Igreja FROM TbIgrejas"));
    church.bind({});
    if (church.step()) {
        found.church = church.value(0).toString();
    }
    Statement users = file.prepare(QStringLiteral("SELECT Usuario FROM TBSenha ORDER BY Codigo"));
    users.bind({});
    while (users.step()) {
        found.users << users.value(0).toString();
    }
    return found;
}

// Keeps the hash of the user's password in TBSenha, adding the user when the file has none
// of that name: the screens that list the users read them there.
void keepPasswordHash(DataStore& store, const NewPassword& user) {
    const QString hash = hashPassword(user.password);
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBSenha where Usuario = ?"),
                        CursorUse::Lookup, {user.userName});
    RecordSet& rs = store.rs();
    if (rs.eof()) {
        rs.addNew();
        rs.setField(1, user.userName + QString());
    }
    rs.setField(2, hash);
    rs.update();
    unit.commit();
}

// Writes the slot file anew from the code, with a slot for user and the file's other users
// waiting, and opens the store with the code's key.
CodeUse makeSlotFile(DataStore& store, const RecoveryCode& code, const NewPassword& user) {
    CodeUse use;
    const ChurchKey key = ChurchKey::fromRecoveryCode(code);
    QString keyText = key.sqlcipherKeyText();
    ChurchAndUsers found;
    try {
        found = readChurchAndUsers(store.databasePath(), keyText);
    } catch (const DbError& error) {
        wipeText(keyText);
        use.message = error.description();
        return use;
    }
    wipeText(keyText);
    SlotFileRebuild rebuild = rebuildSlotFile(found.church, code, {user}, store.slotCost());
    if (!rebuild.file) {
        use.message = rebuild.refusal;
        return use;
    }
    for (const QString& other : found.users) {
        if (other != user.userName) {
            rebuild.file->addAwaitingUser(other);
        }
    }
    const QString failure = writeSlotFile(slotFilePathFor(store.databasePath()), *rebuild.file);
    if (!failure.isEmpty()) {
        use.message = failure;
        return use;
    }
    store.useChurchKey(key);
    keepPasswordHash(store, user);
    use.done = true;
    return use;
}

bool opensWithCode(const QString& path, const RecoveryCode& code) {
    QString keyText = ChurchKey::fromRecoveryCode(code).sqlcipherKeyText();
    const bool opens =
        inspectDatabase(path, keyText, 0, false).condition == DatabaseCondition::Sound;
    wipeText(keyText);
    return opens;
}

}  // namespace

CodeUse restoreCopyWithCode(DataStore& store, const QString& copy, const RecoveryCode& code,
                            const NewPassword& user) {
    CodeUse use;
    // The password is checked before anything is written.
    if (!user.userName.isEmpty() && !store.slotCost().skipsPasswordRule()) {
        use.message = passwordRefusal(user.password);
        if (!use.message.isEmpty()) {
            return use;
        }
    }
    if (!opensWithCode(copy, code)) {
        use.message = kCodeDoesNotOpen.arg(QStringLiteral("esta cópia"));
        return use;
    }
    const CopyOutcome restored =
        restoreDatabaseWithKey(store, copy, ChurchKey::fromRecoveryCode(code));
    if (!restored.done) {
        use.message = restored.message;
        return use;
    }
    if (user.userName.isEmpty()) {
        use.done = true;
        return use;
    }
    return makeSlotFile(store, code, user);
}

CodeUse rebuildSlotsWithCode(DataStore& store, const RecoveryCode& code, const NewPassword& user) {
    if (!opensWithCode(store.databasePath(), code)) {
        return {false, kCodeDoesNotOpen.arg(QStringLiteral("o banco de dados deste computador"))};
    }
    store.releaseFile();
    return makeSlotFile(store, code, user);
}

bool slotFileLost(const QString& databasePath, const QString& programFolder) {
    const QFileInfo file(databasePath);
    if (QFileInfo::exists(slotFilePathFor(databasePath)) || !file.exists() || file.size() == 0 ||
        file.size() % kPageSizeStep != 0) {
        return false;
    }
    // Every older key must meet a file it cannot read: one held by another station, or one
    // the system will not let the program read, is for the start's check to name.
    for (const QString& key : olderFileKeys(programFolder)) {
        if (inspectDatabase(databasePath, key, 1, false).condition != DatabaseCondition::Damaged) {
            return false;
        }
    }
    return true;
}

std::optional<RecoveryCode> keptRecoveryCode(const DataStore& store, const QString& userName,
                                             QStringView password, QString* refusal) {
    const ChurchKey* key = store.churchKey();
    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(store.databasePath()));
    if (key == nullptr || !keySlots.read()) {
        *refusal = keySlots.read() ? QStringLiteral("O banco de dados não tem a chave da igreja.")
                                   : keySlots.message();
        return std::nullopt;
    }
    const SlotOpening opening = keySlots.file.openChurchKey(userName, password);
    if (!opening.opened() || !(*opening.key == *key)) {
        *refusal = QStringLiteral("Senha incorreta.");
        return std::nullopt;
    }
    QString keyText = key->sqlcipherKeyText();
    std::optional<RecoveryCode> code;
    try {
        SqliteConnection file(store.databasePath(), keyText);
        // Read as hex digits: a statement gives its values as numbers or text.
        Statement kept = file.prepare(QStringLiteral("SELECT hex(Codigo) FROM TBChaveIgreja"));
        kept.bind({});
        if (kept.step()) {
            if (const std::optional<SecretBytes> opened = openUnderChurchKey(
                    *key, QByteArray::fromHex(kept.value(0).toString().toLatin1()))) {
                code = RecoveryCode::fromCharacters(*opened);
            }
        }
    } catch (const DbError&) {
        code.reset();
    }
    wipeText(keyText);
    if (!code) {
        *refusal = QStringLiteral(
            "O código de recuperação não está guardado neste banco de dados. Use \"Trocar a "
            "chave da igreja\" para fazer uma nova chave e imprimir uma nova folha.");
    }
    return code;
}

}  // namespace velorina
