/*
 * Brings an older database up to the current tables. Each set of statements is built once into a
 * function-local static list and handed to run, which opens a write unit through begin, executes
 * every statement while passing over any DbError, and commits. begin turns a read-only file into a
 * quiet no-op but rethrows any other failure to open the unit. AtualizaMovimentos first reads
 * whether the history is complete with the store merely opened, and only then takes a write unit
 * and asks again before creating and filling the history. AtualizaOficiais tidies names and links
 * officers only on the run that adds its column, and abandons the unit when that work fails.
 */
#include "data/schema_upgrade.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/engine_condition.h"
#include "data/movement_history.h"
#include "data/search_indexes.h"
#include "data/sqlite_connection.h"
#include "data/text_compare.h"
#include "data/write_unit.h"

#include <QDateTime>

namespace velorina {
namespace {

// Turns each column definition into its own ALTER TABLE ... ADD COLUMN statement, in the order
// given, so that run can pass over a column that already exists without losing the ones after it.
// For example, TBFalecido with {u"Codigo COUNTER PRIMARY KEY", u"Ajuste VARCHAR(60)"} yields two
// statements, and an empty list yields none. The table name and the column text go into the
// statement unquoted, as they are written here.
QStringList addColumns(const QString& table, std::initializer_list<const char16_t*> columns) {
    QStringList statements;
    for (const char16_t* column : columns) {
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(table, QString::fromUtf16(column));
    }
    return statements;
}

}  // namespace

// Creates the table bare and then adds each column by its own statement. On a file where the table
// already exists the CREATE fails and is passed over, while any column still missing is added. The
// list is built on the first call and shared by every later call.
const QStringList& SchemaUpgrade::juntaStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBJunta")} +
        addColumns(
            QStringLiteral("TBJunta"),
            {u"Codigo COUNTER PRIMARY KEY", u"Presidente VARCHAR(60)", u"Secretario VARCHAR(60)",
             u"Tesoureiro VARCHAR(60)", u"Ata VARCHAR(60)", u"Ano VARCHAR(60)"});
    return statements;
}

// Only adds columns; the table itself is expected to be there, and on a file without it every
// statement fails and is passed over.
const QStringList& SchemaUpgrade::pastoresStatements() {
    static const QStringList statements = addColumns(
        QStringLiteral("TBPastores"), {u"Conjuge VARCHAR(60)", u"DiaCasamento VARCHAR(60)",
                                       u"MesCasamento VARCHAR(60)", u"AnoCasamento VARCHAR(60)"});
    return statements;
}

// Written out in full rather than through addColumns. It mixes ADD COLUMN and ALTER COLUMN
// statements and also reaches into TBCongregacoes; each statement stands or falls on its own in
// run.
const QStringList& SchemaUpgrade::membrosStatements() {
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN falecido VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN disciplina VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN AtaDisciplina VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN nd VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN nd2 VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Ano VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN NumeroMes INT"),
        QStringLiteral("ALTER TABLE TBMembros ALTER COLUMN Dia1 INT"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Dia2 VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ALTER COLUMN Dia2 VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Mes2 VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Ano2 VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Conjuge VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN Nascimento date"),
        QStringLiteral("ALTER TABLE TBMembros ADD COLUMN CAsamento date"),
        QStringLiteral("ALTER TABLE TBCongregacoes ADD COLUMN numero VARCHAR(60)"),
        QStringLiteral("ALTER TABLE TBCongregacoes ALTER COLUMN Mes1 Date"),
    };
    return statements;
}

