/*
 * Runs the backup screen: it lists the known copies with date, size and member count, makes a copy
 * in a chosen folder, restores a listed or picked file, checks the whole database, exchanges data
 * with a server and renews the church's key. copies_ holds the KnownCopy entries in list-row
 * order, so a selected row indexes it directly. loadCopies rebuilds both and disables restore
 * until a row is picked. A copy this computer's key does not open takes a second step:
 * askRecoveryCode keeps its path in codeCopy_ and shows FrameCodigo, and
 * cmdRestaurarComCodigo_Click restores that path with the typed code. Each successful restore
 * sends the program back to the login screen.
 */
#include "app/usr_copia_seguranca.h"

#include "keys/slot_file_store.h"

#include "app/church_key_recovery.h"
#include "app/church_key_renewal.h"
#include "app/database_whole_check.h"
#include "app/recovery_code_notice.h"
#include "app/server_transfer.h"
#include "data/brazilian_format.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "data/db_error.h"
#include "data/prompt.h"
#include "keys/recovery_code.h"
#include "keys/secret_bytes.h"

#include <QDir>
#include <QFileInfo>

namespace velorina {
namespace {

const QString kList = QStringLiteral("LstCopias");

// Puts a path in double quotes, with the platform's separators, for use in messages.
QString quoted(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// Sizes below 1048576 bytes are shown in whole KB, rounded up: 0 gives 0 KB, 1 and 1024 give 1 KB,
// and 1025 gives 2 KB. Larger sizes are shown in MB with one decimal, in the locale's format;
// 1572864 bytes is 1.5 MB.
QString sizeText(qint64 bytes) {
    const QLocale locale = brazilianLocale();
    if (bytes < 1024 * 1024) {
        return locale.toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
    }
    return locale.toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" MB");
}

// Only a sound copy shows its member count; each other condition gets a phrase for the Membros
// column. Damaged breaks out to the final return, which also covers any value the switch does not
// name.
QString membersText(const DatabaseInspection& inspection) {
    switch (inspection.condition) {
        case DatabaseCondition::Sound:
            return formatRollNumber(inspection.members);
        case DatabaseCondition::InUse:
            return QStringLiteral("em uso");
        case DatabaseCondition::Empty:
        case DatabaseCondition::NotDatabase:
            return QStringLiteral("não é cópia do Velorina");
        case DatabaseCondition::Unreadable:
        case DatabaseCondition::Missing:
            return QStringLiteral("não pode ser lida");
        case DatabaseCondition::OtherKey:
            return QStringLiteral("cifrada com outra chave");
        case DatabaseCondition::Damaged:
            break;
    }
    return QStringLiteral("danificada");
}

// A count of 1 gives "1 tabela", 0 gives "0 tabelas", and larger counts are formatted by the
// locale and followed by the plural word.
QString countText(qint64 count, const QString& one, const QString& many) {
    return count == 1 ? QStringLiteral("1 ") + one
                      : brazilianLocale().toString(count) + u' ' + many;
}

// The church's name as the server holds it, for the name of the file its data are saved in.
QString churchOn(Connection& server) {
    // A DbError or an empty table gives an empty name rather than stopping the save. When there
    // are several rows, the first one is used.
    try {
        Statement church = server.prepare(QStringLiteral("SELECT Igreja FROM TbIgrejas"));
        return church.step() ? church.value(0).toString() : QString();
    } catch (const DbError&) {
        return QString();
    }
}

}  // namespace

// FrameCodigo holds the recovery-code entry and stays hidden until a restore needs a code.
UsrCopiaSeguranca::UsrCopiaSeguranca(ProgramContext& context)
    : Screen(QStringLiteral("UsrCopiaSeguranca"), context) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cópia de segurança"));
    form_[kList].headers = {QStringLiteral("Data"), QStringLiteral("Tamanho"),
                            QStringLiteral("Membros"), QStringLiteral("Arquivo")};
    form_.setVisible(QStringLiteral("FrameCodigo"), false);
}

void UsrCopiaSeguranca::Form_Load() {
    loadCopies();
}

