/*
 * Makes, lists, checks and restores copies of the church's database file. A copy is always written
 * to a temporary name beside its target, synced, checked with inspectDatabase and only then
 * renamed into place, so the target is either untouched or whole. Copies made to chosen folders
 * are recorded, with the id of the key they were enciphered with, in a list file in the program
 * folder; knownCopies merges that list with the exit copies in BKP/, and the key ids let
 * inspectCopy tell a copy under another key from a damaged one. A restore takes the station lock
 * alone, keeps the current database as .anterior and renames the checked copy over it.
 */
#include "app/database_copies.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/database_export.h"
#include "data/private_files.h"
#include "data/station_lock.h"
#include "keys/church_key.h"
#include "keys/secret_bytes.h"
#include "keys/slot_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace velorina {
namespace {

// The list's check of each copy has a bound, and so reads its header and schema only (see
// inspectDatabase), so that many large copies still list quickly; a copy is checked whole
// before it is restored.
constexpr int kListCheckMilliseconds = 2000;

// How long a restore waits for the other copies of the program to close the database.
constexpr int kRestoreLockWaitMilliseconds = 2000;

// Every page size the engine writes is a multiple of this many bytes: a file of another
// length was cut short or grown, whatever key it has.
constexpr qint64 kPageSizeStep = 512;

const QString kOtherCopyOpen = QStringLiteral(
    "o banco de dados está aberto em outra janela do Velorina neste computador; feche as "
    "outras janelas do Velorina e tente de novo");

QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// The list of copies: one line per copy, its path and, after a tab, the id of the key it
// was enciphered with (lines written before the key ids hold the path alone).
struct ListedCopy {
    QString path;
    QString keyId;
};

// A missing or unreadable list gives no copies; blank lines are skipped, and a line with no tab
// gets an empty key id.
std::vector<ListedCopy> listedCopies(const QString& dataFolder) {
    QFile list(knownCopiesListPath(dataFolder));
    if (!list.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<ListedCopy> copies;
    for (const QByteArray& line : list.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        copies.push_back({QString::fromUtf8(fields.first()),
                          fields.size() > 1 ? QString::fromUtf8(fields.at(1)) : QString()});
    }
    return copies;
}

// Puts the copy in the list with the id of its key, in place of an older line for the same
// path (a copy written again under a new key).
void rememberCopy(const QString& dataFolder, const QString& copy, const QString& keyId) {
    // The path is made absolute so that a copy named two ways keeps one line; the whole list is
    // rewritten through QSaveFile, so a failed write leaves the old list as it was and the new
    // entry is dropped without a word.
    const QString path = QFileInfo(copy).absoluteFilePath();
    QByteArray lines;
    for (const ListedCopy& listed : listedCopies(dataFolder)) {
        if (listed.path != path) {
            lines += listed.path.toUtf8() + '\t' + listed.keyId.toUtf8() + '\n';
        }
    }
    lines += path.toUtf8() + '\t' + keyId.toUtf8() + '\n';
    QSaveFile list(knownCopiesListPath(dataFolder));
    if (list.open(QIODevice::WriteOnly) && list.write(lines) == lines.size() && list.commit()) {
        makePrivate(list.fileName());
    }
}

QString stationKeyId(const DataStore& store) {
    // Empty when the station has no church key yet, which makes inspectCopy leave a Damaged copy
    // as Damaged.
    return store.churchKey() != nullptr ? store.churchKey()->id() : QString();
}

bool isDiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

QString userName() {
    // USER is tried first; the account of the effective user only when it is unset or empty, and
    // an empty name when neither is found.
    const QString fromEnvironment = qEnvironmentVariable("USER");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString conditionText(DatabaseCondition condition) {
    switch (condition) {
        case DatabaseCondition::Missing:
            return QStringLiteral("não existe mais");
        case DatabaseCondition::Empty:
            return QStringLiteral("está vazio");
        case DatabaseCondition::NotDatabase:
            return QStringLiteral("não é uma cópia do banco de dados do Velorina");
        case DatabaseCondition::InUse:
            return QStringLiteral("está em uso por outro programa");
        case DatabaseCondition::Unreadable:
            return QStringLiteral("não pode ser lido");
        case DatabaseCondition::OtherKey:
            return QStringLiteral("está cifrado com outra chave");
        case DatabaseCondition::Damaged:
        case DatabaseCondition::Sound:
            break;
    }
    // Damaged, and Sound, which callers never pass, both get the damage text.
    return QStringLiteral("está danificado ou foi gravado com outra senha do banco");
}

}  // namespace

CopyResult copyFileAndSync(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return CopyResult::SourceUnreadable;
    }
    const int target =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (target < 0) {
        return isDiskFull(errno) ? CopyResult::DiskFull : CopyResult::NotWritable;
    }
    makePrivate(to);  // an older file of that name keeps its mode when it is overwritten
    const auto failed = [target](int error) {
        ::close(target);
        return isDiskFull(error) ? CopyResult::DiskFull : CopyResult::NotWritable;
    };
    while (!source.atEnd()) {
        // Blocks of 1 MB; an empty read with no error is the end of the source.
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            ::close(target);
            return CopyResult::SourceUnreadable;
        }
        // A write may take only part of the block, so it loops until the block is all written,
        // retrying when a signal interrupts it.
        for (qsizetype written = 0; written < block.size();) {
            const ssize_t step = ::write(target, block.constData() + written,
                                         static_cast<size_t>(block.size() - written));
            if (step < 0 && errno == EINTR) {
                continue;
            }
            // A write that takes no bytes is treated as a full disk.
            if (step <= 0) {
                return failed(step < 0 ? errno : ENOSPC);
            }
            written += step;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        ::close(target);
        return CopyResult::SourceUnreadable;
    }
    // Only a synced file is reported as Made: after a power loss a file called made still holds
    // its data.
    if (::fsync(target) != 0) {
        return failed(errno);
    }
    if (::close(target) != 0) {
        return isDiskFull(errno) ? CopyResult::DiskFull : CopyResult::NotWritable;
    }
    return CopyResult::Made;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

std::vector<KnownCopy> knownCopies(const DataStore& store) {
    const QDir backups(QDir(store.programFolder()).filePath(QStringLiteral("BKP")));
    QStringList paths;
    // The exit copies come first in reverse name order, so dated copies go newest first, before
    // the copies in the list.
    const QStringList names =
        backups.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        paths << backups.absoluteFilePath(name);
    }
    for (const ListedCopy& listed : listedCopies(store.programFolder())) {
        paths << listed.path;
    }
    std::vector<KnownCopy> copies;
    QStringList seen;
    for (const QString& path : paths) {
        // A file that no longer exists has no canonical path and is left out; a copy reached by
        // two paths is checked and shown once.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical)) {
            continue;
        }
        seen << canonical;
        copies.push_back({path, inspectCopy(store, path, kListCheckMilliseconds, true)});
    }
    // A stable sort: copies with the same modification time keep the order built above.
    std::stable_sort(copies.begin(), copies.end(), [](const KnownCopy& a, const KnownCopy& b) {
        return a.inspection.modified > b.inspection.modified;
    });
    return copies;
}

