#pragma once

#include <QString>

namespace velorina {

class DbError;

// What the database engine's failure means to the person at the station. Everything the
// engine can report that she can meet and act on has its own condition; the rest is a
// fault of the program and goes to the error report.
enum class EngineCondition {
    Other,             // not an engine condition: a fault of the program
    Busy,              // another station holds the file (busy, locked)
    DiskFull,          // the disk holding the file has no room left
    ReadOnly,          // the file or its folder cannot be written
    Damaged,           // the file's contents are damaged
    NotADatabase,      // the file is not a database (or not this program's)
    IoError,           // the disk (or network) failed to read or write
    CannotOpen,        // the file cannot be opened at all
    ChangedElsewhere,  // another station changed the record since it was shown
    ServerLost,        // the connection to the server several stations share was lost
    ServerRefused,     // the server cannot be reached, or refused the login or database
};

// The condition of an engine result code, primary or extended.
EngineCondition engineCondition(int resultCode);
// The condition of a failed operation; Other unless the engine reported it.
EngineCondition engineCondition(const DbError& error);

// The plain message for a condition, naming the database file and saying what to do.
// Empty for Other.
QString engineConditionMessage(EngineCondition condition, const QString& databasePath);
// The message for a failed operation: its condition's message, or an empty text when the
// failure is not an engine condition.
QString engineConditionMessage(const DbError& error, const QString& databasePath);

// What the user is told when another station changed a record she was altering.
QString changedElsewhereMessage();

// Why the database file cannot be written, in the user's words naming the read-only file
// or folder. Empty when neither the file nor its folder is read-only.
QString writeRefusal(const QString& databasePath);

}  // namespace velorina