// The copies are asked for afresh on each call. Rows are built in copies_ order, so a row's index
// is an index into copies_. The selection is cleared and restore disabled, because an old row
// number could now point at a different copy.
void UsrCopiaSeguranca::loadCopies() {
    copies_ = knownCopies(context_.store);
    std::vector<QStringList> rows;
    for (const KnownCopy& copy : copies_) {
        rows.push_back({formatShortDate(copy.inspection.modified.date()) + u' ' +
                            copy.inspection.modified.toString(QStringLiteral("HH:mm")),
                        sizeText(copy.inspection.size), membersText(copy.inspection),
                        QDir::toNativeSeparators(copy.path)});
    }
    form_[kList].setRows(std::move(rows));
    form_[kList].selectedRow = -1;
    form_.setEnabled(QStringLiteral("cmdRestaurar"), false);
}

void UsrCopiaSeguranca::LstCopias_Click() {
    // Restore is enabled only for a row inside copies_. No selection (-1) leaves it off.
    const int row = form_[kList].selectedRow;
    form_.setEnabled(QStringLiteral("cmdRestaurar"),
                     row >= 0 && row < static_cast<int>(copies_.size()));
}

// Reads every row of TbIgrejas and keeps the Igreja of the last one. With no rows the name is
// empty.
QString UsrCopiaSeguranca::churchName() {
    DataStore& store = context_.store;
    QString church;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT * FROM TbIgrejas"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        church = rs.text(QStringLiteral("Igreja"));
    }
    store.FechaDB();
    return church;
}

