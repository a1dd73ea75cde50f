/*
 * Checks that the schema upgrade brings a database file from an older release to the tables,
 * column types and indexes of a fresh database, keeps every stored row, and shows nothing on the
 * prompt. createOlderDatabase builds that older file from registerTables(), leaving out
 * kTablesAddedLater and the addedLater() columns and using olderType for changed columns. Each
 * test writes its file, runs one upgrade procedure or all of them (often twice, to show a second
 * run adds nothing), and compares schema snapshots, row dumps or query results. The fixture's
 * helpers open the store around each read and close it again before the next upgrade call.
 * Parameterised suites cover each procedure, the conversion of the birth day column and the upkeep
 * of future years.
 */
#include "data/schema_upgrade.h"
#include "data/data_store.h"
#include "data/ddl_translator.h"
#include "data/fresh_schema.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "database_probe.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velorina {
namespace {

using testing::ColumnFacts;
using testing::columnFacts;
using testing::firstColumn;
using testing::schemaSnapshot;
using testing::ScriptedPrompt;
using testing::TemporaryProgramFolder;

// Columns that later releases added, by table; an older file lacks them.
const QHash<QString, QStringList>& addedLater() {
    // Built once, on the first call. Tables without an entry give an empty list from value(), so
    // every one of their columns goes into the older file.
    static const QHash<QString, QStringList> columns{
        {QStringLiteral("TBMembros"),
         {QStringLiteral("falecido"), QStringLiteral("disciplina"), QStringLiteral("AtaDisciplina"),
          QStringLiteral("nd"), QStringLiteral("nd2"), QStringLiteral("Ano"),
          QStringLiteral("NumeroMes"), QStringLiteral("Mes2"), QStringLiteral("Ano2"),
          QStringLiteral("Conjuge"), QStringLiteral("Nascimento"), QStringLiteral("CAsamento"),
          QStringLiteral("FormaAdmissao"), QStringLiteral("DataAdmissao")}},
        {QStringLiteral("TBCongregacoes"),
         {QStringLiteral("Igreja"), QStringLiteral("Endereco"), QStringLiteral("Numero"),
          QStringLiteral("Complemento"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
          QStringLiteral("UF"), QStringLiteral("DDD"), QStringLiteral("CEP"),
          QStringLiteral("Fone"), QStringLiteral("Celular"), QStringLiteral("Email"),
          QStringLiteral("Ano"), QStringLiteral("NumeroProg")}},
        {QStringLiteral("TbIgrejas"),
         {QStringLiteral("Endereco"),
          QStringLiteral("num"),
          QStringLiteral("complemento"),
          QStringLiteral("bairro"),
          QStringLiteral("cidade"),
          QStringLiteral("uf"),
          QStringLiteral("cep"),
          QStringLiteral("cp"),
          QStringLiteral("cep2"),
          QStringLiteral("ddd"),
          QStringLiteral("foneresidencial"),
          QStringLiteral("fonecelular"),
          QStringLiteral("email"),
          QStringLiteral("DataOrganização"),
          QStringLiteral("ordem"),
          QStringLiteral("cnpj"),
          QStringLiteral("homepage"),
          QStringLiteral("ano"),
          QStringLiteral("NumeroProg"),
          QStringLiteral("foneigreja")}},
        {QStringLiteral("TBPastores"),
         {QStringLiteral("Conjuge"), QStringLiteral("DiaCasamento"), QStringLiteral("MesCasamento"),
          QStringLiteral("AnoCasamento")}},
        {QStringLiteral("TBMeses"), {QStringLiteral("NumeroMes")}},
        {QStringLiteral("TBOficiais"), {QStringLiteral("CodigoMembro")}},
    };
    return columns;
}

// Columns whose type later releases changed, with the type an older file has.
QString olderType(const QString& table, const QString& column) {
    // Keyed by "table.column". Any pair not listed gives an empty string, which
    // createOlderDatabase takes to mean the current type. For example, TBMembros.Dia1 gives TEXT,
    // while TBMembros.Mes1 keeps the type of its ColumnSpec.
    static const QHash<QString, QString> types{
        {QStringLiteral("TBMembros.Dia1"), QStringLiteral("TEXT")},
        {QStringLiteral("TBMembros.Dia2"), QStringLiteral("TEXT")},
        {QStringLiteral("TBCongregacoes.Mes1"), QStringLiteral("TEXT")},
        {QStringLiteral("TBRelMembros.Registro"), QStringLiteral("VARCHAR(50)")},
    };
    return types.value(table + u'.' + column);
}

// These tables are left out of the older file entirely. OlderFileEndsWithTheTablesOfAFreshDatabase
// also compares their column order exactly, since the upgrade creates them whole.
const QStringList kTablesAddedLater{QStringLiteral("TBJunta"),
                                    QStringLiteral("TBFalecido"),
                                    QStringLiteral("TBInstrucao"),
                                    QStringLiteral("TBEstatistica"),
                                    QStringLiteral("TBRelEstatistica"),
                                    QStringLiteral("TBMovimentos"),
                                    QStringLiteral("TBSociedadeMembros"),
                                    QStringLiteral("TBSociedadeDiretoria"),
                                    QStringLiteral("TBRelSociedade"),
                                    QStringLiteral("TBRelRol"),
                                    QStringLiteral("TBAnonimizacoes"),
                                    QStringLiteral("TBTextos"),
                                    QStringLiteral("TBRelCarta"),
                                    QStringLiteral("TBFotosMembros"),
                                    QStringLiteral("TBAssinaturaIgreja"),
                                    QStringLiteral("TBIgrejasConhecidas"),
                                    QStringLiteral("TBEDClasses"),
                                    QStringLiteral("TBEDProfessores"),
                                    QStringLiteral("TBEDAlunos"),
                                    QStringLiteral("TBEDMatriculas"),
                                    QStringLiteral("TBEDAulas"),
                                    QStringLiteral("TBEDPresencas"),
                                    QStringLiteral("TBRelEscola"),
                                    QStringLiteral("TBConsentimentos"),
                                    QStringLiteral("TBEnvios"),
                                    QStringLiteral("TBComunicacao"),
                                    QStringLiteral("TBAtas"),
                                    QStringLiteral("TBAtaPresencas"),
                                    QStringLiteral("TBAtaQuorum"),
                                    QStringLiteral("TBRelAta")};

// Writes the database file of an older release at path: the current tables without the
// tables and columns added since, a few members whose birth day is still text, and the
// years up to lastYear.
void createOlderDatabase(const QString& path, const QStringList& birthDays, int lastYear = 2030) {
    // Every table and row below is written between the BEGIN and the COMMIT, so they reach the
    // file as one transaction.
    SqliteConnection connection(path, DataStore::defaultPassword(), true);
    connection.execute(QStringLiteral("BEGIN"));
    // The tables come in registerTables() order, minus the later ones. Within each table the
    // columns keep their ColumnSpec order, minus the later ones.
    for (const TableSpec& table : registerTables()) {
        if (kTablesAddedLater.contains(table.name)) {
            continue;
        }
        QStringList definitions;
        for (const ColumnSpec& column : table.columns) {
            if (addedLater().value(table.name).contains(column.name)) {
                continue;
            }
            const QString type = olderType(table.name, column.name);
            definitions << columnDefinition(column.name, type.isEmpty() ? column.type : type);
        }
        connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(quoteIdentifier(table.name), definitions.join(u',')));
    }
    // Each birth day text gives one member named "MEMBRO n", with n counting from 1. The text
    // "NULL" is bound as an SQL NULL rather than as those four letters, so a case can hold both a
    // missing value and a blank one. Every member gets the same Mes1 and Dia2, and later tests
    // expect these to survive the rebuild.
    int member = 0;
    for (const QString& day : birthDays) {
        connection.execute(
            QStringLiteral("INSERT INTO TBMembros (Membro, Dia1, Mes1, Dia2) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("MEMBRO %1").arg(++member), day == u"NULL" ? QVariant() : QVariant(day),
             QStringLiteral("MARÇO"), QStringLiteral("12")});
    }
    // A congregation with an empty Mes1 is stored under the older TEXT type, so the change of that
    // column has a row to carry.
    connection.execute(
        QStringLiteral("INSERT INTO TBCongregacoes (Congregacao, Mes1) VALUES ('ESPERANÇA', '')"));
    // Registro is still VARCHAR(50) here; ChangedColumnsKeepTheirRows expects the value "1.234" to
    // come back unchanged.
    connection.execute(QStringLiteral("INSERT INTO TBRelMembros (Membro, Registro) VALUES (?, ?)"),
                       {QStringLiteral("JOÃO"), QStringLiteral("1.234")});
    // The years are stored as text, from 1990 up to lastYear inclusive; the default gives 41 rows.
    // YearsUpkeepTest varies lastYear to set the last stored year.
    for (int year = 1990; year <= lastYear; ++year) {
        connection.execute(QStringLiteral("INSERT INTO TBAnos (ano) VALUES (?)"),
                           {QString::number(year)});
    }
    connection.execute(QStringLiteral("COMMIT"));
}

// Members are built in declaration order. The store needs the folder's path and the prompt, and
// the upgrade needs the store, so reordering these fields would hand uninitialised objects to
// their constructors.
class SchemaUpgradeTest : public ::testing::Test {
  protected:
    // The folder starts with Database::None, and each test then writes the file at databasePath()
    // itself.
    SchemaUpgradeTest() : folder(TemporaryProgramFolder::Database::None) {}

