#pragma once

#include "data/legacy/jet_file.h"
#include "data/legacy/legacy_import.h"

#include <QString>

namespace velorina {

// The part of an import that walks the Access file: opens it through libmdb, refuses
// linked tables and other formats, and copies every table into a new Velorina database at
// temporary (removed again when anything fails). targetPath only names the database in
// messages. A damaged file can make libmdb loop or grow without end, so this runs in the
// reader process (runLegacyReader), never in the program itself.
ImportResult readLegacyTables(const QString& source, const QString& temporary,
                              const QString& targetPath, const QString& password,
                              const ImportProgress& progress);

// The reader process: arguments source, temporary and target path; the database password
// on its standard input. temporary must exist (an empty file): once it has its arguments,
// the process confines itself to reading source and writing temporary (confineReader). It writes
// one JSON array per line on its standard output:
// ["progress", table, done, total] as it goes, then ["table", source name, name, rows] for
// each table and ["done"], or ["refused", message]. Returns the process's exit code.
int runLegacyReader(int argc, char* argv[]);

// Throws ImportError with the user's message unless format is Jet 4.
void requireJet4(JetFile::Format format, const QString& source);

// Removes a database file and its journal.
void removeDatabaseFiles(const QString& path);

}  // namespace velorina
