#pragma once

#include <QString>

namespace velorina {

// The church's data is kept from the other accounts of the computer: its folders are
// 0700 and its files (database, copies, velorina.ini, importacao.log) 0600.

// Creates the folder (and the missing ones above it) and makes it 0700. False when it
// cannot be created.
bool makePrivateFolder(const QString& folder);
// Makes a file or folder the program owns open to its owner alone: a file keeps at most
// 0600, a folder 0700; the owner's own rights are left as they are. Files of another
// account are left alone.
void makePrivate(const QString& path);
// Tightens what the data folder already holds: BKP/ and its copies, the database and the
// files beside it. The folder itself too, unless it is also the program's own folder
// (a build, a copy on a pen drive), whose other files are not the church's data.
void tightenDataFolder(const QString& dataFolder, bool isProgramFolder);

// The list of the copies made to folders the secretary chose, one path a line, kept in the
// data folder so the copies are found again (copias.lst).
QString knownCopiesListPath(const QString& dataFolder);

}  // namespace velorina