    // Opens the store, takes the snapshot and closes it again, so every upgrade call starts with
    // the store closed; UpgradeProcedureTest checks that it is still closed afterwards.
    QStringList schema() {
        store.AbreDB();
        const QStringList snapshot = schemaSnapshot(store.connection());
        store.FechaDB();
        return snapshot;
    }

    // Same open, read, close pattern as schema(), returning the first column of each result row of
    // sql.
    QStringList query(const QString& sql) {
        store.AbreDB();
        const QStringList values = firstColumn(store.connection(), sql);
        store.FechaDB();
        return values;
    }

    TemporaryProgramFolder folder;
    ScriptedPrompt prompt;
    DataStore store{folder.path(), DataStore::defaultPassword(), prompt};
    SchemaUpgrade upgrade{store};
};

// The name both labels the generated test, through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P, and is what PrintTo shows for the parameter.
struct ProcedureCase {
    const char* name;
    void (SchemaUpgrade::*procedure)();
};

// Google Test finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ProcedureCase& c, std::ostream* out) {
    *out << c.name;
}

class UpgradeProcedureTest : public SchemaUpgradeTest,
                             public ::testing::WithParamInterface<ProcedureCase> {};

// Each procedure runs twice on the same older file with one member. The first run must change the
// schema; the second must leave the snapshot exactly as the first run left it. Neither run may put
// a message on the prompt or leave the store open.
TEST_P(UpgradeProcedureTest, SecondRunChangesNothingAndNeitherShowsAnything) {
    createOlderDatabase(folder.databasePath(), {QStringLiteral("5")});
    const QStringList older = schema();
    (upgrade.*GetParam().procedure)();
    const QStringList upgraded = schema();
    // Without this check, a procedure that did nothing at all would also pass the idempotence
    // check below.
    EXPECT_NE(upgraded, older) << "the older file has something for every procedure to do";
    (upgrade.*GetParam().procedure)();
    EXPECT_EQ(schema(), upgraded);
    EXPECT_TRUE(prompt.all().empty());
    EXPECT_FALSE(store.isOpen());
}

