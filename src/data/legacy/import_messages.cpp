/*
 * Builds the Portuguese messages the user reads when an Access import fails. Each is a fixed
 * sentence with the file, table or program name in double quotes. Each ends with the shared
 * sentence saying nothing was imported. Counts of records go through rowCountText, so singular and
 * plural stay consistent.
 */
#include "data/legacy/import_messages.h"

#include "data/legacy/jet_file.h"

#include <QStringList>

namespace velorina {
namespace {

QString nothingImported() {
    // The leading space is needed because this is appended directly after the previous sentence's
    // full stop.
    return QStringLiteral(" Nada foi importado.");
}

QString quoted(const QString& name) {
    // Quotes inside the name are not escaped; the name is wrapped as it stands.
    return u'"' + name + u'"';
}

}  // namespace

QString unreadableFileMessage(const QString& path) {
    return QStringLiteral("Não foi possível ler o arquivo %1.").arg(quoted(path)) +
           nothingImported();
}

QString notAccessMessage() {
    return QStringLiteral(
               "O arquivo escolhido não é um banco de dados do Access (.mdb) ou está "
               "danificado.") +
           nothingImported();
}

QString accessJet3Message() {
    return QStringLiteral(
               "O arquivo escolhido é do Access 97, formato que o Velorina não "
               "importa. Abra-o no Access 2000 ou mais recente, converta-o para o "
               "formato do Access 2000 ou 2002-2003 e importe o arquivo convertido.") +
           nothingImported();
}

QString accessAccdbMessage() {
    return QStringLiteral(
               "O arquivo escolhido é do Access 2007 ou mais recente (.accdb), formato "
               "que o Velorina não importa. No Access, salve-o como banco de dados do "
               "Access 2002-2003 (.mdb) e importe o arquivo salvo.") +
           nothingImported();
}

// Every link's table is listed, repeats included. Files are listed once each, and empty ones are
// skipped. Example: links A/x.mdb and B/x.mdb give the tables "A", "B" and the files (x.mdb).
QString linkedTablesMessage(const std::vector<JetLink>& links) {
    QStringList tables;
    QStringList files;
    for (const JetLink& link : links) {
        tables << quoted(link.table);
        if (!link.file.isEmpty() && !files.contains(link.file)) {
            files << link.file;
        }
    }
    QString text = QStringLiteral(
                       "O arquivo escolhido não contém os dados: suas tabelas (%1) "
                       "estão vinculadas a outro arquivo")
                       .arg(tables.join(QStringLiteral(", ")));
    // When no link names a file, the parenthesis is left out, and the sentence ends after "outro
    // arquivo".
    if (!files.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(files.join(QStringLiteral(", ")));
    }
    return text + QStringLiteral(". Importe o arquivo onde estão os dados em vez deste.") +
           nothingImported();
}

QString noTablesMessage() {
    return QStringLiteral("O arquivo escolhido não contém nenhuma tabela para importar.") +
           nothingImported();
}

QString cutShortMessage() {
    return QStringLiteral(
               "O arquivo escolhido está incompleto: ele termina antes do fim dos seus dados, "
               "como uma cópia interrompida no meio. Importe uma cópia inteira do arquivo.") +
           nothingImported();
}

QString damagedCatalogMessage() {
    return QStringLiteral(
               "O arquivo escolhido está danificado: a lista das tabelas gravada nele indica "
               "tamanhos maiores que o espaço que elas ocupam. Importe uma cópia do arquivo "
               "em bom estado.") +
           nothingImported();
}

QString stoppedReadingMessage() {
    return QStringLiteral(
               "O arquivo escolhido está danificado: a leitura dele não chegava ao fim e foi "
               "interrompida.") +
           nothingImported();
}

QString readerNotStartedMessage(const QString& program) {
    // The program name is quoted like a path, so the user can see exactly which reader failed to
    // start.
    return QStringLiteral("O leitor de arquivos do Access %1 não pôde ser iniciado.")
               .arg(quoted(program)) +
           nothingImported();
}

QString unreadableTableMessage(const QString& table) {
    return QStringLiteral("A tabela %1 não pôde ser lida; o arquivo pode estar danificado.")
               .arg(quoted(table)) +
           nothingImported();
}

// The rows read are a bare number, while the expected count carries its noun. Example: read 5 of
// 20 gives "(5 de 20 registros)".
QString incompleteTableMessage(const QString& table, qint64 read, qint64 expected) {
    return QStringLiteral(
               "A tabela %1 não pôde ser lida por completo (%2 de %3); o arquivo "
               "pode estar danificado.")
               .arg(quoted(table), QString::number(read), rowCountText(expected)) +
           nothingImported();
}

QString tableNotWrittenMessage(const QString& table, const QString& detail) {
    return QStringLiteral("A tabela %1 não pôde ser gravada no banco de dados do Velorina (%2).")
               .arg(quoted(table), detail) +
           nothingImported();
}

QString databaseNotWrittenMessage(const QString& path, const QString& detail) {
    return QStringLiteral("Não foi possível gravar o banco de dados %1 (%2).")
               .arg(quoted(path), detail) +
           nothingImported();
}

// Only exactly 1 takes the singular, so 0 gives "0 registros".
QString rowCountText(qint64 rows) {
    return QString::number(rows) +
           (rows == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros"));
}

}  // namespace velorina