void UsrCopiaSeguranca::cmdCopiarAgora_Click() {
    trap(QStringLiteral("cmdCopiarAgora_Click"), [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Escolha a pasta da cópia de segurança");
        request.startFolder = removableDriveFolder();
        const QString folder = context_.prompt.chooseFolder(request);
        // An empty folder means the dialog was cancelled. After a successful copy the list is
        // reloaded so the new file appears.
        if (folder.isEmpty()) {
            return;
        }
        const CopyOutcome made =
            copyDatabaseTo(context_.store, folder, churchName(), context_.today());
        if (!made.done) {
            context_.prompt.tell(made.message, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(QStringLiteral("Cópia de segurança feita em %1, %2. A cópia está "
                                            "cifrada com a chave da igreja: em outro "
                                            "computador, ela só abre com o código de "
                                            "recuperação.")
                                 .arg(quoted(made.path), describeCopy(made.when, made.members)),
                             MessageIcon::Information);
        loadCopies();
    });
}

void UsrCopiaSeguranca::cmdConferirBanco_Click() {
    trap(QStringLiteral("cmdConferirBanco_Click"), [this] {
        const QString text = QStringLiteral("Conferindo o banco de dados página por página…");
        // Progress is given in per-mille of pages done out of the total, with one fixed text. A
        // sound database gets an information box, and any other outcome a critical one.
        const WholeCheckOutcome checked =
            checkWholeDatabase(context_.store, [this, &text](qint64 done, qint64 total) {
                context_.prompt.progress(text, progressPermille(done, total), kProgressScale);
            });
        context_.prompt.tell(checked.message,
                             checked.sound ? MessageIcon::Information : MessageIcon::Critical);
    });
}

void UsrCopiaSeguranca::cmdRestaurar_Click() {
    const int row = form_[kList].selectedRow;
    if (row < 0 || row >= static_cast<int>(copies_.size())) {
        return;
    }
    // The entry is copied because restore can call loadCopies, which replaces copies_ and would
    // leave a reference pointing at freed storage.
    const KnownCopy copy = copies_[row];
    restore(copy.path, copy.inspection);
}

void UsrCopiaSeguranca::cmdRestaurarArquivo_Click() {
    FileDialogRequest request;
    request.title = QStringLiteral("Escolha a cópia de segurança a restaurar");
    request.startFolder = removableDriveFolder();
    request.filters = DataStore::databaseFileFilters();
    const QString chosen = context_.prompt.openFile(request);
    if (chosen.isEmpty()) {
        return;
    }
    // A file picked outside the list is inspected here, so restore gets a condition just as it
    // does for a listed copy.
    restore(chosen, inspectCopy(context_.store, chosen, 0, true));
}

void UsrCopiaSeguranca::askRecoveryCode(const QString& copy, DatabaseCondition condition) {
    // The path is kept for cmdRestaurarComCodigo_Click. The label depends on the condition:
    // OtherKey says another key, while Damaged (reached only with the church's key open) says
    // another key or damaged.
    codeCopy_ = copy;
    form_.setText(
        QStringLiteral("lblCodigo"),
        QStringLiteral("A cópia %1 %2. Para restaurá-la, digite o código de "
                       "recuperação da folha de recuperação que a abre.")
            .arg(quoted(copy), condition == DatabaseCondition::OtherKey
                                   ? QStringLiteral("está cifrada com outra chave")
                                   : QStringLiteral("não abre com a chave deste computador: está "
                                                    "cifrada com outra chave ou danificada")));
    form_.setText(QStringLiteral("txtCodigo"), QString());
    form_.setVisible(QStringLiteral("FrameCodigo"), true);
    form_.setFocus(QStringLiteral("txtCodigo"));
}

void UsrCopiaSeguranca::cmdCancelarCodigo_Click() {
    // Clearing the kept path and the typed code means a later code cannot be applied to this copy.
    codeCopy_.clear();
    form_.setText(QStringLiteral("txtCodigo"), QString());
    form_.setVisible(QStringLiteral("FrameCodigo"), false);
}

void UsrCopiaSeguranca::cmdRestaurarComCodigo_Click() {
    trap(QStringLiteral("cmdRestaurarComCodigo_Click"), [this] {
        // typedRecoveryCode reports its own refusal, so an empty result just stops here.
        const std::optional<RecoveryCode> code = typedRecoveryCode(form_, context_.prompt);
        if (!code) {
            return;
        }
        if (!context_.prompt.ask(
                QStringLiteral("Restaurar a cópia %1 com o código de recuperação? Os dados atuais "
                               "serão substituídos pelos da cópia; o banco de dados atual fica "
                               "guardado como BDAROLVASTRA.mdb.anterior.")
                    .arg(quoted(codeCopy_)),
                MessageIcon::Exclamation)) {
            return;
        }
        const CodeUse restored = restoreCopyWithCode(context_.store, codeCopy_, *code);
        if (!restored.done) {
            context_.prompt.tell(restored.message, MessageIcon::Exclamation);
            return;
        }
        // The path is taken before cmdCancelarCodigo_Click clears codeCopy_, because the message
        // below still needs it.
        const QString copy = codeCopy_;
        cmdCancelarCodigo_Click();
        context_.prompt.tell(QStringLiteral("Cópia restaurada com o código de recuperação: %1. "
                                            "Ela agora está cifrada com a chave deste "
                                            "computador. O Velorina volta à tela de entrada.")
                                 .arg(quoted(copy)),
                             MessageIcon::Information);
        context_.navigator.returnToLogin();
    });
}

void UsrCopiaSeguranca::cmdImprimirFolha_Click() {
    trap(QStringLiteral("cmdImprimirFolha_Click"), [this] {
        // The field is emptied before any check. The local copy of the password is wiped right
        // after keptRecoveryCode, whether or not a code came back.
        QString password = form_.text(QStringLiteral("txtSenhaFolha"));
        form_.setText(QStringLiteral("txtSenhaFolha"), QString());
        if (password.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Digite a sua senha para imprimir a folha de "
                                                "recuperação."),
                                 MessageIcon::Information);
            form_.setFocus(QStringLiteral("txtSenhaFolha"));
            return;
        }
        QString refusal;
        const std::optional<RecoveryCode> code =
            keptRecoveryCode(context_.store, context_.user, password, &refusal);
        wipeText(password);
        if (!code) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            form_.setFocus(QStringLiteral("txtSenhaFolha"));
            return;
        }
        // The sheet is shown only when the context has a handler for it. Without one, nothing is
        // shown and no message is given.
        if (context_.showRecoverySheet) {
            context_.showRecoverySheet(churchName(), *code);
        }
    });
}

void UsrCopiaSeguranca::restore(const QString& copy, const DatabaseInspection& inspection) {
    // Both restore buttons report failures under the name cmdRestaurar_Click.
    trap(QStringLiteral("cmdRestaurar_Click"), [&] {
        // A copy this computer's key does not open may still be the church's, under the key
        // of a sheet kept from before a change of key, or another computer's.
        if (inspection.condition == DatabaseCondition::OtherKey ||
            (inspection.condition == DatabaseCondition::Damaged &&
             context_.store.churchKey() != nullptr)) {
            askRecoveryCode(copy, inspection.condition);
            return;
        }
        // Only a sound copy asks for confirmation, with its date and member count. Other
        // conditions go on to restoreDatabaseFrom, whose message explains any refusal. On failure
        // the list is reloaded.
        if (inspection.condition == DatabaseCondition::Sound &&
            !context_.prompt.ask(
                QStringLiteral("Restaurar a cópia %1, %2? Os dados atuais serão substituídos "
                               "pelos da cópia; o banco de dados atual fica guardado como "
                               "BDAROLVASTRA.mdb.anterior.")
                    .arg(quoted(copy), describeCopy(inspection.modified, inspection.members)),
                MessageIcon::Exclamation)) {
            return;
        }
        const CopyOutcome restored = restoreDatabaseFrom(context_.store, copy);
        if (!restored.done) {
            context_.prompt.tell(restored.message, MessageIcon::Exclamation);
            loadCopies();
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Cópia restaurada: %1, %2. O Velorina volta à tela de entrada.")
                .arg(quoted(copy), describeCopy(restored.when, restored.members)),
            MessageIcon::Information);
        context_.navigator.returnToLogin();
    });
}