// Each procedure gets its own generated test, named after ProcedureCase::name, so a failure names
// the procedure that caused it.
INSTANTIATE_TEST_SUITE_P(
    Procedures, UpgradeProcedureTest,
    ::testing::Values(ProcedureCase{"AtualizaJunta", &SchemaUpgrade::AtualizaJunta},
                      ProcedureCase{"AtualizaPastores", &SchemaUpgrade::AtualizaPastores},
                      ProcedureCase{"AtualizaMembros", &SchemaUpgrade::AtualizaMembros},
                      ProcedureCase{"AtualizaCongregacoes", &SchemaUpgrade::AtualizaCongregacoes},
                      ProcedureCase{"AtualizaFalecido", &SchemaUpgrade::AtualizaFalecido},
                      ProcedureCase{"AtualizaInstrucao", &SchemaUpgrade::AtualizaInstrucao},
                      ProcedureCase{"AtualizaIgrejas", &SchemaUpgrade::AtualizaIgrejas},
                      ProcedureCase{"AtualizaMeses", &SchemaUpgrade::AtualizaMeses},
                      ProcedureCase{"AtualizaEstatistica", &SchemaUpgrade::AtualizaEstatistica},
                      ProcedureCase{"AtualizaMovimentos", &SchemaUpgrade::AtualizaMovimentos},
                      ProcedureCase{"AtualizaOficiais", &SchemaUpgrade::AtualizaOficiais},
                      ProcedureCase{"AtualizaSociedades", &SchemaUpgrade::AtualizaSociedades},
                      ProcedureCase{"AtualizaRol", &SchemaUpgrade::AtualizaRol},
                      ProcedureCase{"AtualizaAnonimizacoes", &SchemaUpgrade::AtualizaAnonimizacoes},
                      ProcedureCase{"AtualizaDocumentos", &SchemaUpgrade::AtualizaDocumentos},
                      ProcedureCase{"AtualizaCarteirinhas", &SchemaUpgrade::AtualizaCarteirinhas},
                      ProcedureCase{"AtualizaEscolaDominical",
                                    &SchemaUpgrade::AtualizaEscolaDominical},
                      ProcedureCase{"AtualizaComunicacao", &SchemaUpgrade::AtualizaComunicacao},
                      ProcedureCase{"AtualizaAtas", &SchemaUpgrade::AtualizaAtas},
                      ProcedureCase{"AtualizaIndices", &SchemaUpgrade::AtualizaIndices}),
    [](const ::testing::TestParamInfo<ProcedureCase>& info) { return info.param.name; });

// Facts with the name in one letter case, in name order: how tables compare when only the
// column order may differ (identifiers are case-insensitive).
std::vector<ColumnFacts> byName(std::vector<ColumnFacts> facts) {
    // QString's operator< compares by code unit, where upper-case letters sort before lower-case
    // ones. So names are lowercased before sorting, which lets "Dia1" and "DIA1" land in the same
    // place and compare equal.
    for (ColumnFacts& column : facts) {
        column.name = column.name.toLower();
    }
    std::sort(facts.begin(), facts.end(),
              [](const ColumnFacts& a, const ColumnFacts& b) { return a.name < b.name; });
    return facts;
}

// runAll twice on the older file must leave each registered table with the column facts of a
// freshly made file. Tables absent from the older file must also match in column order. Tables
// that existed only have to match once sorted by name, since only their column order may differ.
TEST_F(SchemaUpgradeTest, OlderFileEndsWithTheTablesOfAFreshDatabase) {
    createOlderDatabase(folder.databasePath(), {QStringLiteral("5")});
    upgrade.runAll();
    upgrade.runAll();

    TemporaryProgramFolder fresh;
    SqliteConnection reference(fresh.databasePath(), DataStore::defaultPassword());
    store.AbreDB();
    // Each table name in registerTables() is read both from the upgraded file and from the
    // reference file created in a new temporary folder.
    for (const TableSpec& table : registerTables()) {
        const auto upgraded = columnFacts(store.fileConnection(), table.name);
        const auto expected = columnFacts(reference, table.name);
        if (kTablesAddedLater.contains(table.name)) {
            EXPECT_EQ(upgraded, expected) << table.name.toStdString();
        } else {
            EXPECT_EQ(byName(upgraded), byName(expected)) << table.name.toStdString();
        }
    }
    // The table is asked for as TBjUNTA on purpose: the lookup must ignore letter case, and the
    // columns must come back in exactly the fresh order.
    QStringList juntaColumns;
    for (const ColumnFacts& column :
         columnFacts(store.fileConnection(), QStringLiteral("TBjUNTA"))) {
        juntaColumns << column.name;
    }
    EXPECT_EQ(juntaColumns, QStringList({QStringLiteral("Codigo"), QStringLiteral("Presidente"),
                                         QStringLiteral("Secretario"), QStringLiteral("Tesoureiro"),
                                         QStringLiteral("Ata"), QStringLiteral("Ano")}));
    store.FechaDB();
    EXPECT_TRUE(prompt.all().empty());
}

