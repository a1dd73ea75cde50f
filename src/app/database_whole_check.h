#pragma once

#include "data/database_check.h"

#include <QString>

namespace velorina {

class DataStore;

// A whole check's progress as a progress bar shows it: thousandths, so that a file of many
// gigabytes still fits the bar's whole numbers.
constexpr int kProgressScale = 1000;
int progressPermille(qint64 done, qint64 total);

// What the whole check of the database found, in the one message the user reads.
struct WholeCheckOutcome {
    bool sound = false;
    QString message;
};

// The engine's check of every page of the database file, asked for from the backup screen.
// It runs aside (see inspectDatabaseAside): progress is told how far it has got, on this
// thread. A sound file owes the check no longer (see StationLock). Only reads the file; on
// the server there is no file to check.
WholeCheckOutcome checkWholeDatabase(DataStore& store, const CheckProgress& progress);

}  // namespace velorina
