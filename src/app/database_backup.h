#pragma once

#include <QString>

namespace velorina {

class DataStore;

// The one backup copy of the database, BKP/BDAROLVASTRA.mdb under the program folder.
// The copy is written beside the old one and only then takes its place, so a failed copy
// never leaves the user without the previous backup. Returns false when it failed.
bool replaceBackup(DataStore& store);

QString backupPath(const QString& programFolder);

}  // namespace velorina
