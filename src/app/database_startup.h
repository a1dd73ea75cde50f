#pragma once

namespace velorina {

struct ProgramContext;

// How long the start waits for another copy of the program that is restoring a copy over
// the file, or moving it to a new key, to finish.
constexpr int kStartLockWaitMilliseconds = 5000;

// Checks the database before the login reads it: its header and schema after a clean close,
// every page otherwise (see StationLock). A velorina.ini whose [banco] group cannot
// be used is named, and the program ends. A sound or missing file (the login then
// asks to locate it) goes on at once. A file in use by another station, or one the system
// will not let the program read, is named with what happened, and the user tries again or
// leaves. A damaged file, or one that is not a Velorina database, is named as such and the
// newest good copy is offered for restore, or another copy to choose. Nothing is written
// unless a copy is restored. Returns false when the user chose to leave.
// From here on the program holds its station lock (see StationLock): a file that looks
// damaged while another copy of the program has it open is not offered for restore; the
// user is told to close the other copy.
bool databaseReadyAtStart(ProgramContext& context);

}  // namespace velorina
