/*
 * Keeps the program's data from the other accounts of the computer. makePrivate does all the
 * changing: a regular file or folder that the effective user owns loses its group and other bits
 * through chmod. makePrivateFolder and tightenDataFolder only gather the paths to pass to it.
 */
#include "data/private_files.h"

#include "data/data_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace velorina {
namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;

}  // namespace

void makePrivate(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // A path that does not exist, or that belongs to another account, is skipped without error.
    // lstat reads a symbolic link itself, and the next test then leaves the link alone.
    if (::lstat(name.constData(), &info) != 0 || info.st_uid != ::geteuid()) {
        return;
    }
    // Only the group's and the others' rights are taken away: a file or folder made
    // read-only on purpose stays so.
    const mode_t kept = S_ISDIR(info.st_mode) ? kPrivateFolder : kPrivateFile;
    // Example: a file at 0644 has 0644 & ~0600 = 0044 set, so it becomes 0644 & 0600 = 0600. A
    // file at 0400 gives 0 and is left as it is.
    if ((S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) && (info.st_mode & 07777 & ~kept) != 0) {
        ::chmod(name.constData(), info.st_mode & kept);
    }
}

bool makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // Only this last folder is tightened; parents that mkpath created keep their default mode.
    makePrivate(folder);
    return true;
}

void tightenDataFolder(const QString& dataFolder, bool isProgramFolder) {
    const QDir folder(dataFolder);
    if (!isProgramFolder) {
        makePrivate(dataFolder);
    }
    const QString database = DataStore::databaseFileName();
    const QStringList beside{database,
                             database + QStringLiteral(".anterior"),
                             database + QStringLiteral("-journal"),
                             QStringLiteral("velorina.ini"),
                             QStringLiteral("importacao.log"),
                             QFileInfo(knownCopiesListPath(dataFolder)).fileName()};
    for (const QString& name : beside) {
        makePrivate(folder.filePath(name));
    }
    const QString backups = folder.filePath(QStringLiteral("BKP"));
    if (QFileInfo(backups).isDir()) {
        makePrivate(backups);
        const QStringList copies = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : copies) {
            makePrivate(QDir(backups).filePath(name));
        }
    }
}

}  // namespace velorina

namespace velorina {

QString knownCopiesListPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("copias.lst"));
}

}  // namespace velorina