// A file made by createFreshDatabase already has everything, so runAll must leave its schema
// snapshot unchanged and show nothing.
TEST_F(SchemaUpgradeTest, FreshDatabaseIsLeftAsItIs) {
    ASSERT_TRUE(createFreshDatabase(folder.databasePath(), DataStore::defaultPassword(),
                                    QDate::currentDate()));
    const QStringList fresh = schema();
    upgrade.runAll();
    EXPECT_EQ(schema(), fresh);
    EXPECT_TRUE(prompt.all().empty());
}

// The two members, with birth days "5" and "31", get codes 1 and 2. Their Mes1 and Dia2, the
// congregation and the TBRelMembros value must all survive the rebuild of the columns whose type
// changed.
TEST_F(SchemaUpgradeTest, ChangedColumnsKeepTheirRows) {
    createOlderDatabase(folder.databasePath(), {QStringLiteral("5"), QStringLiteral("31")});
    upgrade.runAll();
    EXPECT_EQ(query(QStringLiteral("SELECT Codigo || ' ' || Membro || ' ' || Mes1 || ' ' || Dia2 "
                                   "FROM TBMembros")),
              QStringList(
                  {QStringLiteral("1 MEMBRO 1 MARÇO 12"), QStringLiteral("2 MEMBRO 2 MARÇO 12")}));
    EXPECT_EQ(query(QStringLiteral("SELECT Congregacao FROM TBCongregacoes")),
              QStringList{QStringLiteral("ESPERANÇA")});
    EXPECT_EQ(query(QStringLiteral("SELECT Membro || ' ' || Registro FROM TBRelMembros")),
              QStringList{QStringLiteral("JOÃO 1.234")});

    // New members are numbered after the rows the rebuilt table kept.
    WriteUnit unit(store);
    // A new record added through the record set after the upgrade must get Codigo 3, the number
    // after the two kept rows. This shows that the rebuilt table's numbering continues rather than
    // restarting.
    store.openRecordSet(QStringLiteral("Select * from TBMembros"), CursorUse::Lookup);
    store.rs().addNew();
    store.rs().setField(QStringLiteral("Membro"), QStringLiteral("NOVO"));
    store.rs().update();
    EXPECT_EQ(store.rs().text(QStringLiteral("Codigo")), u"3");
    unit.commit();
}

// The search indexes: an older file gains those of a fresh one, a table rebuilt for a
// changed column keeps them, and the member name search is served by its index.
TEST_F(SchemaUpgradeTest, SearchIndexesAreMadeKeptThroughRebuildsAndUsed) {
    // Only named indexes are listed, with their SQL and sorted by name. Indexes SQLite makes on
    // its own have a NULL sql, so they are left out.
    const QString indexes = QStringLiteral(
        "SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
        "ORDER BY name");
    TemporaryProgramFolder fresh;
    SqliteConnection reference(fresh.databasePath(), DataStore::defaultPassword());
    const QStringList expected = firstColumn(reference, indexes);
    // An empty reference list would let the comparisons below pass with no indexes at all.
    ASSERT_FALSE(expected.isEmpty());

    createOlderDatabase(folder.databasePath(), {QStringLiteral("5")});
    upgrade.runAll();
    EXPECT_EQ(query(indexes), expected);

    WriteUnit unit(store);
    // SQLite itself has no ALTER COLUMN. The test's own comment says the table is rebuilt for the
    // changed column, and the list of indexes must be the same after that rebuild.
    store.execute(QStringLiteral("ALTER TABLE TBMembros ALTER COLUMN Dia1 TEXT"));
    unit.commit();
    EXPECT_EQ(query(indexes), expected);

    store.AbreDB();
    // Each row of EXPLAIN QUERY PLAN carries its detail text in column 3. The steps are joined
    // with '|', and the joined text must name TBMembros_NomeAparado for this search on
    // trim(Membro).
    Statement plan = store.connection().prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT Codigo FROM TBMembros WHERE trim(Membro) = ? "
                       "ORDER BY Codigo"));
    plan.bind({QStringLiteral("MEMBRO 1")});
    QStringList steps;
    while (plan.step()) {
        steps << QString::fromUtf8(plan.columnText(3));
    }
    store.FechaDB();
    EXPECT_TRUE(steps.join(u'|').contains(QStringLiteral("TBMembros_NomeAparado")))
        << steps.join(u'|').toStdString();
}

// Every row of every table, each row's values joined by '|', skipping the given column;
// keepName turns each stored name into what the upgrade should make of it.
QStringList contents(Connection& connection, const QString& skipped,
                     const std::function<QString(const QString&)>& keepName) {
    // Lists every table in sqlite_master except SQLite's own, in name order, and dumps each row as
    // the table name followed by its values. A null value and an empty text both become an empty
    // cell here, because QVariant's toString() gives an empty string for a null.
    QStringList dump;
    for (const QString& table : firstColumn(
             connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                        "'table' AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        Statement rows =
            connection.prepare(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table)));
        rows.bind({});
        while (rows.step()) {
            QStringList cells{table};
            for (int i = 0; i < rows.columnCount(); ++i) {
                const QString column = rows.columnName(i);
                // The officers test passes CodigoMembro as the skipped column for the dump taken
                // after the upgrade, because the older file has no such column to compare with.
                if (column == skipped) {
                    continue;
                }
                QString cell = rows.value(i).toString();
                // Only values in the Membro and Pastor columns pass through keepName. The dump
                // before the upgrade trims them, to predict what the upgrade will store; the dump
                // after passes them through unchanged.
                if (column == u"Membro" || column == u"Pastor") {
                    cell = keepName(cell);
                }
                cells << cell;
            }
            dump << cells.join(u'|');
        }
    }
    return dump;
}