// Fourteen columns, each added by its own statement, so a file that already has some of them gains
// only the rest.
const QStringList& SchemaUpgrade::congregacoesStatements() {
    static const QStringList statements =
        addColumns(QStringLiteral("TBCongregacoes"),
                   {u"Igreja VARCHAR(60)", u"Endereco VARCHAR(60)", u"Numero VARCHAR(60)",
                    u"Complemento VARCHAR(60)", u"Bairro VARCHAR(60)", u"Cidade VARCHAR(60)",
                    u"UF VARCHAR(60)", u"DDD VARCHAR(60)", u"CEP VARCHAR(60)", u"Fone VARCHAR(60)",
                    u"Celular VARCHAR(60)", u"Email VARCHAR(60)", u"Ano VARCHAR(60)",
                    u"NumeroProg VARCHAR(60)"});
    return statements;
}

const QStringList& SchemaUpgrade::falecidoStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBFalecido")} +
        addColumns(QStringLiteral("TBFalecido"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Ajuste VARCHAR(60)"});
    return statements;
}

// Besides creating the new table, widens TBRelMembros.Registro to 200 characters. That last
// statement does not depend on the CREATE or the column additions before it.
const QStringList& SchemaUpgrade::instrucaoStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBInstrucao")} +
        addColumns(QStringLiteral("TBInstrucao"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Instrucao VARCHAR(60)"}) +
        QStringList{QStringLiteral("ALTER TABLE TBRelMembros ALTER COLUMN Registro VARCHAR(200)")};
    return statements;
}

// One of the column definitions carries a non-ASCII name. It is kept in the char16_t literal and
// passes through QString::fromUtf16 unchanged.
const QStringList& SchemaUpgrade::igrejasStatements() {
    static const QStringList statements =
        addColumns(QStringLiteral("TbIgrejas"), {u"Endereco VARCHAR(60)",
                                                 u"num VARCHAR(60)",
                                                 u"complemento VARCHAR(60)",
                                                 u"bairro VARCHAR(60)",
                                                 u"cidade VARCHAR(60)",
                                                 u"uf VARCHAR(60)",
                                                 u"cep VARCHAR(60)",
                                                 u"cp VARCHAR(60)",
                                                 u"cep2 VARCHAR(60)",
                                                 u"ddd VARCHAR(60)",
                                                 u"foneresidencial VARCHAR(60)",
                                                 u"fonecelular VARCHAR(60)",
                                                 u"email VARCHAR(60)",
                                                 u"DataOrganização Date",
                                                 u"ordem VARCHAR(60)",
                                                 u"cnpj VARCHAR(60)",
                                                 u"homepage VARCHAR(60)",
                                                 u"ano VARCHAR(60)",
                                                 u"NumeroProg VARCHAR(60)",
                                                 u"foneigreja VARCHAR(60)"});
    return statements;
}

const QStringList& SchemaUpgrade::mesesStatements() {
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE TBMeses ADD COLUMN NumeroMes VARCHAR(60)")};
    return statements;
}

// Two tables, each created bare and then given its columns. The CREATE for TBRelEstatistica
// follows every TBEstatistica column, and since each statement is tried on its own, a failure on
// one table does not stop the other.
const QStringList& SchemaUpgrade::estatisticaStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBEstatistica")} +
        addColumns(QStringLiteral("TBEstatistica"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Ano VARCHAR(60)", u"Campo VARCHAR(60)",
                    u"Valor MEMO"}) +
        QStringList{QStringLiteral("CREATE TABLE TBRelEstatistica")} +
        addColumns(QStringLiteral("TBRelEstatistica"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Item VARCHAR(255)", u"Masc VARCHAR(60)",
                    u"Fem VARCHAR(60)"});
    return statements;
}

const QStringList& SchemaUpgrade::admissaoStatements() {
    static const QStringList statements = addColumns(
        QStringLiteral("TBMembros"), {u"FormaAdmissao VARCHAR(60)", u"DataAdmissao VARCHAR(60)"});
    return statements;
}

// Ends with historyIndexStatement(), issued after every column has been added. Only
// AtualizaMovimentos uses this list; run never receives it.
const QStringList& SchemaUpgrade::movimentosStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBMovimentos")} +
        addColumns(QStringLiteral("TBMovimentos"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Tipo VARCHAR(60)",
                    u"Forma VARCHAR(60)", u"Data VARCHAR(60)", u"Ata VARCHAR(60)",
                    u"Ano VARCHAR(60)", u"Igreja VARCHAR(60)", u"Comungante VARCHAR(60)",
                    u"Registrado VARCHAR(60)", u"Fonte VARCHAR(60)"}) +
        QStringList{historyIndexStatement()};
    return statements;
}

