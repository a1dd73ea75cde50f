#include "data/legacy/import_target.h"

#include "data/brazilian_format.h"
#include "data/db_error.h"
#include "data/ddl_translator.h"
#include "data/fresh_schema.h"
#include "data/movement_history.h"
#include "data/schema_upgrade.h"

#include <QDateTime>
#include <QStringList>

namespace velorina {

ImportTarget::ImportTarget(const QString& path, const QString& password, const QDate& today)
    : connection_(std::make_unique<SqliteConnection>(path, password, true)) {
    // The reader process may write this one file only, so the journal and any temporary
    // tables stay in memory. A database that is not finished is removed anyway.
    connection_->execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    connection_->execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    connection_->execute(QStringLiteral("BEGIN"));
    createFreshSchema(*connection_, today);
}

ImportTarget::~ImportTarget() {
    insert_.reset();  // a statement must not outlive its connection
}

void ImportTarget::createTable(const TablePlan& plan) {
    QStringList definitions;
    for (const PlannedColumn& column : plan.columns) {
        definitions << columnDefinition(column.name, column.type);
    }
    connection_->execute(QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(quoteIdentifier(plan.name), definitions.join(u',')));
}

void ImportTarget::addMissingColumns(const TablePlan& plan) {
    Statement info = connection_->prepare(
        QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(plan.name)));
    info.bind({});
    QStringList existing;
    while (info.step()) {
        existing << info.value(1).toString();
    }
    for (const PlannedColumn& column : plan.columns) {
        if (!existing.contains(column.name, Qt::CaseInsensitive)) {
            connection_->execute(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(quoteIdentifier(plan.name), columnDefinition(column.name, column.type)));
        }
    }
}

void ImportTarget::beginTable(const TablePlan& plan, bool rowsWillCome) {
    insert_.reset();
    if (!plan.known) {
        createTable(plan);
    } else if (rowsWillCome) {
        // Dropping also forgets the shipped rows' last key, so the counter goes on from
        // the file's highest key.
        connection_->execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(plan.name)));
        createTable(plan);
    } else {
        addMissingColumns(plan);
    }
    QStringList names;
    QStringList marks;
    sourceIndexes_.clear();
    for (const PlannedColumn& column : plan.columns) {
        if (column.sourceIndex >= 0) {
            names << quoteIdentifier(column.name);
            marks << QStringLiteral("?");
            sourceIndexes_.push_back(column.sourceIndex);
        }
    }
    insert_.emplace(connection_->prepare(
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(plan.name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(plan.name), names.join(u','), marks.join(u','))));
}

void ImportTarget::insertRow(const QVariantList& sourceRow) {
    if (!insert_) {
        throw DbError(DbError::kObjectClosed, QStringLiteral("nenhuma tabela em gravação"));
    }
    QVariantList values;
    values.reserve(static_cast<qsizetype>(sourceIndexes_.size()));
    for (const int index : sourceIndexes_) {
        values << sourceRow.value(index);
    }
    insert_->reset();
    insert_->bind(values);
    insert_->step();
}

void ImportTarget::runUpgrades() {
    const QStringList* procedures[] = {
        &SchemaUpgrade::juntaStatements(),    &SchemaUpgrade::pastoresStatements(),
        &SchemaUpgrade::membrosStatements(),  &SchemaUpgrade::congregacoesStatements(),
        &SchemaUpgrade::falecidoStatements(), &SchemaUpgrade::instrucaoStatements(),
        &SchemaUpgrade::igrejasStatements(),  &SchemaUpgrade::mesesStatements(),
    };
    DdlTranslator translator(*connection_);
    for (const QStringList* statements : procedures) {
        for (const QString& statement : *statements) {
            try {
                translator.execute(statement);
            } catch (const DbError&) {
                // Already in place, as on every database the upgrades have seen.
            }
        }
    }
}

void ImportTarget::finish() {
    insert_.reset();
    runUpgrades();
    SchemaUpgrade::tidyNamesAndLinkOfficers(*connection_);
    // The old file kept no history: each member's admission (and what else his dates tell)
    // is taken from the roll, so the statistics count the members brought over.
    fillMissingHistory(*connection_, formatGeneralDateTime(QDateTime::currentDateTime()));
    connection_->execute(QStringLiteral("COMMIT"));
    connection_.reset();
}

}  // namespace velorina
