/*
 * Holds the register's table layout and builds a new database from it. buildTables lists every
 * table with its columns as "Name:TYPE" words, and registerTables keeps that list once for the
 * whole program. columnLength reads text lengths from the list. createFreshSchema creates the
 * tables through the connection's own column definitions, records their declared types, adds the
 * search indexes and fills the lookup tables. createFreshSchemaWhenEmpty does this on a server
 * only while it holds no tables; createFreshDatabase does it in a new file built under a temporary
 * name and renamed into place.
 */
#include "data/fresh_schema.h"

#include "data/db_error.h"
#include "data/ddl_translator.h"
#include "data/search_indexes.h"
#include "data/server_connection.h"
#include "data/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace velorina {
namespace {

// Builds a column list from "Name:TYPE" words; a word without a type is a TEXT column.
std::vector<ColumnSpec> columns(std::initializer_list<const char16_t*> words) {
    // Splits at the first colon only, keeping the type's case as written: "Nascimento:date" gives
    // name Nascimento and type date, and "Membro" gives a TEXT column.
    std::vector<ColumnSpec> result;
    for (const char16_t* word : words) {
        // The words are UTF-16 literals, so accented names such as "DataOrganização" keep their
        // letters.
        const QString text = QString::fromUtf16(word);
        const qsizetype colon = text.indexOf(u':');
        if (colon < 0) {
            result.push_back({text, QStringLiteral("TEXT")});
        } else {
            result.push_back({text.left(colon), text.mid(colon + 1)});
        }
    }
    return result;
}

// Tables are created in this order, and each table's columns in the order listed. Every
// Codigo:COUNTER column is listed first; some report tables, such as TBRelNiver and TBRelMembros,
// have no Codigo column and so no key.
std::vector<TableSpec> buildTables() {
    // Types appear as TEXT (by default), VARCHAR(n), INT, COUNTER, Date or date, and MEMO, in
    // mixed case; columnLength compares them without regard to case.
    return {
        {QStringLiteral("TbIgrejas"), columns({u"Codigo:COUNTER",
                                               u"Igreja",
                                               u"Presbiterio",
                                               u"Sinodo",
                                               u"Nacional",
                                               u"Endereco:VARCHAR(60)",
                                               u"num:VARCHAR(60)",
                                               u"complemento:VARCHAR(60)",
                                               u"bairro:VARCHAR(60)",
                                               u"cidade:VARCHAR(60)",
                                               u"uf:VARCHAR(60)",
                                               u"cep:VARCHAR(60)",
                                               u"cp:VARCHAR(60)",
                                               u"cep2:VARCHAR(60)",
                                               u"ddd:VARCHAR(60)",
                                               u"foneresidencial:VARCHAR(60)",
                                               u"foneigreja:VARCHAR(60)",
                                               u"fonecelular:VARCHAR(60)",
                                               u"email:VARCHAR(60)",
                                               u"DataOrganização:Date",
                                               u"ordem:VARCHAR(60)",
                                               u"cnpj:VARCHAR(60)",
                                               u"homepage:VARCHAR(60)",
                                               u"ano:VARCHAR(60)",
                                               u"NumeroProg:VARCHAR(60)"})},
        {QStringLiteral("TBCongregacoes"),
         columns({u"Codigo:COUNTER", u"Congregacao", u"Igreja:VARCHAR(60)", u"Endereco:VARCHAR(60)",
                  u"Numero:VARCHAR(60)", u"Complemento:VARCHAR(60)", u"Bairro:VARCHAR(60)",
                  u"Cidade:VARCHAR(60)", u"UF:VARCHAR(60)", u"CEP:VARCHAR(60)", u"DDD:VARCHAR(60)",
                  u"Fone:VARCHAR(60)", u"Celular:VARCHAR(60)", u"Email:VARCHAR(60)",
                  u"Ano:VARCHAR(60)", u"NumeroProg:VARCHAR(60)", u"Mes1:Date"})},
        {QStringLiteral("TBMembros"), columns({u"Codigo:COUNTER",
                                               u"Membro",
                                               u"Dia1:INT",
                                               u"Mes1",
                                               u"Ano1",
                                               u"nd:VARCHAR(60)",
                                               u"NumeroMes:INT",
                                               u"Pai",
                                               u"Mae",
                                               u"Ecivil",
                                               u"Conjuge:VARCHAR(60)",
                                               u"Dia2:VARCHAR(60)",
                                               u"Mes2:VARCHAR(60)",
                                               u"Ano2:VARCHAR(60)",
                                               u"nd2:VARCHAR(60)",
                                               u"Sexo",
                                               u"Rua",
                                               u"bairro",
                                               u"CIDADE",
                                               u"Telefone",
                                               u"Celular",
                                               u"Email",
                                               u"profissão",
                                               u"alfabetizacao",
                                               u"Nacionalidade",
                                               u"Naturalidade",
                                               u"Professo",
                                               u"OndeCongrega",
                                               u"dataCadastro",
                                               u"registro",
                                               u"AtaArrolamento",
                                               u"Ativo",
                                               u"Transferido",
                                               u"excluido",
                                               u"contagem",
                                               u"falecido:VARCHAR(60)",
                                               u"disciplina:VARCHAR(60)",
                                               u"AtaDisciplina:VARCHAR(60)",
                                               u"DataProfesso",
                                               u"AtaProfesso",
                                               u"DataTransferecia",
                                               u"AtaTransferencia",
                                               u"Destino",
                                               u"DataExclusão",
                                               u"AtaExclusão",
                                               u"RolSeparado",
                                               u"DataRol",
                                               u"AtaRol",
                                               u"Ano:VARCHAR(60)",
                                               u"Nascimento:date",
                                               u"CAsamento:date",
                                               u"FormaAdmissao:VARCHAR(60)",
                                               u"DataAdmissao:VARCHAR(60)"})},
        {QStringLiteral("TBPastores"), columns({u"Codigo:COUNTER",
                                                u"Pastor",
                                                u"Rua",
                                                u"bairro",
                                                u"CIDADE",
                                                u"Telefone",
                                                u"Celular",
                                                u"Email",
                                                u"Pai",
                                                u"Mae",
                                                u"Ecivil",
                                                u"Nacionalidade",
                                                u"Naturalidade",
                                                u"registro",
                                                u"Dia",
                                                u"mes",
                                                u"ano",
                                                u"Conjuge:VARCHAR(60)",
                                                u"DiaCasamento:VARCHAR(60)",
                                                u"MesCasamento:VARCHAR(60)",
                                                u"AnoCasamento:VARCHAR(60)",
                                                u"Campo",
                                                u"Titularidade",
                                                u"Inicio",
                                                u"final",
                                                u"Data",
                                                u"Dataeleicao",
                                                u"atapastor",
                                                u"Ativo"})},
        {QStringLiteral("TBOficiais"),
         columns({u"Codigo:COUNTER", u"Membro", u"CargoOficial", u"DataInvestidura", u"DataInicial",
                  u"DataFinal", u"ata", u"Ativo", u"OndeCongrega", u"ano", u"CodigoMembro:INT"})},
        {QStringLiteral("TBCargosConselho"),
         columns({u"Codigo:COUNTER", u"Presidente", u"VicePresidente", u"Secretário", u"Tesoureiro",
                  u"ata", u"ano"})},
        {QStringLiteral("TBJunta"),
         columns({u"Codigo:COUNTER", u"Presidente:VARCHAR(60)", u"Secretario:VARCHAR(60)",
                  u"Tesoureiro:VARCHAR(60)", u"Ata:VARCHAR(60)", u"Ano:VARCHAR(60)"})},
        {QStringLiteral("TBSenha"), columns({u"Codigo:COUNTER", u"Usuario", u"senha"})},
        {QStringLiteral("TBNumeracao"), columns({u"Codigo:COUNTER", u"Numeracao"})},
        {QStringLiteral("TBNumeracaoNaoComungante"), columns({u"Codigo:COUNTER", u"Numeracao"})},
        {QStringLiteral("TBNumeracaoPastor"), columns({u"Codigo:COUNTER", u"Numeracao"})},
        {QStringLiteral("TBMeses"),
         columns({u"Codigo:COUNTER", u"meses", u"NumeroMes:VARCHAR(60)"})},
        {QStringLiteral("TBdias"), columns({u"Codigo:COUNTER", u"Dia"})},
        {QStringLiteral("TBAnos"), columns({u"Codigo:COUNTER", u"ano"})},
        {QStringLiteral("TBTipoOficial"), columns({u"Codigo:COUNTER", u"Cargo"})},
        {QStringLiteral("TBRelNiver"),
         columns({u"Membro", u"CIDADE", u"OndeCongrega", u"Dia1", u"Mes1"})},
        {QStringLiteral("TBRelDizimistas"), columns({u"Membro", u"dizimos", u"ofertas", u"total"})},
        {QStringLiteral("TBRelMembros"), columns({u"Membro", u"CIDADE", u"OndeCongrega", u"Celular",
                                                  u"Professo", u"Registro:VARCHAR(200)"})},
        {QStringLiteral("TBRelPastores"),
         columns({u"Pastor", u"Campo", u"Titularidade", u"Inicio", u"Fim"})},
        {QStringLiteral("TBRelDados"), columns({u"Membro", u"Dados"})},
        {QStringLiteral("TBRelLista"), columns({u"Membro", u"Assinatura"})},
        {QStringLiteral("TBRelOficiais"),
         columns({u"Membro", u"OndeCongrega", u"CargoOficial", u"DataFinal"})},
        {QStringLiteral("TBFalecido"), columns({u"Codigo:COUNTER", u"Ajuste:VARCHAR(60)"})},
        {QStringLiteral("TBInstrucao"), columns({u"Codigo:COUNTER", u"Instrucao:VARCHAR(60)"})},
        {QStringLiteral("TBEstatistica"),
         columns({u"Codigo:COUNTER", u"Ano:VARCHAR(60)", u"Campo:VARCHAR(60)", u"Valor:MEMO"})},
        {QStringLiteral("TBRelEstatistica"), columns({u"Codigo:COUNTER", u"Item:VARCHAR(255)",
                                                      u"Masc:VARCHAR(60)", u"Fem:VARCHAR(60)"})},
        {QStringLiteral("TBMovimentos"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Tipo:VARCHAR(60)", u"Forma:VARCHAR(60)",
                  u"Data:VARCHAR(60)", u"Ata:VARCHAR(60)", u"Ano:VARCHAR(60)",
                  u"Igreja:VARCHAR(60)", u"Comungante:VARCHAR(60)", u"Registrado:VARCHAR(60)",
                  u"Fonte:VARCHAR(60)"})},
        {QStringLiteral("TBSociedadeMembros"),
         columns({u"Codigo:COUNTER", u"Sociedade:VARCHAR(60)", u"CodigoMembro:INT"})},
        {QStringLiteral("TBSociedadeDiretoria"),
         columns({u"Codigo:COUNTER", u"Sociedade:VARCHAR(60)", u"Ano:VARCHAR(60)",
                  u"Presidente:INT", u"VicePresidente:INT", u"Secretario:INT", u"Tesoureiro:INT",
                  u"Departamentos:VARCHAR(60)"})},
        {QStringLiteral("TBRelSociedade"),
         columns({u"Membro:VARCHAR(255)", u"Registro:VARCHAR(60)", u"OndeCongrega:VARCHAR(60)",
                  u"Celular:VARCHAR(60)", u"Cargo:VARCHAR(60)"})},
        {QStringLiteral("TBRelRol"),
         columns({u"Codigo:COUNTER", u"Registro:VARCHAR(60)", u"Membro:VARCHAR(255)",
                  u"OndeCongrega:VARCHAR(255)", u"Professo:VARCHAR(60)", u"Situacao:VARCHAR(60)"})},
        {QStringLiteral("TBAnonimizacoes"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Registro:VARCHAR(60)",
                  u"Data:VARCHAR(60)", u"Usuario:VARCHAR(60)"})},
        {QStringLiteral("TBFotosMembros"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Foto:MEMO",
                  u"Consentimento:VARCHAR(60)", u"DataConsentimento:VARCHAR(60)"})},
        {QStringLiteral("TBAssinaturaIgreja"),
         columns({u"Codigo:COUNTER", u"ChavePublica:VARCHAR(255)", u"ChaveSelada:MEMO"})},
        {QStringLiteral("TBIgrejasConhecidas"),
         columns({u"Codigo:COUNTER", u"Igreja:VARCHAR(255)", u"ChavePublica:VARCHAR(255)"})},
        {QStringLiteral("TBTextos"),
         columns({u"Codigo:COUNTER", u"Documento:VARCHAR(60)", u"Texto:MEMO"})},
        {QStringLiteral("TBRelCarta"),
         columns({u"Codigo:COUNTER", u"Texto:VARCHAR(255)", u"Texto2:VARCHAR(255)"})},
        {QStringLiteral("TBEDClasses"),
         columns({u"Codigo:COUNTER", u"Classe:VARCHAR(60)", u"FaixaEtaria:VARCHAR(60)",
                  u"Sala:VARCHAR(60)", u"Revista:VARCHAR(120)", u"Ativa:VARCHAR(60)"})},
        {QStringLiteral("TBEDProfessores"),
         columns({u"Codigo:COUNTER", u"CodigoClasse:INT", u"CodigoMembro:INT"})},
        {QStringLiteral("TBEDAlunos"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Nome:VARCHAR(60)",
                  u"Nascimento:VARCHAR(60)", u"Pais:VARCHAR(120)", u"Fone:VARCHAR(60)"})},
        {QStringLiteral("TBEDMatriculas"),
         columns({u"Codigo:COUNTER", u"CodigoAluno:INT", u"CodigoClasse:INT", u"Inicio:VARCHAR(60)",
                  u"Fim:VARCHAR(60)"})},
        {QStringLiteral("TBEDAulas"),
         columns({u"Codigo:COUNTER", u"CodigoClasse:INT", u"Data:VARCHAR(60)",
                  u"Visitantes:VARCHAR(60)", u"Biblias:VARCHAR(60)", u"Oferta:VARCHAR(60)"})},
        {QStringLiteral("TBEDPresencas"),
         columns({u"Codigo:COUNTER", u"CodigoAula:INT", u"CodigoAluno:INT"})},
        {QStringLiteral("TBRelEscola"),
         columns({u"Codigo:COUNTER", u"Nome:VARCHAR(255)", u"C1:VARCHAR(60)", u"C2:VARCHAR(60)",
                  u"C3:VARCHAR(60)", u"C4:VARCHAR(60)", u"C5:VARCHAR(60)", u"C6:VARCHAR(60)",
                  u"C7:VARCHAR(60)", u"C8:VARCHAR(60)", u"C9:VARCHAR(60)", u"C10:VARCHAR(60)",
                  u"C11:VARCHAR(60)", u"C12:VARCHAR(60)", u"C13:VARCHAR(60)", u"C14:VARCHAR(60)",
                  u"C15:VARCHAR(60)"})},
        {QStringLiteral("TBConsentimentos"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Email:VARCHAR(60)",
                  u"WhatsApp:VARCHAR(60)", u"Data:VARCHAR(60)"})},
        {QStringLiteral("TBEnvios"),
         columns({u"Codigo:COUNTER", u"CodigoMembro:INT", u"Canal:VARCHAR(60)",
                  u"Endereco:VARCHAR(120)", u"DataHora:VARCHAR(60)", u"Assunto:VARCHAR(255)",
                  u"Situacao:VARCHAR(60)", u"Detalhe:VARCHAR(255)"})},
        {QStringLiteral("TBComunicacao"),
         columns({u"Codigo:COUNTER", u"Campo:VARCHAR(60)", u"Valor:MEMO"})},
        {QStringLiteral("TBAtas"),
         columns({u"Codigo:COUNTER", u"Orgao:VARCHAR(60)", u"Numero:INT", u"Data:VARCHAR(60)",
                  u"Tipo:VARCHAR(60)", u"Local:VARCHAR(120)", u"Presidente:VARCHAR(120)",
                  u"Secretario:VARCHAR(120)", u"Presentes:INT", u"ComungantesRol:INT",
                  u"Texto:MEMO", u"Situacao:VARCHAR(60)", u"AtaAprovacao:VARCHAR(60)",
                  u"AtaCorrigida:VARCHAR(60)"})},
        {QStringLiteral("TBAtaPresencas"),
         columns({u"Codigo:COUNTER", u"CodigoAta:INT", u"Nome:VARCHAR(120)", u"CodigoMembro:INT"})},
        {QStringLiteral("TBAtaQuorum"), columns({u"Codigo:COUNTER", u"Orgao:VARCHAR(60)",
                                                 u"Regra:VARCHAR(60)", u"Valor:VARCHAR(60)"})},
        {QStringLiteral("TBRelAta"), columns({u"Codigo:COUNTER", u"Texto:VARCHAR(255)"})},
    };
}