// Returns null in two cases: opening threw a DbError, which is reported with its description, or
// no connection came back (no handler, or the handler gave none), which is reported with the
// settings help. Either way the user has already been told, so callers only check for null.
std::unique_ptr<Connection> UsrCopiaSeguranca::openServer() {
    std::unique_ptr<Connection> server;
    try {
        if (context_.openServer) {
            server = context_.openServer();
        }
    } catch (const DbError& error) {
        context_.prompt.tell(
            QStringLiteral("O servidor não pôde ser aberto: %1").arg(error.description()),
            MessageIcon::Exclamation);
        return nullptr;
    }
    if (!server) {
        context_.prompt.tell(
            QStringLiteral("O velorina.ini da pasta do programa não indica nenhum servidor. "
                           "Escreva nele a seção [banco] com o servidor e o banco de dados "
                           "PostgreSQL:\n\n%1\n\n(ssl=nao só quando o servidor está neste "
                           "mesmo computador.) Para enviar os dados deste computador, escreva "
                           "a linha tipo=postgresql só depois do envio: com ela o Velorina "
                           "passa a trabalhar no servidor.")
                .arg(serverSettingsHelp()),
            MessageIcon::Exclamation);
    }
    return server;
}

void UsrCopiaSeguranca::cmdEnviarServidor_Click() {
    trap(QStringLiteral("cmdEnviarServidor_Click"), [this] {
        const std::unique_ptr<Connection> server = openServer();
        if (!server) {
            return;
        }
        if (!context_.prompt.ask(
                QStringLiteral("Enviar todos os dados deste computador para o servidor %1? O "
                               "banco de dados do servidor precisa estar vazio; o arquivo deste "
                               "computador não é alterado.")
                    .arg(server->place()))) {
            return;
        }
        // A non-empty server is checked first. Its reason has its first letter capitalised to
        // start the sentence, and nothing was sent. The table and row counts in the success
        // message come from the outcome.
        const TransferOutcome sent = sendFileToServer(context_.store, *server);
        if (sent.targetNotEmpty) {
            QString reason = sent.reason;
            reason[0] = reason[0].toUpper();
            context_.prompt.tell(reason + QStringLiteral(". Os dados só são enviados para um "
                                                         "banco de dados vazio; nada foi "
                                                         "alterado."),
                                 MessageIcon::Exclamation);
            return;
        }
        if (!sent.done) {
            context_.prompt.tell(QStringLiteral("Os dados não foram enviados para o servidor "
                                                "%1: %2. Nada foi gravado no servidor.")
                                     .arg(server->place(), sent.reason),
                                 MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Os dados foram enviados para o servidor %1: %2 e %3, conferidas "
                           "tabela por tabela. O arquivo deste computador não foi alterado.")
                .arg(server->place(),
                     countText(static_cast<qint64>(sent.tables.size()), QStringLiteral("tabela"),
                               QStringLiteral("tabelas")),
                     countText(sent.rows(), QStringLiteral("linha"), QStringLiteral("linhas"))),
            MessageIcon::Information);
    });
}

