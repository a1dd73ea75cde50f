#include "app/church_key_change.h"

#include "app/database_copies.h"
#include "cards/card_signing_key.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/sqlite_connection.h"
#include "data/station_lock.h"
#include "keys/church_key.h"
#include "keys/recovery_code.h"
#include "keys/sealed_secret.h"
#include "keys/secret_bytes.h"
#include "keys/slot_file.h"
#include "keys/slot_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velorina {
namespace {

// How long a change of key waits for the other copies of the program to close the file.
constexpr int kKeyChangeLockWaitMilliseconds = 2000;

QString keyTextOf(const ChurchKey& key) {
    return key.sqlcipherKeyText();
}

// Writes a small file in place of the one at path, whole or not at all.
bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        return false;
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return out.commit();
}

// The church key a raw key text (x'<64 hex digits>') stands for; nothing for a password.
std::optional<ChurchKey> keyOfText(const QString& keyText) {
    if (!keyText.startsWith(QStringLiteral("x'")) || !keyText.endsWith(u'\'')) {
        return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromHex(keyText.mid(2, keyText.size() - 3).toLatin1());
    SecretBytes secret(reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()));
    bytes.fill('\0');
    return ChurchKey::fromBytes(std::move(secret));
}

// Keeps the recovery code inside the new file, sealed under its key, so that a user who
// logged in can print the sheet again; and seals the church's card-signing key, made under
// the older key, afresh under the new one, so that the cards already printed stay valid.
bool keepSealedCode(const QString& path, const ChurchKey& key, const RecoveryCode& code,
                    const QString& olderKeyText) {
    try {
        SqliteConnection file(path, keyTextOf(key));
        file.execute(QStringLiteral("BEGIN IMMEDIATE"));
        file.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS TBChaveIgreja (Codigo BLOB)"));
        file.execute(QStringLiteral("DELETE FROM TBChaveIgreja"));
        file.execute(QStringLiteral("INSERT INTO TBChaveIgreja (Codigo) VALUES (?1)"),
                     {sealUnderChurchKey(key, code.characters())});
        const std::optional<ChurchKey> older = keyOfText(olderKeyText);
        if (older &&
            file.tableNames().contains(QStringLiteral("TBAssinaturaIgreja"), Qt::CaseInsensitive)) {
            resealSigningKey(file, *older, key);
        }
        file.execute(QStringLiteral("COMMIT"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The copies kept with the database in its folder: the file a restore set aside, and the
// exit and dated copies in BKP/.
QStringList keptCopies(const QString& databasePath) {
    QStringList copies;
    const QString kept = databasePath + QStringLiteral(".anterior");
    if (QFileInfo::exists(kept)) {
        copies << kept;
    }
    const QDir backups(QFileInfo(databasePath).dir().filePath(QStringLiteral("BKP")));
    for (const QString& name : backups.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        copies << backups.absoluteFilePath(name);
    }
    return copies;
}

bool opensWith(const QString& path, const QString& keyText) {
    try {
        SqliteConnection file(path, keyText);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Writes each kept copy that still opens with the older key afresh under the new one; a
// copy that opens with neither (damaged) is left as it is. True when none is left under the
// older key.
bool rewriteKeptCopies(const QString& databasePath, const QString& olderKeyText,
                       const QString& newKeyText) {
    bool allDone = true;
    for (const QString& copy : keptCopies(databasePath)) {
        if (opensWith(copy, newKeyText) || !opensWith(copy, olderKeyText)) {
            continue;
        }
        const QString rewritten = copy + QStringLiteral(".recifrando");
        const FileExport written = exportDatabaseFile(copy, olderKeyText, rewritten, newKeyText);
        if (!written.done || !renameOver(rewritten, copy)) {
            QFile::remove(rewritten);
            allDone = false;
        }
    }
    syncFolderOf(databasePath);
    return allDone;
}

void removeNewKeyFile(const QString& databasePath) {
    QFile::remove(newKeyFilePath(databasePath));
    QFile::remove(newKeyIdPath(databasePath));
}

}  // namespace

QString newKeyFilePath(const QString& databasePath) {
    return databasePath + QStringLiteral(".nova");
}

QString newKeyIdPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".nova.id");
}

QString olderKeyNotePath(const QString& databasePath) {
    return databasePath + QStringLiteral(".recifrar");
}

KeyChangeOutcome writeUnderNewKey(DataStore& store, const QString& oldKeyText,
                                  const ChurchKey& newKey, const RecoveryCode& code,
                                  const SlotFile& keySlots, const ExportProgress& progress) {
    KeyChangeOutcome outcome;
    const QString database = store.databasePath();
    const QString newFile = newKeyFilePath(database);
    store.releaseFile();
    StationLock& lock = store.stationLock();
    if (!lock.takeExclusive(kKeyChangeLockWaitMilliseconds)) {
        outcome.message = QStringLiteral(
            "O banco de dados está aberto em outra janela do Velorina neste computador. Feche "
            "as outras janelas do Velorina e tente de novo.");
        return outcome;
    }
    const auto done = [&lock, &outcome](const QString& message) {
        lock.releaseExclusive();
        outcome.message = message;
        return outcome;
    };
    if (!roomForExport(database, QFileInfo(database).size())) {
        return done(QStringLiteral("Não há espaço livre no disco para gravar o banco de dados "
                                   "com a nova chave (são necessários %1 MB). Libere espaço e "
                                   "tente de novo.")
                        .arg(QFileInfo(database).size() / (1024 * 1024) + 17));
    }
    const QString newKeyText = keyTextOf(newKey);
    const FileExport written =
        exportDatabaseFile(database, oldKeyText, newFile, newKeyText, progress);
    if (!written.done) {
        removeNewKeyFile(database);
        return done(written.message);
    }
    const QByteArray olderKeyNote =
        sealUnderChurchKey(newKey, SecretBytes::fromUtf8(oldKeyText)).toBase64();
    if (!keepSealedCode(newFile, newKey, code, oldKeyText) ||
        !writeWhole(newKeyIdPath(database), newKey.id().toUtf8()) ||
        !writeWhole(olderKeyNotePath(database), olderKeyNote)) {
        removeNewKeyFile(database);
        QFile::remove(olderKeyNotePath(database));
        return done(QStringLiteral("Não foi possível gravar o banco de dados com a nova chave "
                                   "em %1. Nada foi alterado.")
                        .arg(QDir::toNativeSeparators(QFileInfo(database).absolutePath())));
    }
    const QString slotFailure = writeSlotFile(slotFilePathFor(database), keySlots);
    if (!slotFailure.isEmpty()) {
        removeNewKeyFile(database);
        QFile::remove(olderKeyNotePath(database));
        return done(slotFailure + QStringLiteral(" Nada foi alterado."));
    }
    // From here the slot file names the new key: the next start finishes what is left.
    finishInterruptedKeyChange(database);
    store.useChurchKey(newKey);
    finishCopiesUnderOlderKey(store);
    lock.releaseExclusive();
    outcome.done = true;
    return outcome;
}

void finishInterruptedKeyChange(const QString& databasePath) {
    const QString newFile = newKeyFilePath(databasePath);
    if (!QFileInfo::exists(newFile)) {
        QFile::remove(newKeyIdPath(databasePath));
        return;
    }
    QFile idFile(newKeyIdPath(databasePath));
    const QString newKeyId =
        idFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(idFile.readAll()) : QString();
    idFile.close();
    const SlotFileReading keySlots = readSlotFile(slotFilePathFor(databasePath));
    if (keySlots.read() && !newKeyId.isEmpty() && keySlots.file.keyId() == newKeyId) {
        if (renameOver(newFile, databasePath)) {
            syncFolderOf(databasePath);
            QFile::remove(newKeyIdPath(databasePath));
        }
        return;
    }
    // The change stopped before its slot file was written: the database is as it was.
    removeNewKeyFile(databasePath);
    QFile::remove(olderKeyNotePath(databasePath));
}

void finishCopiesUnderOlderKey(DataStore& store) {
    const ChurchKey* key = store.churchKey();
    const QString note = olderKeyNotePath(store.databasePath());
    QFile noteFile(note);
    if (key == nullptr || !noteFile.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray sealed = QByteArray::fromBase64(noteFile.readAll());
    noteFile.close();
    const std::optional<SecretBytes> older = openUnderChurchKey(*key, sealed);
    if (!older) {
        QFile::remove(note);  // a note left by another key's change: of no use
        return;
    }
    QString olderKeyText = QString::fromUtf8(older->chars(), static_cast<qsizetype>(older->size()));
    QString newKeyText = keyTextOf(*key);
    if (rewriteKeptCopies(store.databasePath(), olderKeyText, newKeyText)) {
        QFile::remove(note);
    }
    wipeText(olderKeyText);
    wipeText(newKeyText);
}

}  // namespace velorina