// An older file with officers: each officer row gains the code of the one member of its
// name, a shared name stays unlinked (also when the names differ only by blanks or letter
// case), names lose the blanks around them, and nothing else in the file changes.
TEST_F(SchemaUpgradeTest, OfficersAreLinkedToTheOneMemberOfTheirName) {
    // The older file holds one member with code 1, so the four members added here get codes 2 to
    // 5. Codes 2 and 4 have names that differ only by blanks and letter case; code 3 has a
    // trailing blank.
    createOlderDatabase(folder.databasePath(), {QStringLiteral("5")});
    {
        // The inner scope closes this connection before the store opens the same file.
        SqliteConnection older(folder.databasePath(), DataStore::defaultPassword());
        older.execute(
            QStringLiteral("INSERT INTO TBMembros (Membro, Ativo) VALUES ('JOSÉ SILVA', 'SIM'), "
                           "('PEDRO LIMA ', 'SIM'), (' josé silva', 'NÃO'), ('ANA', 'SIM')"));
        older.execute(
            QStringLiteral("INSERT INTO TBOficiais (Membro, CargoOficial, Ativo) VALUES "
                           "('PEDRO LIMA', 'PRESBÍTERO', 'SIM'), ('JOSÉ SILVA', 'DIÁCONO', 'SIM'), "
                           "('pedro lima  ', 'DIÁCONO', 'NÃO'), ('NINGUÉM', 'PRESBÍTERO', 'SIM')"));
        older.execute(QStringLiteral("INSERT INTO TBPastores (Pastor) VALUES ('  REV. LUCAS ')"));
    }
    store.AbreDB();
    // The expected contents are read before any upgrade, with the Membro and Pastor values already
    // trimmed.
    const QStringList before =
        contents(store.connection(), QString(), [](const QString& name) { return name.trimmed(); });
    auto officerColumns = columnFacts(store.fileConnection(), QStringLiteral("TBOficiais"));
    store.FechaDB();

    // Running the procedure twice shows that a second run changes neither the link nor the names.
    upgrade.AtualizaOficiais();
    upgrade.AtualizaOficiais();

    store.AbreDB();
    EXPECT_EQ(contents(store.connection(), QStringLiteral("CodigoMembro"),
                       [](const QString& name) { return name; }),
              before);
    // After the upgrade, TBOficiais must have its earlier columns plus CodigoMembro at the end, of
    // type INT.
    officerColumns.push_back({QStringLiteral("CodigoMembro"), QStringLiteral("INT"),
                              QStringLiteral("BINARY"), false, false, false});
    EXPECT_EQ(columnFacts(store.fileConnection(), QStringLiteral("TBOficiais")), officerColumns);
    store.FechaDB();
    // In Codigo order, the first officer links to member 3. The second stays unlinked, because its
    // name matches both members 2 and 4. The third, stored in lower case with trailing blanks,
    // also links to 3 and comes back trimmed. The fourth matches no member.
    EXPECT_EQ(query(QStringLiteral("SELECT Membro || ':' || ifnull(CodigoMembro, '') "
                                   "FROM TBOficiais ORDER BY Codigo")),
              QStringList({QStringLiteral("PEDRO LIMA:3"), QStringLiteral("JOSÉ SILVA:"),
                           QStringLiteral("pedro lima:3"), QStringLiteral("NINGUÉM:")}));
    // The member names themselves come back trimmed, including the one with a leading blank that
    // stayed in lower case.
    EXPECT_EQ(query(QStringLiteral("SELECT Membro FROM TBMembros WHERE Codigo IN (3, 4)")),
              QStringList({QStringLiteral("PEDRO LIMA"), QStringLiteral("josé silva")}));
    EXPECT_EQ(query(QStringLiteral("SELECT Pastor FROM TBPastores")),
              QStringList{QStringLiteral("REV. LUCAS")});

    // The names are tidied once, when the link arrives.
    WriteUnit unit(store);
    // A blank added after the link exists must survive a further run, because the tidying happens
    // only when CodigoMembro is added.
    store.connection().execute(
        QStringLiteral("UPDATE TBMembros SET Membro = 'ANA ' WHERE Codigo = 5"));
    unit.commit();
    upgrade.AtualizaOficiais();
    EXPECT_EQ(query(QStringLiteral("SELECT Membro FROM TBMembros WHERE Codigo = 5")),
              QStringList{QStringLiteral("ANA ")});
    EXPECT_TRUE(prompt.all().empty());
}

// One older file per case. stored goes into createOlderDatabase, where a null QString and the text
// "NULL" are both meant to end up as "null:" after the upgrade.
struct BirthDayCase {
    const char* name;
    QStringList stored;
    const char* type;      // type of Dia1 after the upgrade
    QStringList upgraded;  // typeof(Dia1) || ':' || Dia1 of each row after the upgrade
};

void PrintTo(const BirthDayCase& c, std::ostream* out) {
    *out << c.name;
}

class BirthDayColumnTest : public SchemaUpgradeTest,
                           public ::testing::WithParamInterface<BirthDayCase> {};

