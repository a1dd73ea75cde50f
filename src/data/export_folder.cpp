/*
 * Keeps the export folder in velorina.ini in the data folder: rememberExportFolder writes it after
 * a save, exportFolder reads it back, and documentsFolder supplies the fallback. suggestedFileName
 * builds the name offered for a new file.
 */
#include "data/export_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace velorina {
namespace {

// QSettings reads "exportar/pasta" as the key pasta in the [exportar] group of the INI file.
const QString kFolderKey = QStringLiteral("exportar/pasta");

QString settingsFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("velorina.ini"));
}

}  // namespace

QString exportFolder(const QString& dataFolder, const QString& documentsFolder) {
    const QSettings settings(settingsFile(dataFolder), QSettings::IniFormat);
    const QString last = settings.value(kFolderKey).toString();
    // A remembered folder that is gone, or that is no longer a folder, is ignored.
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    return documentsFolder;
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void rememberExportFolder(const QString& dataFolder, const QString& savedFile) {
    QSettings settings(settingsFile(dataFolder), QSettings::IniFormat);
    // Only the folder is stored, made absolute, never the file name.
    settings.setValue(kFolderKey, QFileInfo(savedFile).absolutePath());
}

QString suggestedFileName(const QString& report, const QDate& day, const QString& extension) {
    return report + u'-' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + extension;
}

}  // namespace velorina