std::optional<KnownCopy> newestSoundCopy(const DataStore& store) {
    for (KnownCopy& copy : knownCopies(store)) {
        if (copy.inspection.condition == DatabaseCondition::Sound) {
            return std::move(copy);
        }
    }
    return std::nullopt;
}

QString copyFileName(const QString& church, const QDate& day) {
    // Runs of characters other than letters, digits, underscore, space and hyphen become one
    // space; with Unicode properties accented letters stay, so "São João/Centro" becomes "São João
    // Centro".
    static const QRegularExpression unsafe(QStringLiteral("[^\\w -]+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString name = church;
    name.replace(unsafe, QStringLiteral(" "));
    // Spaces are collapsed and trimmed and the name cut to 80 characters; a name left empty gives
    // "Velorina <date>.mdb".
    name = name.simplified().left(80);
    const QString date = day.toString(Qt::ISODate);
    return name.isEmpty() ? QStringLiteral("Velorina %1.mdb").arg(date)
                          : QStringLiteral("Velorina %1 %2.mdb").arg(name, date);
}

QString removableDriveFolder() {
    const QString user = userName();
    // /media/<user> is tried before /run/media/<user>, taking the first drive by name; with no
    // user name or no drive the home folder is used.
    for (const QString& root : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
        const QDir media(root + user);
        const QStringList drives = media.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (!user.isEmpty() && !drives.isEmpty()) {
            return media.absoluteFilePath(drives.first());
        }
    }
    return QDir::homePath();
}

QString describeCopy(const QDateTime& when, int members) {
    return QStringLiteral("de %1 às %2, com %3")
        .arg(formatShortDate(when.date()), when.toString(QStringLiteral("HH:mm")),
             members == 1 ? QStringLiteral("1 membro")
                          : formatRollNumber(members) + QStringLiteral(" membros"));
}

CopyOutcome copyDatabaseTo(DataStore& store, const QString& folder, const QString& church,
                           const QDate& day) {
    // The store lets go of the database file before it is read for the copy.
    store.releaseFile();
    CopyOutcome outcome;
    const QString target = QDir(folder).absoluteFilePath(copyFileName(church, day));
    const QString temporary = target + QStringLiteral(".gravando");
    // Every failure removes the temporary file, so a failed copy leaves nothing beside the target
    // and an older copy of that name stays as it was.
    const auto fail = [&](const QString& reason) {
        QFile::remove(temporary);
        outcome.message = QStringLiteral("A cópia de segurança não foi feita em %1: %2.")
                              .arg(quoted(folder), reason);
        return outcome;
    };
    // A folder that does not exist or is not a folder is reported as not writable without trying
    // to write.
    const CopyResult copied = QFileInfo(folder).isDir()
                                  ? copyFileAndSync(store.databasePath(), temporary)
                                  : CopyResult::NotWritable;
    switch (copied) {
        case CopyResult::Made:
            break;
        case CopyResult::SourceUnreadable:
            return fail(QStringLiteral("o banco de dados %1 não pôde ser lido")
                            .arg(quoted(store.databasePath())));
        case CopyResult::DiskFull:
            return fail(
                QStringLiteral("o disco ou pen drive está cheio; libere espaço nele ou "
                               "escolha outro"));
        case CopyResult::NotWritable:
            return fail(
                QStringLiteral("a pasta não pode ser gravada (verifique se o disco ou o "
                               "pen drive está conectado e não está protegido contra "
                               "gravação)"));
    }
    // The copy is checked with the database's password and members counted, and the count reported
    // is the copy's, not the live database's.
    const DatabaseInspection checked = inspectDatabase(temporary, store.password(), 0, true);
    if (checked.condition != DatabaseCondition::Sound) {
        return fail(QStringLiteral("a cópia gravada não confere com o banco de dados (%1)")
                        .arg(conditionText(checked.condition)));
    }
    if (!renameOver(temporary, target)) {
        return fail(QStringLiteral("a pasta não pode ser gravada"));
    }
    // The list gets the station's key id, which later lets inspectCopy tell this copy from a
    // damaged one after the station's key changes.
    rememberCopy(store.programFolder(), target, stationKeyId(store));
    outcome.done = true;
    outcome.path = target;
    outcome.members = checked.members;
    // The time shown is the file's modification time after the rename.
    outcome.when = QFileInfo(target).lastModified();
    return outcome;
}

QString restoringPath(const QString& database) {
    return database + QStringLiteral(".restaurando");
}

void removeUnfinishedRestore(const QString& database) {
    QFile::remove(restoringPath(database));
}

QString copySlotFilePath(const QString& copy) {
    const QFileInfo file(copy);
    // In the copy's folder, with only the last suffix replaced: "copia.mdb" has "copia.chaves".
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".chaves"));
}

