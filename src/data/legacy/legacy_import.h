#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace velorina {

class DataStore;
class Prompt;

struct ImportedTable {
    QString sourceName;  // as the Access file names it
    QString name;        // as the Velorina database names it (the register's spelling)
    qint64 rows = 0;
};

struct ImportResult {
    bool ok = false;
    // In Portuguese, ready for a message box: the summary when ok ("Importação concluída:
    // ..."), otherwise why nothing was imported.
    QString message;
    std::vector<ImportedTable> tables;  // every table copied, in the file's order (when ok)
};

// Called as the import goes: once before each table with done = the tables finished so
// far, and once more with done == total when every table was read. A progress dialog can
// show "table (done of total)". It runs on the calling thread, between tables.
using ImportProgress = std::function<void(const QString& table, int done, int total)>;

// The separate process that walks the Access file. A damaged file can make the reading
// library loop for ever or take memory without end; in a process of its own, with a time
// and a memory limit, such a reading is stopped and the program goes on. A crafted file
// could take the reading library over: the process confines itself to reading the chosen
// file and writing the database it builds (confineReader).
struct LegacyReader {
    static QString programName() { return QStringLiteral("velorina-leitor-mdb"); }
    // The reader installed beside the running program.
    static LegacyReader besideProgram();

    QString program;
    // The reading may take baseTimeMs plus timePerMiBMs for each MiB of the file, and use
    // baseMemory plus memoryPerFileByte for each byte of it.
    qint64 baseTimeMs = 6000;
    qint64 timePerMiBMs = 2000;
    qint64 baseMemory = qint64{1} << 30;
    qint64 memoryPerFileByte = 16;

    qint64 timeLimitMs(qint64 fileSize) const;
    qint64 memoryLimit(qint64 fileSize) const;
};

// Imports an Access 2000 or 2002-2003 (Jet 4) file into a new Velorina database at
// targetPath, encrypted with password (the configured database password).
//
// Every user table is copied with its columns in order and every row: key values as they
// are (so references by Codigo and the counters stay right), text with every character,
// dates as "dd/MM/yyyy" (and " HH:mm:ss" when there is a time of day), memos whole. Tables
// the register knows take the register's definition; other tables are kept as they are.
// The result then gets every table, column and shipped row of a new database that the file
// lacks, and the schema upgrades.
//
// Safe on failure: a file whose length is not a whole number of pages, or that refers to a
// page past its end, is refused as cut short before it is read, and one whose catalog gives
// lengths that run past what they measure is refused as damaged. The file is read by the
// reader process, which builds the database in a temporary file beside targetPath; it
// only takes its place when every table, row and value was read completely, and a reading
// stopped for its time or memory is reported as a damaged file. Otherwise the result says why,
// naming the table, and an existing database at targetPath is left as it was. An existing
// database that is replaced is kept as targetPath + ".anterior". The file's own database
// password is not needed. Access 97 files, .accdb files, files that are not Access
// databases and front ends whose tables are linked to another file are refused, each with
// its own message.
//
// The outcome (the summary or the reason) is appended to "importacao.log" beside
// targetPath. When a DataStore has targetPath open, call its releaseFile() first.
ImportResult importLegacyDatabase(const QString& source, const QString& targetPath,
                                  const QString& password, const ImportProgress& progress = {},
                                  const LegacyReader& reader = LegacyReader::besideProgram());

// Lets store import an Access file that the user picks when the database is missing,
// instead of copying it.
// The import shows its progress through prompt.
void installLegacyImport(DataStore& store, Prompt& prompt,
                         const LegacyReader& reader = LegacyReader::besideProgram());

// The progress of an import told through prompt, table by table.
ImportProgress importProgressOn(Prompt& prompt);

}  // namespace velorina