// Unlike the tables that start bare, TBRelSociedade names its first column in the CREATE itself,
// compared without regard to case. societyRollIndexStatement() is issued right after the columns
// of TBSociedadeMembros.
const QStringList& SchemaUpgrade::sociedadesStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBSociedadeMembros")} +
        addColumns(QStringLiteral("TBSociedadeMembros"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Sociedade VARCHAR(60)", u"CodigoMembro INT"}) +
        QStringList{societyRollIndexStatement(),
                    QStringLiteral("CREATE TABLE TBSociedadeDiretoria")} +
        addColumns(QStringLiteral("TBSociedadeDiretoria"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Sociedade VARCHAR(60)", u"Ano VARCHAR(60)",
                    u"Presidente INT", u"VicePresidente INT", u"Secretario INT", u"Tesoureiro INT",
                    u"Departamentos VARCHAR(60)"}) +
        // A staging table has no key: its first column is named as it is created.
        QStringList{
            QStringLiteral("CREATE TABLE TBRelSociedade (Membro VARCHAR(255) COLLATE NOCASE)")} +
        addColumns(QStringLiteral("TBRelSociedade"),
                   {u"Registro VARCHAR(60)", u"OndeCongrega VARCHAR(60)", u"Celular VARCHAR(60)",
                    u"Cargo VARCHAR(60)"});
    return statements;
}

const QStringList& SchemaUpgrade::oficiaisStatements() {
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE TBOficiais ADD COLUMN CodigoMembro INT")};
    return statements;
}

const QStringList& SchemaUpgrade::rolStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBRelRol")} +
        addColumns(
            QStringLiteral("TBRelRol"),
            {u"Codigo COUNTER PRIMARY KEY", u"Registro VARCHAR(60)", u"Membro VARCHAR(255)",
             u"OndeCongrega VARCHAR(255)", u"Professo VARCHAR(60)", u"Situacao VARCHAR(60)"});
    return statements;
}

const QStringList& SchemaUpgrade::anonimizacoesStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBAnonimizacoes")} +
        addColumns(QStringLiteral("TBAnonimizacoes"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Registro VARCHAR(60)",
                    u"Data VARCHAR(60)", u"Usuario VARCHAR(60)"});
    return statements;
}

// Three independent tables: the photos, the church's own key row and the known churches' keys.
// Each is created bare and then given its columns.
const QStringList& SchemaUpgrade::carteirinhasStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBFotosMembros")} +
        addColumns(QStringLiteral("TBFotosMembros"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Foto MEMO",
                    u"Consentimento VARCHAR(60)", u"DataConsentimento VARCHAR(60)"}) +
        QStringList{QStringLiteral("CREATE TABLE TBAssinaturaIgreja")} +
        addColumns(
            QStringLiteral("TBAssinaturaIgreja"),
            {u"Codigo COUNTER PRIMARY KEY", u"ChavePublica VARCHAR(255)", u"ChaveSelada MEMO"}) +
        QStringList{QStringLiteral("CREATE TABLE TBIgrejasConhecidas")} +
        addColumns(
            QStringLiteral("TBIgrejasConhecidas"),
            {u"Codigo COUNTER PRIMARY KEY", u"Igreja VARCHAR(255)", u"ChavePublica VARCHAR(255)"});
    return statements;
}