QString copyKeyId(const QString& dataFolder, const QString& copy) {
    const SlotFileReading beside = readSlotFile(copySlotFilePath(copy));
    // The slot file beside the copy is believed before the list; a copy neither knows gives an
    // empty id.
    if (beside.read()) {
        return beside.file.keyId();
    }
    const QString path = QFileInfo(copy).absoluteFilePath();
    for (const ListedCopy& listed : listedCopies(dataFolder)) {
        if (listed.path == path) {
            return listed.keyId;
        }
    }
    return {};
}

DatabaseInspection inspectCopy(const DataStore& store, const QString& copy, int checkMilliseconds,
                               bool countMembers) {
    DatabaseInspection inspection =
        inspectDatabase(copy, store.password(), checkMilliseconds, countMembers);
    // A file cut short is damaged whatever key it had; one of whole pages may be another
    // key's.
    if (inspection.condition == DatabaseCondition::Damaged &&
        inspection.size % kPageSizeStep == 0) {
        const QString keyId = copyKeyId(store.programFolder(), copy);
        // An unknown key id, or the station's own, leaves the copy Damaged.
        if (!keyId.isEmpty() && keyId != stationKeyId(store)) {
            inspection.condition = DatabaseCondition::OtherKey;
        }
    }
    return inspection;
}