// AtualizaMembros alone must give Dia1 the type INT when every stored value reads as a whole
// number or is missing, and otherwise keep it TEXT. The values are listed in Codigo order with
// their SQLite storage class.
TEST_P(BirthDayColumnTest, BecomesANumberWhenEveryValueIsOne) {
    createOlderDatabase(folder.databasePath(), GetParam().stored);
    upgrade.AtualizaMembros();
    store.AbreDB();
    const auto facts = columnFacts(store.fileConnection(), QStringLiteral("TBMembros"));
    const auto dia1 = std::find_if(facts.begin(), facts.end(),
                                   [](const ColumnFacts& c) { return c.name == u"Dia1"; });
    ASSERT_NE(dia1, facts.end());
    EXPECT_EQ(dia1->type, QString::fromLatin1(GetParam().type));
    // In SQL, concatenating a NULL gives NULL, so ifnull is what lets a missing value show as
    // "null:" instead of dropping out of the list.
    EXPECT_EQ(firstColumn(store.connection(),
                          QStringLiteral("SELECT typeof(Dia1) || ':' || ifnull(Dia1, '') "
                                         "FROM TBMembros ORDER BY Codigo")),
              GetParam().upgraded);
    store.FechaDB();
    EXPECT_TRUE(prompt.all().empty());
}

// A blank, a leading space and leading zeros still count as numbers: " 7" and "007" both become
// the integer 7. A single "X" keeps the column TEXT, and then even "5" stays text.
INSTANTIATE_TEST_SUITE_P(
    Values, BirthDayColumnTest,
    ::testing::Values(
        BirthDayCase{"NumbersAndBlanks",
                     {QStringLiteral("5"), QString(), QStringLiteral("NULL"), QStringLiteral(" 7")},
                     "INT",
                     {QStringLiteral("integer:5"), QStringLiteral("null:"), QStringLiteral("null:"),
                      QStringLiteral("integer:7")}},
        BirthDayCase{"LeadingZeros",
                     {QStringLiteral("05"), QStringLiteral("007"), QStringLiteral("31")},
                     "INT",
                     {QStringLiteral("integer:5"), QStringLiteral("integer:7"),
                      QStringLiteral("integer:31")}},
        BirthDayCase{"NotANumber",
                     {QStringLiteral("5"), QStringLiteral("X")},
                     "TEXT",
                     {QStringLiteral("text:5"), QStringLiteral("text:X")}}),
    [](const ::testing::TestParamInfo<BirthDayCase>& info) { return info.param.name; });

// 4096 bytes of 'x' are not a database the store can open. The procedure must not throw, and
// exactly one prompt message must appear, starting with the store's access-error text. The file
// must also be left byte for byte as it was.
TEST_F(SchemaUpgradeTest, UnreadableFileIsOnlyReportedByTheStore) {
    {
        QFile file(folder.databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is closed at the end of this scope, before the upgrade touches the path.
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_NO_THROW(upgrade.AtualizaJunta());
    ASSERT_EQ(prompt.all().size(), 1u);
    EXPECT_TRUE(prompt.all()[0].text.startsWith(u"Ocorreu um erro ao acessar o banco de dados"));
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

// lastStored is the last year createOlderDatabase writes. added is the list of years expected
// after it once keepYearsAhead has run with today.
struct YearsCase {
    const char* name;
    int lastStored;
    QDate today;
    QStringList added;
};

void PrintTo(const YearsCase& c, std::ostream* out) {
    *out << c.name;
}

class YearsUpkeepTest : public SchemaUpgradeTest,
                        public ::testing::WithParamInterface<YearsCase> {};

// Only today's year plus ten is added, and only when it is missing; a second call adds nothing
// more. In the first case the years stop at 2030 and today's year is 2026, so 2036 is the single
// new row, and 2031 to 2035 stay absent.
TEST_P(YearsUpkeepTest, AddsOnlyTheYearTenYearsAheadOnce) {
    createOlderDatabase(folder.databasePath(), {}, GetParam().lastStored);
    const QString lastBefore = QString::number(GetParam().lastStored);
    upgrade.keepYearsAhead(GetParam().today);
    upgrade.keepYearsAhead(GetParam().today);
    const QStringList years = query(QStringLiteral("SELECT ano FROM TBAnos"));
    // The added years are the rows read after the last year the file held before the upkeep.
    const QStringList added = years.mid(years.indexOf(lastBefore) + 1);
    EXPECT_EQ(added, GetParam().added);
    EXPECT_TRUE(prompt.all().empty());
}

// The second and third cases already hold the target year, or go beyond it, so nothing may be
// added.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearsUpkeepTest,
    ::testing::Values(
        YearsCase{"StoredUpTo2030", 2030, QDate(2026, 3, 5), {QStringLiteral("2036")}},
        YearsCase{"TargetStored", 2036, QDate(2026, 12, 31), {}},
        YearsCase{"StoredBeyondTarget", 2040, QDate(2026, 1, 1), {}}),
    [](const ::testing::TestParamInfo<YearsCase>& info) { return info.param.name; });

// Every row of every table but the history, each value with its column's name; the columns
// of the form and date of admission are left out, for an older file has none.
QStringList contents(Connection& connection) {
    QStringList rows;
    for (const TableSpec& table : registerTables()) {
        if (table.name == u"TBMovimentos") {
            continue;
        }
        // The COLLATE NOCASE check matches a table whatever the letter case of its stored name.
        // Tables the file lacks are skipped rather than failing in prepare.
        if (firstColumn(connection, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                   "name = '%1' COLLATE NOCASE")
                                        .arg(table.name)) == QStringList{QStringLiteral("0")}) {
            continue;
        }
        Statement statement =
            connection.prepare(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table.name)));
        while (statement.step()) {
            QStringList values{table.name};
            for (int column = 0; column < statement.columnCount(); ++column) {
                const QString name = statement.columnName(column);
                // Both columns may be present in one dump and absent in another, so they never
                // take part in the comparison.
                if (name != u"FormaAdmissao" && name != u"DataAdmissao") {
                    values << name + u'=' + statement.value(column).toString();
                }
            }
            rows << values.join(u'|');
        }
    }
    return rows;
}

