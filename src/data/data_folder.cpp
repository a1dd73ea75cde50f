#include "data/data_folder.h"

#include "data/data_store.h"
#include "data/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace velorina {

namespace {

// Whether a file can really be created in the folder. Asking for the permission bits is not
// enough: a read-only mount or an access list can refuse what the bits allow.
bool canCreateFileIn(const QString& folder) {
    if (!QFileInfo(folder).isDir()) {
        return false;
    }
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velorina-XXXXXX")));
    return probe.open();
}

}  // namespace

QString installedTemplatePath(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/velorina/") +
                           DataStore::databaseFileName());
}

QString chooseDataFolder(const QString& programFolder, const QString& userDataFolder) {
    // The template beside an installed program marks it as installed even when its folder
    // can be written (the administrator running it, an install into a home folder): the
    // data then never lands among the installed files.
    const bool installed = QFileInfo::exists(installedTemplatePath(programFolder));
    if (!installed && canCreateFileIn(programFolder)) {
        return programFolder;
    }
    return userDataFolder;
}

QString prepareDataFolder(const QString& programFolder, const QString& userDataFolder) {
    const QString folder = chooseDataFolder(programFolder, userDataFolder);
    if (folder == programFolder) {
        tightenDataFolder(folder, true);
        return folder;
    }
    if (!makePrivateFolder(folder)) {
        return folder;
    }
    const QString database = QDir(folder).filePath(DataStore::databaseFileName());
    const QString shipped = installedTemplatePath(programFolder);
    if (!QFileInfo::exists(database) && QFileInfo::exists(shipped) &&
        QFile::copy(shipped, database)) {
        // The installed template is read-only for the user; the copy is the user's alone.
        makePrivate(database);
    }
    tightenDataFolder(folder, false);
    return folder;
}

}  // namespace velorina