namespace {

// Puts the copy, opened with copyKey, in the database's place, written under targetKey:
// copied as it is when the keys are the same, else exported into a new file under
// targetKey. The new file is checked before it replaces the database, and the database is
// kept beside it as BDAROLVASTRA.mdb.anterior.
CopyOutcome restoreUnderKey(DataStore& store, const QString& copy, const QString& copyKey,
                            const QString& targetKey) {
    CopyOutcome outcome;
    const QString database = store.databasePath();
    const auto fail = [&](const QString& reason) {
        outcome.message = QStringLiteral(
                              "A cópia %1 não foi restaurada: %2. O banco de dados "
                              "atual não foi alterado.")
                              .arg(quoted(copy), reason);
        return outcome;
    };
    // Comparing canonical paths catches the live database reached through another path or a link.
    if (QFileInfo(copy).canonicalFilePath() == QFileInfo(database).canonicalFilePath()) {
        return fail(QStringLiteral("é o próprio banco de dados em uso"));
    }
    DatabaseInspection chosen = inspectDatabase(copy, copyKey, 0, true);
    // Opened with the station's password, a Damaged result is checked again through inspectCopy,
    // so a copy under another key is reported as such.
    if (chosen.condition == DatabaseCondition::Damaged && copyKey == store.password()) {
        chosen = inspectCopy(store, copy, 0, true);
    }
    if (chosen.condition != DatabaseCondition::Sound) {
        return fail(QStringLiteral("o arquivo ") + conditionText(chosen.condition));
    }
    // Another copy of the program with the file open would go on writing into the file it
    // had, and what it saved afterwards would be lost with it: the restore waits a moment
    // for the others to close, and is refused while one is open.
    StationLock& lock = store.stationLock();
    if (!lock.takeExclusive(kRestoreLockWaitMilliseconds)) {
        return fail(kOtherCopyOpen);
    }
    // The exclusive lock is released on every return from here on, by this guard's destructor.
    struct ExclusiveHeld {
        StationLock& lock;
        ~ExclusiveHeld() { lock.releaseExclusive(); }
    } held{lock};
    // The store lets go of the database only once the lock is held, so a refused restore leaves
    // the store as it was.
    store.releaseFile();
    const QString temporary = restoringPath(database);
    bool written = false;
    if (copyKey == targetKey) {
        written = copyFileAndSync(copy, temporary) == CopyResult::Made;
    } else {
        const FileExport exported = exportDatabaseFile(copy, copyKey, temporary, targetKey);
        if (!exported.done) {
            QFile::remove(temporary);
            return fail(exported.message);
        }
        written = true;
    }
    // The new file is checked with the key it will be opened with; a failed copy or check removes
    // it and the database is untouched.
    if (!written ||
        inspectDatabase(temporary, targetKey, 0, false).condition != DatabaseCondition::Sound) {
        QFile::remove(temporary);
        return fail(QStringLiteral("a pasta do banco de dados não pode ser gravada"));
    }
    // The database being replaced is kept, with a journal of its own if it has one: a
    // journal left beside the restored copy would be played back into it.
    const QString kept = database + QStringLiteral(".anterior");
    if (QFileInfo::exists(database)) {
        QFile::remove(kept);
        // The database is copied, not moved, so it stays in its place until the final rename; an
        // older .anterior is removed first.
        if (!QFile::copy(database, kept)) {
            QFile::remove(temporary);
            return fail(QStringLiteral("o banco de dados atual não pôde ser guardado em ") +
                        quoted(kept));
        }
        makePrivate(kept);
        outcome.kept = kept;
    }
    const QString journal = database + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) {
        QFile::remove(kept + QStringLiteral("-journal"));
        // The journal's move is not checked: the restore goes on whatever it returns.
        renameOver(journal, kept + QStringLiteral("-journal"));
    }
    // The one rename that puts the restored copy in place; the folder is synced after it so the
    // rename lasts.
    if (!renameOver(temporary, database)) {
        QFile::remove(temporary);
        return fail(QStringLiteral("a pasta do banco de dados não pode ser gravada"));
    }
    syncFolderOf(database);
    outcome.done = true;
    outcome.path = copy;
    outcome.members = chosen.members;
    // The time reported is the copy's, taken from its inspection.
    outcome.when = chosen.modified;
    return outcome;
}

}  // namespace

CopyOutcome restoreDatabaseFrom(DataStore& store, const QString& copy) {
    return restoreUnderKey(store, copy, store.password(), store.password());
}

CopyOutcome restoreDatabaseWithKey(DataStore& store, const QString& copy,
                                   const ChurchKey& copyKey) {
    QString copyKeyText = copyKey.sqlcipherKeyText();
    // A station with a church key writes the copy under its own key; one without keeps the copy's
    // key.
    QString targetKeyText = store.churchKey() != nullptr ? store.password() : copyKeyText;
    CopyOutcome restored = restoreUnderKey(store, copy, copyKeyText, targetKeyText);
    // The station takes the copy's key only when the restore is done; a failed restore leaves it
    // with no key.
    if (restored.done && store.churchKey() == nullptr) {
        store.useChurchKey(copyKey);
    }
    // The key texts are wiped whatever the outcome.
    wipeText(copyKeyText);
    wipeText(targetKeyText);
    return restored;
}

}  // namespace velorina