// AtualizaMembros runs first so that TBMembros has the later columns this insert fills. The seven
// members each describe one roll story, and AtualizaMovimentos must turn their roll dates into
// history rows.
TEST_F(SchemaUpgradeTest, OlderFileGainsTheHistoryOfItsRollDatesOnce) {
    createOlderDatabase(folder.databasePath(), {});
    upgrade.AtualizaMembros();
    // The contents are read inside the write unit, after the insert and before the commit, so they
    // are the baseline for the comparison after the history is built.
    WriteUnit unit(store);
    store.connection().execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Professo, Ativo, dataCadastro, AtaArrolamento, "
        "DataProfesso, Transferido, DataTransferecia, Destino, excluido, falecido, "
        "DataExclusão, RolSeparado, DataRol, disciplina, Ano) VALUES "
        // communicant when registered, nothing since
        "(1, 'ANA', 'SIM', 'SIM', '10/03/2019', '7', '', 'NÃO', '', '', 'NÃO', '0', '', '', "
        "'', '0', ''),"
        // registered a non-communicant, professed faith later
        "(2, 'BRUNO', 'SIM', 'SIM', '05/01/2020', '', '07/07/2024', 'NÃO', '', '', 'NÃO', '0', "
        "'', '', '', '0', '2024'),"
        // transferred out
        "(3, 'DAVI', 'SIM', 'NÃO', '01/01/2019', '', '', 'SIM', '15/05/2024', 'IP BETEL', 'NÃO', "
        "'0', '', '', '', '0', '2024'),"
        // died, a non-communicant
        "(4, 'ELISA', 'NÃO', 'NÃO', '01/01/2019', '', '', 'NÃO', '', '', 'SIM', '1', "
        "'20/08/2024', '', '', '0', ''),"
        // placed on the separate roll, then excluded from it
        "(5, 'FABIO', 'SIM', 'NÃO', '01/01/2019', '', '', 'NÃO', '', '', 'SIM', '0', "
        "'02/09/2024', 'SIM', '01/02/2023', '0', '2023'),"
        // transferred out, then reactivated in 2023 (the roll keeps only the year)
        "(6, 'GIL', 'SIM', 'SIM', '01/01/2019', '', '', 'SIM', '10/10/2022', '', 'NÃO', '0', "
        "'', '', '', '0', '2023'),"
        // under discipline
        "(7, 'HELENA', 'SIM', 'SIM', '01/01/2019', '', '', 'NÃO', '', '', 'NÃO', '0', "
        "'03/03/2024', '', '', '1', '')"));
    const QStringList before = contents(store.connection());
    unit.commit();

    // Every derived row has Fonte ROL and takes its year from its date. Member 2 professed later,
    // so both of his rows carry Comungante NÃO even though Professo is SIM. Member 6 was
    // transferred and has Ano 2023, so he gains a REATIVAÇÃO dated the last day of that year.
    // AtaArrolamento '7' becomes member 1's Ata.
    upgrade.AtualizaMovimentos();
    const QString history = QStringLiteral(
        "SELECT CodigoMembro || '|' || Tipo || '|' || Forma || '|' || Data || '|' || Ata || '|' "
        "|| Ano || '|' || Igreja || '|' || Comungante || '|' || Fonte FROM TBMovimentos "
        "ORDER BY Codigo");
    const QStringList expected{
        QStringLiteral("1|ADMISSÃO||10/03/2019|7|2019||SIM|ROL"),
        QStringLiteral("2|ADMISSÃO||05/01/2020||2020||NÃO|ROL"),
        QStringLiteral("2|PROFISSÃO DE FÉ||07/07/2024||2024||NÃO|ROL"),
        QStringLiteral("3|ADMISSÃO||01/01/2019||2019||SIM|ROL"),
        QStringLiteral("3|TRANSFERÊNCIA||15/05/2024||2024|IP BETEL|SIM|ROL"),
        QStringLiteral("4|ADMISSÃO||01/01/2019||2019||NÃO|ROL"),
        QStringLiteral("4|FALECIMENTO||20/08/2024||2024||NÃO|ROL"),
        QStringLiteral("5|ADMISSÃO||01/01/2019||2019||SIM|ROL"),
        QStringLiteral("5|ROL EM SEPARADO||01/02/2023||2023||SIM|ROL"),
        QStringLiteral("5|EXCLUSÃO DO ROL EM SEPARADO||02/09/2024||2024||SIM|ROL"),
        QStringLiteral("6|ADMISSÃO||01/01/2019||2019||SIM|ROL"),
        QStringLiteral("6|TRANSFERÊNCIA||10/10/2022||2022||SIM|ROL"),
        QStringLiteral("6|REATIVAÇÃO||31/12/2023||2023||SIM|ROL"),
        QStringLiteral("7|ADMISSÃO||01/01/2019||2019||SIM|ROL"),
        QStringLiteral("7|DISCIPLINA||03/03/2024||2024||SIM|ROL"),
    };
    EXPECT_EQ(query(history), expected);
    // All seven members must still have both FormaAdmissao and DataAdmissao null; building the
    // history does not fill them.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM TBMembros WHERE FormaAdmissao IS NULL "
                                   "AND DataAdmissao IS NULL")),
              QStringList{QStringLiteral("7")});
    store.AbreDB();
    EXPECT_EQ(contents(store.connection()), before);
    store.FechaDB();

    const QStringList schemaOnce = schema();
    // The second run must add no rows and change no schema.
    upgrade.AtualizaMovimentos();
    EXPECT_EQ(query(history), expected);
    EXPECT_EQ(schema(), schemaOnce);
    EXPECT_TRUE(prompt.all().empty());
}