const QStringList& SchemaUpgrade::documentosStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBTextos")} +
        addColumns(QStringLiteral("TBTextos"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Documento VARCHAR(60)", u"Texto MEMO"}) +
        QStringList{QStringLiteral("CREATE TABLE TBRelCarta")} +
        addColumns(QStringLiteral("TBRelCarta"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Texto VARCHAR(255)", u"Texto2 VARCHAR(255)"});
    return statements;
}

const QStringList& SchemaUpgrade::comunicacaoStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBConsentimentos")} +
        addColumns(QStringLiteral("TBConsentimentos"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Email VARCHAR(60)",
                    u"WhatsApp VARCHAR(60)", u"Data VARCHAR(60)"}) +
        QStringList{QStringLiteral("CREATE TABLE TBEnvios")} +
        addColumns(QStringLiteral("TBEnvios"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Canal VARCHAR(60)",
                    u"Endereco VARCHAR(120)", u"DataHora VARCHAR(60)", u"Assunto VARCHAR(255)",
                    u"Situacao VARCHAR(60)", u"Detalhe VARCHAR(255)"}) +
        QStringList{QStringLiteral("CREATE TABLE TBComunicacao")} +
        addColumns(QStringLiteral("TBComunicacao"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Campo VARCHAR(60)", u"Valor MEMO"});
    return statements;
}

// First strips the blanks from the name column of each of the three tables, touching only the rows
// whose length would change. The trimming must come first so that a padded name such as " Ana"
// matches "Ana" in the link step. For each officer without a member code, the subquery then counts
// the members whose Membro equals the officer's name. Exactly one gives that member's Codigo; zero
// or several give NULL, since the CASE has no ELSE. For example, an officer named Ana stays
// unlinked when two members are named Ana.
void SchemaUpgrade::tidyNamesAndLinkOfficers(Connection& connection) {
    // Blanks, tabs, line breaks and no-break spaces around a name.
    const QString blanks = QStringLiteral("char(32, 9, 10, 13, 160)");
    const std::pair<const char*, const char*> names[] = {
        {"TBMembros", "Membro"}, {"TBPastores", "Pastor"}, {"TBOficiais", "Membro"}};
    // One UPDATE per table and column pair. The pairs are fixed text, so arg inserts them into the
    // statement unquoted.
    for (const auto& [table, column] : names) {
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = trim(%2, %3) "
                                          "WHERE length(%2) <> length(trim(%2, %3))")
                               .arg(QLatin1String(table), QLatin1String(column), blanks));
    }
    // A name that belongs to one member only is that member's; a shared one is left for
    // the secretary to settle.
    connection.execute(QStringLiteral(
        "UPDATE TBOficiais SET CodigoMembro = (SELECT CASE WHEN count(*) = 1 THEN min(m.Codigo) "
        "END FROM TBMembros m WHERE m.Membro = TBOficiais.Membro) "
        "WHERE CodigoMembro IS NULL OR CodigoMembro = ''"));
}

// Begins the write unit of an upgrade in unit. False for a database that cannot be written
// (a read-only file): it is used as it is, as when every statement is refused.
bool SchemaUpgrade::begin(std::optional<WriteUnit>& unit) {
    // If the WriteUnit constructor throws, emplace leaves unit empty, so a false return never
    // leaves a half-made unit behind.
    try {
        unit.emplace(store_);
    } catch (const DbError& error) {
        // Only the ReadOnly condition is swallowed. Any other DbError reaches the caller of run or
        // of the procedure, which then stops.
        if (engineCondition(error) == EngineCondition::ReadOnly) {
            return false;
        }
        throw;
    }
    return true;
}

// When begin returns false, nothing is executed. Each statement runs in its own try, so one
// failing (a table that exists, a column already added) does not stop the rest. All the statements
// that succeed share the one unit and are committed together.
void SchemaUpgrade::run(const QStringList& statements) {
    std::optional<WriteUnit> unit;
    if (!begin(unit)) {
        return;
    }
    for (const QString& statement : statements) {
        try {
            store_.execute(statement);
        } catch (const DbError&) {
            // Already applied, or not applicable to this file: passed over by design.
        }
    }
    // A failed commit is passed over as well, so the procedure returns normally and runAll goes on
    // to the next one.
    try {
        unit->commit();
    } catch (const DbError&) {
    }
}

void SchemaUpgrade::AtualizaJunta() {
    run(juntaStatements());
}
void SchemaUpgrade::AtualizaPastores() {
    run(pastoresStatements());
}
void SchemaUpgrade::AtualizaMembros() {
    run(membrosStatements());
}
void SchemaUpgrade::AtualizaCongregacoes() {
    run(congregacoesStatements());
}
void SchemaUpgrade::AtualizaFalecido() {
    run(falecidoStatements());
}
void SchemaUpgrade::AtualizaInstrucao() {
    run(instrucaoStatements());
}
void SchemaUpgrade::AtualizaIgrejas() {
    run(igrejasStatements());
}
void SchemaUpgrade::AtualizaMeses() {
    run(mesesStatements());
}
void SchemaUpgrade::AtualizaEstatistica() {
    run(estatisticaStatements());
}

void SchemaUpgrade::AtualizaMovimentos() {
    // The two admission columns are added in their own unit and committed before the history is
    // read or filled.
    run(admissaoStatements());
    // Whether the history's table is there and every member has his admission in it, read
    // inside the unit open.
    const auto historyComplete = [this] {
        try {
            // The history is asked about through the store's connection, so the call sees the same
            // open unit the caller holds at that moment.
            return !historyLacksAdmissions(store_.connection());
        } catch (const DbError& error) {
            // Only a missing table is missing: a file in use by another station is no reason
            // to fill the history from the roll.
            if (engineCondition(error) != EngineCondition::Other) {
                throw;
            }
            return false;
        }
    };
    // The first check is made with the store only opened, outside any write unit, so a file whose
    // history is complete is never taken as writer. If the check throws, the unit of work left by
    // AbreDB is abandoned before rethrowing, and FechaDB is reached only on success.
    store_.AbreDB();
    bool complete = false;
    try {
        complete = historyComplete();
    } catch (...) {
        store_.abandonUnitOfWork();
        throw;
    }
    store_.FechaDB();
    if (complete) {
        return;
    }
    // Created and filled as the one writer, asked again there: another station may have
    // filled it meanwhile.
    std::optional<WriteUnit> unit;
    // Short-circuit: the history is asked about again only when the unit was opened. A read-only
    // file leaves the history as it is.
    if (!begin(unit) || historyComplete()) {
        return;
    }
    // Same statements as run would issue, but executed here inside the unit already held, so that
    // creation and filling commit as one.
    for (const QString& statement : movimentosStatements()) {
        try {
            store_.execute(statement);
        } catch (const DbError&) {
            // The table is there already, or a column the engine's empty table already has
            // (its counter).
        }
    }
    // The current local date and time, formatted by formatGeneralDateTime, is handed to
    // fillMissingHistory. Unlike in run, a DbError from this call or from the commit below is not
    // caught, so it reaches the caller with nothing committed.
    fillMissingHistory(store_.connection(), formatGeneralDateTime(QDateTime::currentDateTime()));
    unit->commit();
}

void SchemaUpgrade::AtualizaOficiais() {
    std::optional<WriteUnit> unit;
    if (!begin(unit)) {
        return;
    }
    // Records whether this run created the column. Only then are names tidied and officers linked,
    // so a later run never relinks officers the secretary has settled.
    bool added = false;
    try {
        store_.execute(oficiaisStatements().front());
        added = true;
    } catch (const DbError&) {
        // The column is there already: the names were tidied when it was added.
    }
    // The tidy step and the commit share one catch, so a failure in either abandons the unit.
    try {
        if (added) {
            tidyNamesAndLinkOfficers(store_.connection());
        }
        unit->commit();
    } catch (const DbError&) {
        // Nothing is kept, the new column included, so the next run tries again.
        unit->abandon();
    }
}

void SchemaUpgrade::AtualizaSociedades() {
    run(sociedadesStatements());
}

void SchemaUpgrade::AtualizaDocumentos() {
    run(documentosStatements());
}

void SchemaUpgrade::AtualizaCarteirinhas() {
    run(carteirinhasStatements());
}

// Runs in this order: AtualizaMembros before AtualizaMovimentos and AtualizaOficiais, and
// AtualizaIndices last of all. A DbError that escapes one procedure, from begin or from
// AtualizaMovimentos, stops every procedure after it.
void SchemaUpgrade::runAll() {
    AtualizaJunta();
    AtualizaPastores();
    AtualizaMembros();
    AtualizaCongregacoes();
    AtualizaFalecido();
    AtualizaInstrucao();
    AtualizaIgrejas();
    AtualizaMeses();
    AtualizaEstatistica();
    AtualizaMovimentos();
    AtualizaOficiais();
    AtualizaSociedades();
    AtualizaRol();
    AtualizaAnonimizacoes();
    AtualizaDocumentos();
    AtualizaCarteirinhas();
    AtualizaEscolaDominical();
    AtualizaComunicacao();
    AtualizaAtas();
    AtualizaIndices();
}

void SchemaUpgrade::AtualizaComunicacao() {
    run(comunicacaoStatements());
}

void SchemaUpgrade::AtualizaRol() {
    run(rolStatements());
}

void SchemaUpgrade::AtualizaAnonimizacoes() {
    run(anonimizacoesStatements());
}

void SchemaUpgrade::AtualizaIndices() {
    run(searchIndexStatements());
}

void SchemaUpgrade::keepYearsAhead(const QDate& today) {
    // The target is the year ten after today's, as text: a today in year Y gives the text of Y +
    // 10.
    const QString target = QString::number(today.year() + 10);
    store_.AbreDB();
    // The pattern from likePrefixPattern is matched with LIKE, using the backslash as escape
    // character. This check only reads, and a write unit is taken only when no row matched.
    store_.openRecordSet(QStringLiteral("Select * from TBAnos where Ano like ? ESCAPE '\\'"),
                         CursorUse::List, {likePrefixPattern(target)});
    const bool present = !store_.rs().eof();
    store_.FechaDB();
    if (present) {
        return;
    }
    // The lookup record set is opened inside the unit, one row is added with only the ano field
    // set, and the unit is committed. A DbError here, including from opening the unit on a
    // read-only file, reaches the caller.
    WriteUnit unit(store_);
    store_.openRecordSet(QStringLiteral("Select * from TBAnoS "), CursorUse::Lookup);
    store_.rs().addNew();
    store_.rs().setField(QStringLiteral("ano"), target);
    store_.rs().update();
    unit.commit();
}

}  // namespace velorina

namespace velorina {

// Built by a lambda that is called once. add appends the bare CREATE and then one ADD COLUMN per
// column, for seven tables in the order written.
const QStringList& SchemaUpgrade::escolaDominicalStatements() {
    static const QStringList statements = [] {
        QStringList all;
        const auto add = [&all](const QString& table,
                                std::initializer_list<const char16_t*> columns) {
            all << QStringLiteral("CREATE TABLE ") + table;
            all << addColumns(table, columns);
        };
        add(QStringLiteral("TBEDClasses"),
            {u"Codigo COUNTER PRIMARY KEY", u"Classe VARCHAR(60)", u"FaixaEtaria VARCHAR(60)",
             u"Sala VARCHAR(60)", u"Revista VARCHAR(120)", u"Ativa VARCHAR(60)"});
        add(QStringLiteral("TBEDProfessores"),
            {u"Codigo COUNTER PRIMARY KEY", u"CodigoClasse INT", u"CodigoMembro INT"});
        add(QStringLiteral("TBEDAlunos"),
            {u"Codigo COUNTER PRIMARY KEY", u"CodigoMembro INT", u"Nome VARCHAR(60)",
             u"Nascimento VARCHAR(60)", u"Pais VARCHAR(120)", u"Fone VARCHAR(60)"});
        add(QStringLiteral("TBEDMatriculas"),
            {u"Codigo COUNTER PRIMARY KEY", u"CodigoAluno INT", u"CodigoClasse INT",
             u"Inicio VARCHAR(60)", u"Fim VARCHAR(60)"});
        add(QStringLiteral("TBEDAulas"),
            {u"Codigo COUNTER PRIMARY KEY", u"CodigoClasse INT", u"Data VARCHAR(60)",
             u"Visitantes VARCHAR(60)", u"Biblias VARCHAR(60)", u"Oferta VARCHAR(60)"});
        add(QStringLiteral("TBEDPresencas"),
            {u"Codigo COUNTER PRIMARY KEY", u"CodigoAula INT", u"CodigoAluno INT"});
        add(QStringLiteral("TBRelEscola"),
            {u"Codigo COUNTER PRIMARY KEY", u"Nome VARCHAR(255)", u"C1 VARCHAR(60)",
             u"C2 VARCHAR(60)", u"C3 VARCHAR(60)", u"C4 VARCHAR(60)", u"C5 VARCHAR(60)",
             u"C6 VARCHAR(60)", u"C7 VARCHAR(60)", u"C8 VARCHAR(60)", u"C9 VARCHAR(60)",
             u"C10 VARCHAR(60)", u"C11 VARCHAR(60)", u"C12 VARCHAR(60)", u"C13 VARCHAR(60)",
             u"C14 VARCHAR(60)", u"C15 VARCHAR(60)"});
        return all;
    }();
    return statements;
}

void SchemaUpgrade::AtualizaEscolaDominical() {
    run(escolaDominicalStatements());
}

}  // namespace velorina

namespace velorina {

// Four tables, each created bare and then given its columns, in the order written. A table already
// present keeps its rows and gains only its missing columns.
const QStringList& SchemaUpgrade::atasStatements() {
    static const QStringList statements =
        QStringList{QStringLiteral("CREATE TABLE TBAtas")} +
        addColumns(QStringLiteral("TBAtas"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Orgao VARCHAR(60)", u"Numero INT",
                    u"Data VARCHAR(60)", u"Tipo VARCHAR(60)", u"Local VARCHAR(120)",
                    u"Presidente VARCHAR(120)", u"Secretario VARCHAR(120)", u"Presentes INT",
                    u"ComungantesRol INT", u"Texto MEMO", u"Situacao VARCHAR(60)",
                    u"AtaAprovacao VARCHAR(60)", u"AtaCorrigida VARCHAR(60)"}) +
        QStringList{QStringLiteral("CREATE TABLE TBAtaPresencas")} +
        addColumns(QStringLiteral("TBAtaPresencas"),
                   {u"Codigo COUNTER PRIMARY KEY", u"CodigoAta INT", u"Nome VARCHAR(120)",
                    u"CodigoMembro INT"}) +
        QStringList{QStringLiteral("CREATE TABLE TBAtaQuorum")} +
        addColumns(QStringLiteral("TBAtaQuorum"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Orgao VARCHAR(60)", u"Regra VARCHAR(60)",
                    u"Valor VARCHAR(60)"}) +
        QStringList{QStringLiteral("CREATE TABLE TBRelAta")} +
        addColumns(QStringLiteral("TBRelAta"),
                   {u"Codigo COUNTER PRIMARY KEY", u"Texto VARCHAR(255)"});
    return statements;
}

void SchemaUpgrade::AtualizaAtas() {
    run(atasStatements());
}

}  // namespace velorina
