#pragma once

#include <QString>

namespace velorina {

// Where the program keeps the church's data: the database file, its backups and
// velorina.ini.
//
// A copy that can write its own folder (a build, a copy on a pen drive) keeps everything
// beside the executable. An installed copy (its folder cannot be written, or it sits in a
// prefix that ships the database template) keeps it in the user's data folder instead.
QString chooseDataFolder(const QString& programFolder, const QString& userDataFolder);

// The fresh database an installed copy ships with: <prefix>/share/velorina/BDAROLVASTRA.mdb
// for a program in <prefix>/bin.
QString installedTemplatePath(const QString& programFolder);

// Makes the data folder ready for the data store: creates it when missing (0700) and, when it is
// not the program folder and holds no database yet, copies the installed template into it.
// An existing database is never replaced. Returns the data folder; when the folder or the
// copy cannot be made, the data store later asks the user to locate the database.
QString prepareDataFolder(const QString& programFolder, const QString& userDataFolder);

}  // namespace velorina