// A file whose history lacks some members (registered before it was kept, or brought over
// without it): those members gain the rows their roll dates tell, a member whose movements
// were recorded only his admission; every other row stays as it was, and a second upgrade
// adds nothing.
TEST_F(SchemaUpgradeTest, MembersWithoutAnAdmissionGainTheirRowsAndNothingElseOnce) {
    TemporaryProgramFolder fresh;
    SqliteConnection connection(fresh.databasePath(), DataStore::defaultPassword());
    connection.execute(QStringLiteral("BEGIN"));
    connection.execute(QStringLiteral(
        "INSERT INTO TBMembros (Codigo, Membro, Professo, Ativo, dataCadastro, FormaAdmissao, "
        "DataAdmissao, Transferido, DataTransferecia, Destino, excluido, falecido, DataExclusão, "
        "disciplina) VALUES "
        // registered with his admission, which the history holds
        "(1, 'ANA', 'SIM', 'SIM', '10/03/2019', 'TRANSFERÊNCIA', '10/03/2019', 'NÃO', '', '', "
        "'NÃO', '0', '', '0'),"
        // no row at all, transferred out since
        "(2, 'BRUNO', 'SIM', 'NÃO', '05/01/2012', '', '', 'SIM', '15/05/2024', 'IP BETEL', "
        "'NÃO', '0', '', '0'),"
        // his death recorded, his admission never
        "(3, 'CARLOS', 'NÃO', 'NÃO', '01/01/2011', '', '', 'NÃO', '', '', 'SIM', '1', "
        "'20/08/2024', '0'),"
        // an admission date stored, no row
        "(4, 'DAVI', 'SIM', 'SIM', '01/01/2010', 'JURISDIÇÃO', '02/02/2003', 'NÃO', '', '', "
        "'NÃO', '0', '', '0')"));
    connection.execute(QStringLiteral(
        "INSERT INTO TBMovimentos (Codigo, CodigoMembro, Tipo, Forma, Data, Ata, Ano, Igreja, "
        "Comungante, Registrado, Fonte) VALUES "
        "(1, 1, 'ADMISSÃO', 'TRANSFERÊNCIA', '10/03/2019', '4', '2019', '', 'SIM', "
        "'10/03/2019 10:00:00', 'MOVIMENTAÇÃO'),"
        "(2, 3, 'FALECIMENTO', '', '20/08/2024', '', '2024', '', 'NÃO', "
        "'20/08/2024 11:00:00', 'MOVIMENTAÇÃO')"));
    connection.execute(QStringLiteral("COMMIT"));
    // QFile::copy does not overwrite an existing file, so anything at the target path is removed
    // first.
    QFile::remove(folder.databasePath());
    ASSERT_TRUE(QFile::copy(fresh.databasePath(), folder.databasePath()));

    // The last field, (Registrado <> ''), shows 1 for every row. So new rows must also get a
    // non-empty Registrado, without the test depending on its exact value.
    const QString history = QStringLiteral(
        "SELECT Codigo || '|' || CodigoMembro || '|' || Tipo || '|' || Forma || '|' || Data || "
        "'|' || Ata || '|' || Ano || '|' || Igreja || '|' || Comungante || '|' || Fonte || '|' "
        "|| (Registrado <> '') FROM TBMovimentos ORDER BY Codigo");
    store.AbreDB();
    const QStringList before = contents(store.connection());
    store.FechaDB();
    const QStringList schemaBefore = schema();

    // Rows 1 and 2 keep their codes and values. Member 2 gains an admission from dataCadastro plus
    // his transfer. Member 3 gains only an admission, since his death is already recorded. Member
    // 4's stored FormaAdmissao and DataAdmissao are used in place of his dataCadastro. Member 1
    // gets nothing new.
    upgrade.AtualizaMovimentos();
    const QStringList expected{
        QStringLiteral("1|1|ADMISSÃO|TRANSFERÊNCIA|10/03/2019|4|2019||SIM|MOVIMENTAÇÃO|1"),
        QStringLiteral("2|3|FALECIMENTO||20/08/2024||2024||NÃO|MOVIMENTAÇÃO|1"),
        QStringLiteral("3|2|ADMISSÃO||05/01/2012||2012||SIM|ROL|1"),
        QStringLiteral("4|2|TRANSFERÊNCIA||15/05/2024||2024|IP BETEL|SIM|ROL|1"),
        QStringLiteral("5|3|ADMISSÃO||01/01/2011||2011||NÃO|ROL|1"),
        QStringLiteral("6|4|ADMISSÃO|JURISDIÇÃO|02/02/2003||2003||SIM|ROL|1"),
    };
    EXPECT_EQ(query(history), expected);
    store.AbreDB();
    EXPECT_EQ(contents(store.connection()), before);
    store.FechaDB();
    EXPECT_EQ(schema(), schemaBefore);

    // A second run finds an admission for every member and must add nothing.
    upgrade.AtualizaMovimentos();
    EXPECT_EQ(query(history), expected);
    EXPECT_EQ(schema(), schemaBefore);
    EXPECT_TRUE(prompt.all().empty());
}

}  // namespace
}  // namespace velorina