// Upper-case month names, January at index 0, used to fill TBMeses; built once on first use.
const QStringList& monthNames() {
    static const QStringList names{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    return names;
}

}  // namespace

// The list is built on the first call and shared afterwards; a function-local static is
// initialised once even with several threads, and the reference stays valid for the rest of the
// program.
const std::vector<TableSpec>& registerTables() {
    static const std::vector<TableSpec> tables = buildTables();
    return tables;
}

// Text length of a register column: 255 for a plain TEXT column, n for VARCHAR(n), and 0 for any
// other type (INT, Date, MEMO, COUNTER) or for an unknown table or column. Names match without
// regard to case. Examples: ("tbmembros", "nd") is 60, ("TBMembros", "Membro") is 255,
// ("TBMembros", "Dia1") is 0.
int columnLength(QStringView table, QStringView column) {
    // TEXT columns declare no length; this is the length they are given here.
    constexpr int kTextLength = 255;
    for (const TableSpec& definition : registerTables()) {
        if (definition.name.compare(table, Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const ColumnSpec& each : definition.columns) {
            if (each.name.compare(column, Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (each.type.compare(u"TEXT", Qt::CaseInsensitive) == 0) {
                return kTextLength;
            }
            // The pattern is anchored and allows no spaces: "VARCHAR(60)" gives 60, while "VARCHAR
            // (60)" would give 0.
            static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = varchar.match(each.type);
            // The first column whose name matches decides the result, even when its type gives 0.
            return match.hasMatch() ? match.captured(1).toInt() : 0;
        }
    }
    return 0;
}

// Both callers here run this inside a transaction, so a failure part way through is undone along
// with the rest.
void createFreshSchema(Connection& connection, const QDate& today) {
    // Each table is made with one CREATE TABLE statement, its column definitions joined by commas.
    for (const TableSpec& table : registerTables()) {
        QStringList definitions;
        for (const ColumnSpec& column : table.columns) {
            // Each column's definition is asked of the connection rather than built here, from the
            // register's name and type.
            definitions << connection.columnDefinition(column.name, column.type);
        }
        connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(quoteIdentifier(table.name), definitions.join(u',')));
        std::vector<StoredColumn> declared;
        for (const ColumnSpec& column : table.columns) {
            declared.push_back({column.name, column.type});
        }
        // After each table, the register's types, as written in the list, are handed to the
        // connection, since the engine's definitions may not keep them (a COUNTER becomes an
        // integer key).
        connection.noteDeclaredTypes(table.name, declared);
    }
    // Indexes are made only after every table exists, and go through executeDefinition rather than
    // execute.
    for (const QString& statement : searchIndexStatements()) {
        connection.executeDefinition(statement);
    }
    // TBMeses gets 12 rows, each pairing a month name with its number as text, such as "JANEIRO"
    // with "1".
    for (int month = 1; month <= 12; ++month) {
        connection.execute(QStringLiteral("INSERT INTO TBMeses (meses, NumeroMes) VALUES (?, ?)"),
                           {monthNames().at(month - 1), QString::number(month)});
    }
    // TBdias gets 31 rows, "1" to "31", held as text since Dia is a TEXT column.
    for (int day = 1; day <= 31; ++day) {
        connection.execute(QStringLiteral("INSERT INTO TBdias (Dia) VALUES (?)"),
                           {QString::number(day)});
    }
    // Years run from 1900 to ten years past today's year: for a today in year Y that is Y − 1889
    // rows, the last being Y + 10.
    for (int year = 1900; year <= today.year() + 10; ++year) {
        connection.execute(QStringLiteral("INSERT INTO TBAnos (ano) VALUES (?)"),
                           {QString::number(year)});
    }
    // The two officer kinds TBTipoOficial starts with.
    for (const QString& kind : {QStringLiteral("PRESBÍTERO"), QStringLiteral("DIÁCONO")}) {
        connection.execute(QStringLiteral("INSERT INTO TBTipoOficial (Cargo) VALUES (?)"), {kind});
    }
    // Each numbering table starts with a single row; Codigo is given explicitly as 1 rather than
    // left to auto-numbering, and Numeracao holds the text '0'.
    for (const char* counter : {"TBNumeracao", "TBNumeracaoNaoComungante", "TBNumeracaoPastor"}) {
        connection.execute(QStringLiteral("INSERT INTO %1 (Codigo, Numeracao) VALUES (1, '0')")
                               .arg(QLatin1String(counter)));
    }
}

// Does nothing when the server already holds tables. The first check avoids taking the write lock
// on every start; it is repeated after BEGIN IMMEDIATE because another station may have created
// the schema between the two checks.
void createFreshSchemaWhenEmpty(ServerConnection& server, const QDate& today) {
    if (!server.holdsNoTables()) {
        return;
    }
    // Taken as a writer, so that two stations starting on a new database make it once.
    server.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (server.holdsNoTables()) {
            // prepareForTables returns a sentence when the server cannot take the tables. Its
            // first letter is raised to a capital, and the error carries kEngineServerRefused, so
            // engineConditionMessage shows this description as it is.
            if (QString refusal = server.prepareForTables(); !refusal.isEmpty()) {
                refusal[0] = refusal[0].toUpper();
                throw DbError(SQLITE_CANTOPEN, refusal + QStringLiteral(". Nada foi criado."),
                              DbError::kEngineServerRefused);
            }
            createFreshSchema(server, today);
        }
        server.execute(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        // The rollback is guarded, since a failed statement or COMMIT may already have ended the
        // transaction, and a ROLLBACK with none open would throw in place of the first error.
        if (server.inTransaction()) {
            server.execute(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
}

// Returns false, with a Portuguese reason for the caller's sentence, when path already exists,
// when building fails or when the rename fails; reason may be null. A failure leaves no file at
// path.
bool createFreshDatabase(const QString& path, const QString& password, const QDate& today,
                         QString* reason) {
    if (QFileInfo::exists(path)) {
        if (reason) {
            *reason = QStringLiteral("já existe um banco de dados em ") + path;
        }
        return false;
    }
    // The schema is built under path + ".criando", so path only ever receives a complete database;
    // a leftover file of that name from an earlier attempt is removed first.
    const QString temporary = path + QStringLiteral(".criando");
    QFile::remove(temporary);
    try {
        // The connection lives only inside the try block, so the file is closed before it is
        // removed on failure or renamed on success.
        SqliteConnection connection(temporary, password, true);
        // One transaction around the whole schema turns its many inserts into a single commit.
        connection.execute(QStringLiteral("BEGIN"));
        createFreshSchema(connection, today);
        connection.execute(QStringLiteral("COMMIT"));
    } catch (const DbError& error) {
        QFile::remove(temporary);
        if (reason) {
            *reason = error.description();
        }
        return false;
    }
    // QFile::rename does not replace an existing file, so a file that appeared at path in the
    // meantime is left alone; the finished temporary file is then removed as well.
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (reason) {
            *reason = QStringLiteral("não foi possível gravar ") + path;
        }
        return false;
    }
    return true;
}

}  // namespace velorina
