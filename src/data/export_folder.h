#pragma once

#include <QDate>
#include <QString>

namespace velorina {

// Where the program offers to save the files the user exports (report PDFs, spreadsheets):
// the folder last saved to, kept as the "pasta" key of the [exportar] group in velorina.ini
// in the data folder, or, before the first save or when that folder is gone, the user's
// documents folder.
QString exportFolder(const QString& dataFolder, const QString& documentsFolder);

// The user's documents folder as the desktop names it (~/Documentos on a Brazilian
// desktop), or the home folder when the desktop names none.
QString documentsFolder();

// Remembers the folder of a file just saved, for the next export.
void rememberExportFolder(const QString& dataFolder, const QString& savedFile);

// The name offered for an exported file: the report's name and the day's date, e.g.
// "aniversariantes-2026-03-15.pdf".
QString suggestedFileName(const QString& report, const QDate& day, const QString& extension);

}  // namespace velorina
