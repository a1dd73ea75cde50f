#include "data/legacy/legacy_import.h"

#include "data/data_store.h"
#include "data/db_error.h"
#include "data/legacy/import_error.h"
#include "data/legacy/import_messages.h"
#include "data/legacy/import_report.h"
#include "data/legacy/import_target.h"
#include "data/legacy/jet_file.h"
#include "data/legacy/table_plan.h"
#include "data/prompt.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <filesystem>
#include <system_error>

namespace velorina {
namespace {

void removeDatabaseFile(const QString& path) {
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

// The plans of every table, refusing two tables that would land on the same name.
std::vector<TablePlan> planTables(const std::vector<JetTable>& tables) {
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

void notify(const ImportProgress& progress, const QString& table, size_t done, size_t total) {
    if (progress) {
        progress(table, static_cast<int>(done), static_cast<int>(total));
    }
}

// Builds the whole database in temporary; removes it again when anything fails.
std::vector<ImportedTable> buildDatabase(const JetFile& file, const std::vector<JetTable>& tables,
                                         const QString& temporary, const QString& targetPath,
                                         const QString& password, const ImportProgress& progress) {
    const std::vector<TablePlan> plans = planTables(tables);
    std::vector<ImportedTable> imported;
    removeDatabaseFile(temporary);
    try {
        std::unique_ptr<ImportTarget> target;
        try {
            target = std::make_unique<ImportTarget>(temporary, password, QDate::currentDate());
        } catch (const DbError& error) {
            throw ImportError(databaseNotWrittenMessage(targetPath, error.description()));
        }
        for (size_t i = 0; i < tables.size(); ++i) {
            const JetTable& table = tables[i];
            notify(progress, table.name, i, tables.size());
            qint64 read = 0;
            try {
                target->beginTable(plans[i], table.rowCount > 0);
                read = file.readRows(
                    table, [&target](const QVariantList& row) { target->insertRow(row); });
            } catch (const DbError& error) {
                throw ImportError(tableNotWrittenMessage(table.name, error.description()));
            }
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
        removeDatabaseFile(temporary);
        throw;
    }
    notify(progress, tables.back().name, tables.size(), tables.size());
    return imported;
}

// Puts the finished database in place in one step, keeping a database it replaces.
void replaceDatabase(const QString& temporary, const QString& targetPath) {
    if (QFileInfo::exists(targetPath)) {
        const QString kept = targetPath + QStringLiteral(".anterior");
        QFile::remove(kept);
        if (!QFile::copy(targetPath, kept)) {
            removeDatabaseFile(temporary);
            throw ImportError(databaseNotWrittenMessage(
                targetPath, QStringLiteral("não foi possível guardar uma cópia do banco de "
                                           "dados atual em ") +
                                kept));
        }
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(targetPath.toStdU16String()), error);
    if (error) {
        removeDatabaseFile(temporary);
        throw ImportError(
            databaseNotWrittenMessage(targetPath, QString::fromStdString(error.message())));
    }
}

ImportResult runImport(const QString& source, const QString& targetPath, const QString& password,
                       const ImportProgress& progress) {
    requireJet4(JetFile::probe(source), source);
    const JetFile file(source);
    if (!file.isOpen()) {
        throw ImportError(notAccessMessage());
    }
    requireJet4(file.format(), source);
    if (const std::vector<JetLink> links = file.linkedTables(); !links.empty()) {
        throw ImportError(linkedTablesMessage(links));
    }
    const std::vector<JetTable> tables = file.userTables();
    if (tables.empty()) {
        throw ImportError(noTablesMessage());
    }
    const QString temporary = targetPath + QStringLiteral(".importando");
    ImportResult result;
    result.tables = buildDatabase(file, tables, temporary, targetPath, password, progress);
    replaceDatabase(temporary, targetPath);
    result.ok = true;
    result.message = importSummary(result.tables);
    return result;
}

}  // namespace

ImportResult importLegacyDatabase(const QString& source, const QString& targetPath,
                                  const QString& password, const ImportProgress& progress) {
    ImportResult result;
    try {
        result = runImport(source, targetPath, password, progress);
    } catch (const ImportError& error) {
        result = {false, error.message(), {}};
    } catch (const std::exception& error) {
        result = {
            false, databaseNotWrittenMessage(targetPath, QString::fromUtf8(error.what())), {}};
    }
    appendImportLog(source, targetPath, result, QDateTime::currentDateTime());
    return result;
}

ImportProgress importProgressOn(Prompt& prompt) {
    return [&prompt](const QString& table, int done, int total) {
        const QString text = done < total ? QStringLiteral("Importando %1 (tabela %2 de %3)…")
                                                .arg(table)
                                                .arg(done + 1)
                                                .arg(total)
                                          : QStringLiteral("Importação concluída.");
        prompt.progress(text, done, total);
    };
}

void installLegacyImport(DataStore& store, Prompt& prompt) {
    store.setLegacyImporter(
        [&prompt](const QString& source, const QString& target, const QString& password) {
            const ImportResult result =
                importLegacyDatabase(source, target, password, importProgressOn(prompt));
            return DataStore::LegacyImportOutcome{result.ok, result.message};
        });
}

}  // namespace velorina