void UsrCopiaSeguranca::cmdCopiarServidor_Click() {
    trap(QStringLiteral("cmdCopiarServidor_Click"), [this] {
        const std::unique_ptr<Connection> server = openServer();
        if (!server) {
            return;
        }
        FileDialogRequest request;
        request.title = QStringLiteral("Salvar os dados do servidor em um arquivo");
        request.startFolder = removableDriveFolder();
        // The suggested name uses the church as the server holds it, which is empty when it cannot
        // be read.
        request.suggestedName = copyFileName(churchOn(*server), context_.today());
        request.filters = DataStore::databaseFileFilters();
        const QString chosen = context_.prompt.saveFile(request);
        if (chosen.isEmpty()) {
            return;
        }
        // The database in use is replaced only by a restore, which keeps it aside first.
        const QString inUse = QFileInfo(context_.store.databasePath()).canonicalFilePath();
        // Both paths are compared in canonical form, so another spelling of the same file is
        // caught. canonicalFilePath is empty for a file that does not exist, and an empty path in
        // use skips the check.
        if (!inUse.isEmpty() && QFileInfo(chosen).canonicalFilePath() == inUse) {
            context_.prompt.tell(
                QStringLiteral("O arquivo %1 é o banco de dados deste computador. Salve os "
                               "dados do servidor em outro arquivo; para pô-los no lugar do "
                               "banco de dados, use \"Restaurar de um arquivo…\".")
                    .arg(quoted(chosen)),
                MessageIcon::Exclamation);
            return;
        }
        // The file is written under the local database's password, which is why it opens without
        // the server.
        const CopyOutcome saved = saveDatabaseFileFrom(*server, chosen, context_.store.password());
        if (!saved.done) {
            context_.prompt.tell(saved.message, MessageIcon::Exclamation);
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Os dados do servidor %1 foram salvos em %2, com "
                           "%3. O arquivo abre com a senha do banco de dados, "
                           "sem o servidor.")
                .arg(server->place(), quoted(saved.path),
                     countText(saved.members, QStringLiteral("membro"), QStringLiteral("membros"))),
            MessageIcon::Information);
    });
}

// A new key and recovery code for the church, when the code was lost or seen by someone
// who should not have it. The users keep their passwords; the copies in BKP/ follow the new
// key, the copies kept elsewhere stay under the older one.
void UsrCopiaSeguranca::cmdTrocarChave_Click() {
    trap(QStringLiteral("cmdTrocarChave_Click"), [this] {
        if (!context_.prompt.ask(
                QStringLiteral("Trocar a chave da igreja? O Velorina cria um novo código de "
                               "recuperação e grava com a nova chave o banco de dados e as "
                               "cópias da pasta BKP. Os usuários continuam com as mesmas senhas. "
                               "O código de recuperação antigo deixa de abrir o banco de dados, "
                               "mas as cópias feitas antes fora desta pasta (num pen drive, por "
                               "exemplo) continuam abrindo só com ele."),
                MessageIcon::Exclamation)) {
            return;
        }
        // Byte counts are divided by 1024 before the cast to int for the progress bar. When the
        // renewal fails, the message says the key was not changed.
        const ChurchKeyRenewal renewal =
            renewChurchKey(context_.store, [this](qint64 written, qint64 total) {
                context_.prompt.progress(
                    QStringLiteral("Gravando o banco de dados com a nova chave da igreja…"),
                    static_cast<int>(written / 1024), static_cast<int>(total / 1024));
            });
        if (!renewal.done) {
            context_.prompt.tell(renewal.message + QStringLiteral(" A chave da igreja não foi "
                                                                  "trocada."),
                                 MessageIcon::Exclamation);
            return;
        }
        // This is reached only when done is true, and the new code is read from it. The code is
        // handed over first, then the sheet is offered with the church name from the slot file
        // next to the database, then the warning about older copies is shown.
        handOverRecoveryCode(context_.prompt,
                             QStringLiteral("A chave da igreja foi trocada. Os usuários "
                                            "continuam entrando com as mesmas senhas."),
                             *renewal.code);
        offerRecoverySheet(
            context_,
            readSlotFile(slotFilePathFor(context_.store.databasePath())).file.churchName(),
            *renewal.code);
        context_.prompt.tell(
            QStringLiteral("As cópias feitas antes da troca fora da pasta do Velorina (num pen "
                           "drive, por exemplo) continuam abrindo só com o código de "
                           "recuperação antigo. Guarde a folha antiga junto com elas, ou "
                           "faça cópias novas e destrua as antigas."),
            MessageIcon::Information);
        // Users whose slot was damaged did not get the new key and are listed by name.
        if (!renewal.damagedUsers.isEmpty()) {
            context_.prompt.tell(
                QStringLiteral("A chave de acesso destes usuários está danificada e não recebeu "
                               "a nova chave: %1. Cadastre para eles uma nova senha.")
                    .arg(renewal.damagedUsers.join(QStringLiteral(", "))),
                MessageIcon::Exclamation);
        }
        // Copies in BKP were rewritten under the new key, so the list is read again.
        loadCopies();
    });
}

void UsrCopiaSeguranca::cmdFechar_Click() {
    // The screen is closed by its own name through the navigator.
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
