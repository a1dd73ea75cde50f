/*
 * Stores a slot file as indented JSON. The root holds a format tag, a version, the church name,
 * the key id, an array of user objects with their binary fields in base64, and an optional list of
 * awaiting names. Reading tells apart a missing file, an unreadable one, one from a newer version
 * and a damaged one; only a fully valid document yields a SlotFile. Writing goes through
 * QSaveFile, which replaces the old file only once the new bytes are all written, and then syncs
 * the folder.
 */
#include "keys/slot_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

namespace velorina {

namespace {

const QString kFormat = QStringLiteral("velorina-chaves");
constexpr int kVersion = 1;
// A slot file is a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

// The bytes of a base64 field; empty when it is missing or not base64, which makes the
// slot damaged.
QByteArray fromBase64(const QJsonValue& value) {
    // Any character outside base64 makes decoding fail. A missing field reads as empty text, which
    // decodes to empty bytes.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

quint64 count(const QJsonValue& value) {
    // A missing or non-integer value reads as -1. It becomes 0 like any negative number, and
    // SlotCost::recorded refuses 0 as below Argon2id's minimum.
    const qint64 number = value.toInteger(-1);
    return number < 0 ? 0 : static_cast<quint64>(number);
}

QJsonObject slotObject(const UserSlot& slot) {
    QJsonObject argon2id;
    argon2id[QStringLiteral("opsLimit")] = static_cast<qint64>(slot.opsLimit);
    argon2id[QStringLiteral("memLimit")] = static_cast<qint64>(slot.memLimit);
    argon2id[QStringLiteral("salt")] = base64(slot.salt);
    QJsonObject object;
    object[QStringLiteral("name")] = slot.userName;
    object[QStringLiteral("publicKey")] = base64(slot.publicKey);
    object[QStringLiteral("argon2id")] = argon2id;
    object[QStringLiteral("sealedSecretKey")] = base64(slot.sealedSecretKey);
    object[QStringLiteral("sealedChurchKey")] = base64(slot.sealedChurchKey);
    object[QStringLiteral("checksum")] = base64(slot.checksum);
    return object;
}

// A slot as stored. A slot whose sealed fields are damaged is kept (it fails when opened,
// as damaged); one with no name cannot be told apart and makes the file damaged.
std::optional<UserSlot> slotFrom(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // A missing name, or one that is not a string, reads as empty text.
    const QString name = object.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // A missing argon2id object reads as empty, so both counts become 0 and the salt empty.
    const QJsonObject argon2id = object.value(QStringLiteral("argon2id")).toObject();
    UserSlot slot;
    slot.userName = name;
    slot.publicKey = fromBase64(object.value(QStringLiteral("publicKey")));
    slot.opsLimit = count(argon2id.value(QStringLiteral("opsLimit")));
    slot.memLimit = count(argon2id.value(QStringLiteral("memLimit")));
    slot.salt = fromBase64(argon2id.value(QStringLiteral("salt")));
    slot.sealedSecretKey = fromBase64(object.value(QStringLiteral("sealedSecretKey")));
    slot.sealedChurchKey = fromBase64(object.value(QStringLiteral("sealedChurchKey")));
    slot.checksum = fromBase64(object.value(QStringLiteral("checksum")));
    return slot;
}

// Makes the rename that replaced a file in folder last across a power cut.
void syncFolder(const QString& folder) {
    // O_DIRECTORY makes open fail on a path that is not a folder. A folder that cannot be opened
    // is not synced, and the write still counts as done.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

QString slotFileName() {
    return QStringLiteral("BDAROLVASTRA.chaves");
}

QString slotFilePathFor(const QString& databasePath) {
    // The slot file sits in the database's own folder under the fixed name, whatever the database
    // file is called.
    return QFileInfo(databasePath).dir().filePath(slotFileName());
}

QByteArray slotFileBytes(const SlotFile& file) {
    QJsonArray users;
    for (const UserSlot& slot : file.userSlots()) {
        users.append(slotObject(slot));
    }
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = kVersion;
    root[QStringLiteral("church")] = file.churchName();
    root[QStringLiteral("keyId")] = file.keyId();
    root[QStringLiteral("users")] = users;
    // The awaiting list is written only when it has names. A missing list reads as an empty array,
    // so both forms read the same.
    if (!file.awaitingUsers().isEmpty()) {
        root[QStringLiteral("awaiting")] = QJsonArray::fromStringList(file.awaitingUsers());
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

SlotFileReading slotFileFromBytes(const QByteArray& bytes) {
    SlotFileReading reading;
    // Starting as Damaged makes every early return below report damage unless a more specific
    // condition is set.
    reading.condition = SlotFileReading::Condition::Damaged;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return reading;
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat) {
        return reading;
    }
    const int version = root.value(QStringLiteral("version")).toInt(0);
    // The version is checked before the other fields, so a newer file is reported as newer
    // whatever its layout.
    if (version > kVersion) {
        reading.condition = SlotFileReading::Condition::NewerVersion;
        return reading;
    }
    const QJsonValue users = root.value(QStringLiteral("users"));
    const QString keyId = root.value(QStringLiteral("keyId")).toString();
    // A missing or non-numeric version reads as 0 and, like any version below the current one,
    // makes the file damaged.
    if (version != kVersion || !users.isArray() || keyId.isEmpty()) {
        return reading;
    }
    QList<UserSlot> userSlots;
    QSet<QString> names;
    for (const QJsonValue& user : users.toArray()) {
        std::optional<UserSlot> slot = slotFrom(user);
        // A name given two slots makes the whole file damaged, since slots are found by name and
        // only the first would ever open.
        if (!slot || names.contains(slot->userName)) {
            return reading;
        }
        names.insert(slot->userName);
        userSlots.append(std::move(*slot));
    }
    QStringList awaiting;
    for (const QJsonValue& name : root.value(QStringLiteral("awaiting")).toArray()) {
        // An awaiting name that is not a string, or that already has a slot, makes the file
        // damaged. A name listed twice in awaiting is dropped by fromStored instead.
        if (!name.isString() || names.contains(name.toString())) {
            return reading;
        }
        awaiting << name.toString();
    }
    reading.file = SlotFile::fromStored(root.value(QStringLiteral("church")).toString(), keyId,
                                        userSlots, awaiting);
    reading.condition = SlotFileReading::Condition::Read;
    return reading;
}

SlotFileReading readSlotFile(const QString& path) {
    SlotFileReading reading;
    const QFileInfo info(path);
    if (!info.exists()) {
        reading.condition = SlotFileReading::Condition::Missing;
        return reading;
    }
    QFile file(path);
    // A folder or other non-regular file at the path is reported as unreadable, not damaged.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        reading.condition = SlotFileReading::Condition::Unreadable;
        return reading;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > kLargestFile) {
        reading.condition = SlotFileReading::Condition::Damaged;
        return reading;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reading.condition = SlotFileReading::Condition::Unreadable;
        return reading;
    }
    return slotFileFromBytes(bytes);
}

QString SlotFileReading::message() const {
    switch (condition) {
        case Condition::Read:
            return {};
        case Condition::Missing:
            return QStringLiteral("O arquivo das chaves dos usuários não foi encontrado.");
        case Condition::Unreadable:
            return QStringLiteral("O arquivo das chaves dos usuários não pôde ser lido.");
        case Condition::Damaged:
            return QStringLiteral("O arquivo das chaves dos usuários está danificado.");
        case Condition::NewerVersion:
            return QStringLiteral(
                "O arquivo das chaves dos usuários foi gravado por uma versão mais nova do "
                "programa.");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString writeSlotFile(const QString& path, const SlotFile& file) {
    const QString failure =
        QStringLiteral("Não foi possível gravar o arquivo das chaves dos usuários em %1.")
            .arg(QDir::toNativeSeparators(path));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return failure;
    }
    // The new file is private before a byte is written to it.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Cancelling discards the temporary file and leaves any existing slot file unchanged.
        out.cancelWriting();
        return failure;
    }
    const QByteArray bytes = slotFileBytes(file);
    // commit() moves the new file into place only when every byte was written. After a short write
    // the old file stays, and QSaveFile discards the uncommitted temporary.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        return failure;
    }
    // Synced after the commit, so the rename that put the new file in place is flushed too.
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}

}  // namespace velorina
