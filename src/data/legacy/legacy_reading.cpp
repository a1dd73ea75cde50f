/*
 * Runs inside the reader process: it checks that the Access file is Jet 4 and has no linked
 * tables, plans where each table lands, and copies every row into a temporary database through
 * ImportTarget, telling progress table by table. readLegacyTables turns any ImportError into a
 * refused ImportResult with the temporary files removed. runLegacyReader takes three paths as
 * arguments and the password from standard input, confines the process, and reports to the parent
 * one JSON line at a time. The order matters: planning comes before any file is written, and the
 * confinement comes before the file is read.
 */
#include "data/legacy/legacy_reading.h"

#include "data/db_error.h"
#include "data/legacy/import_error.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/import_target.h"
#include "data/legacy/jet_file.h"
#include "data/legacy/reader_confinement.h"
#include "data/legacy/table_plan.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <new>

namespace velorina {
namespace {

// The plans of every table, refusing two tables that would land on the same name.
std::vector<TablePlan> planTables(const std::vector<JetTable>& tables) {
    // Names are compared case-folded and after planning, so "tbmembros" and "TBMembros" in one
    // file would both land on the register's spelling and the second is refused.
    std::vector<TablePlan> plans;
    QSet<QString> names;
    for (const JetTable& table : tables) {
        plans.push_back(planTable(table));
        const QString folded = plans.back().name.toCaseFolded();
        if (names.contains(folded)) {
            throw ImportError(tableNotWrittenMessage(
                table.name, QStringLiteral("outra tabela do arquivo tem o mesmo nome")));
        }
        names.insert(folded);
    }
    return plans;
}

// The counts arrive as size_t and are cast to int for the ImportProgress signature.
void notify(const ImportProgress& progress, const QString& table, size_t done, size_t total) {
    if (progress) {
        progress(table, static_cast<int>(done), static_cast<int>(total));
    }
}

// Builds the whole database in temporary; removes it again when anything fails.
std::vector<ImportedTable> buildDatabase(const JetFile& file, const std::vector<JetTable>& tables,
                                         const QString& temporary, const QString& targetPath,
                                         const QString& password, const ImportProgress& progress) {
    // Planning first means a name clash is refused before the temporary database is created.
    const std::vector<TablePlan> plans = planTables(tables);
    std::vector<ImportedTable> imported;
    removeDatabaseFiles(temporary);
    try {
        std::unique_ptr<ImportTarget> target;
        try {
            // A failure to create the database is reported under targetPath, the name the user
            // knows, not under the temporary file.
            target = std::make_unique<ImportTarget>(temporary, password, QDate::currentDate());
        } catch (const DbError& error) {
            throw ImportError(databaseNotWrittenMessage(targetPath, error.description()));
        }
        for (size_t i = 0; i < tables.size(); ++i) {
            const JetTable& table = tables[i];
            // done counts the tables already finished: with three tables the calls are (A,0,3),
            // (B,1,3), (C,2,3), then (C,3,3) after finish.
            notify(progress, table.name, i, tables.size());
            qint64 read = 0;
            try {
                target->beginTable(plans[i], table.rowCount > 0);
                read = file.readRows(
                    table, [&target](const QVariantList& row) { target->insertRow(row); });
            } catch (const DbError& error) {
                throw ImportError(tableNotWrittenMessage(table.name, error.description()));
            }
            // A reading that stops short is refused rather than kept: 120 rows read of a catalog
            // count of 125 gives the incomplete-table message.
            if (read != table.rowCount) {
                throw ImportError(incompleteTableMessage(table.name, read, table.rowCount));
            }
            imported.push_back({table.name, plans[i].name, read});
        }
        try {
            target->finish();
        } catch (const DbError& error) {
            throw ImportError(databaseNotWrittenMessage(targetPath, error.description()));
        }
    } catch (...) {
        removeDatabaseFiles(temporary);
        throw;
    }
    // tables is never empty here, because readLegacyTables refuses an empty list before calling,
    // so back() is valid.
    notify(progress, tables.back().name, tables.size(), tables.size());
    return imported;
}

// Each line is flushed at once, so the parent sees progress as it happens and keeps what was
// written if the process is stopped for its time or memory.
void writeLine(const QJsonArray& line) {
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

// Errors from QFile::remove, such as a file that is not there, are ignored.
void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void requireJet4(JetFile::Format format, const QString& source) {
    switch (format) {
        case JetFile::Format::Jet4:
            return;
        case JetFile::Format::Unreadable:
            throw ImportError(unreadableFileMessage(source));
        case JetFile::Format::NotAccess:
            throw ImportError(notAccessMessage());
        case JetFile::Format::Jet3:
            throw ImportError(accessJet3Message());
        case JetFile::Format::Accdb:
            throw ImportError(accessAccdbMessage());
    }
}

ImportResult readLegacyTables(const QString& source, const QString& temporary,
                              const QString& targetPath, const QString& password,
                              const ImportProgress& progress) {
    ImportResult result;
    try {
        const JetFile file(source);
        // A file that cannot be opened at all gets the same message as one that is not an Access
        // database.
        if (!file.isOpen()) {
            throw ImportError(notAccessMessage());
        }
        requireJet4(file.format(), source);
        // Links are checked before the user tables, so a front end is refused with its links named
        // instead of being imported as an empty database.
        if (const std::vector<JetLink> links = file.linkedTables(); !links.empty()) {
            throw ImportError(linkedTablesMessage(links));
        }
        const std::vector<JetTable> tables = file.userTables();
        if (tables.empty()) {
            throw ImportError(noTablesMessage());
        }
        result.tables = buildDatabase(file, tables, temporary, targetPath, password, progress);
        result.ok = true;
    } catch (const ImportError& error) {
        removeDatabaseFiles(temporary);
        result = {false, error.message(), {}};
    }
    return result;
}

int runLegacyReader(int argc, char* argv[]) {
    // Any argument count other than the program plus three paths returns 2, before standard input
    // is read.
    if (argc != 4) {
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    const QString temporary = QFile::decodeName(argv[2]);
    const QString targetPath = QFile::decodeName(argv[3]);
    QTextStream input(stdin);
    // The password is the first line of standard input, without its newline.
    const QString password = input.readLine();
    // From here on the file is read, and a file can be made to take the reading library
    // over: the process keeps only the rights the reading needs.
    confineReader(source, temporary);
    try {
        const ImportResult result = readLegacyTables(
            source, temporary, targetPath, password, [](const QString& table, int done, int total) {
                writeLine({QStringLiteral("progress"), table, done, total});
            });
        if (!result.ok) {
            // A refusal still exits with 0; the parent tells it apart by the "refused" line.
            writeLine({QStringLiteral("refused"), result.message});
            return 0;
        }
        for (const ImportedTable& table : result.tables) {
            writeLine({QStringLiteral("table"), table.sourceName, table.name, table.rows});
        }
        writeLine({QStringLiteral("done")});
        return 0;
    } catch (const std::bad_alloc&) {
        // Out of the memory the reader may use: the file makes libmdb grow without end.
        removeDatabaseFiles(temporary);
        // Exit code 3 marks exhausted memory, apart from 0 (done or refused) and 2 (bad
        // arguments).
        return 3;
    }
}

}  // namespace velorina
