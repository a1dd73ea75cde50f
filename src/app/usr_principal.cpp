/*
 * Runs the main menu and its exit dialog. The menu's buttons come from one static table that gives
 * each control its caption, whether the church must be registered first, and the screen it opens.
 * The constructor captions the controls from that table, and buttonClick looks the pressed control
 * up in it. Opening a screen hides the button panel, and registerClosed shows it again. The exit
 * dialog is set up by prepareExit, and its "SIM" compacts the database when marked, makes the exit
 * backup and ends the program.
 */
#include "app/usr_principal.h"

#include "app/database_backup.h"
#include "app/database_compaction.h"
#include "app/error_report.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"

namespace velorina {

// Built once, on the first call, and returned by reference, so every caller sees the same entries
// in the same order. The church's own register, the exit and the backup skip the church check, so
// they stay reachable before any church is registered.
const std::vector<UsrPrincipal::MenuButton>& UsrPrincipal::menuButtons() {
    static const std::vector<MenuButton> buttons{
        {QStringLiteral("CadIgreja"), QStringLiteral("Cadastro da Igreja"), QString(), false,
         QStringLiteral("USRIgrejas")},
        {QStringLiteral("ChameleonBtn1"), QStringLiteral("Cadastro Congregação"), QString(), true,
         QStringLiteral("UsrCongregacoes")},
        {QStringLiteral("ChameleonBtn2"), QStringLiteral("Cadastro de Membros"),
         QStringLiteral("Cadastro dos Membros"), true, QStringLiteral("UsrCadMembros")},
        {QStringLiteral("ChameleonBtn3"), QStringLiteral("Cadastro de Pastores"),
         QStringLiteral("Cadastro dos Pastores"), true, QStringLiteral("UsrCadPastores")},
        {QStringLiteral("ChameleonBtn4"), QStringLiteral("Cadastro de Oficiais"), QString(), true,
         QStringLiteral("UsrCadOficiais")},
        {QStringLiteral("ChameleonBtn5"), QStringLiteral("Movimentação Rolvastra"), QString(), true,
         QStringLiteral("UsrMovimentacao")},
        {QStringLiteral("ChameleonBtn6"), QStringLiteral("Relatórios"),
         QStringLiteral("Relatório para impressão"), true, QStringLiteral("UsrRelAniversarioSede")},
        {QStringLiteral("ChameleonBtn7"), QStringLiteral("Senhas"), QString(), true,
         QStringLiteral("UsrAlterarSenha")},
        {QStringLiteral("conselho"), QStringLiteral("Composição Conselho"),
         QStringLiteral("Composição do Conselho"), true, QStringLiteral("UsrCargosConselho")},
        {QStringLiteral("cmdsair"), QStringLiteral("Sair"), QString(), false,
         QStringLiteral("uSRmENSAGEM")},
        {QStringLiteral("ChameleonBtn9"), QStringLiteral("Junta  Diaconal"), QString(), true,
         QStringLiteral("UsrJunta")},
        {QStringLiteral("ChameleonBtn10"), QStringLiteral("Escola   Dominical"),
         QStringLiteral("Escola Dominical"), true, QStringLiteral("UsrEscolaDominical")},
        {QStringLiteral("cmdSociedades"), QStringLiteral("Sociedades Internas"),
         QStringLiteral("Membros, diretoria e departamentos de cada sociedade interna"), true,
         QStringLiteral("UsrSociedades")},
        {QStringLiteral("cmdCopiaSeguranca"), QStringLiteral("Cópia de segurança"),
         QStringLiteral("Copiar o banco de dados para um pen drive, ou restaurar uma cópia"), false,
         QStringLiteral("UsrCopiaSeguranca")},
        {QStringLiteral("cmdComunicacao"), QStringLiteral("Comunicação"),
         QStringLiteral("Aniversários e avisos por e-mail e WhatsApp, e etiquetas de endereço"),
         true, QStringLiteral("UsrComunicacao")},
        {QStringLiteral("cmdCarteirinhas"), QStringLiteral("Verificar carteirinha"),
         QStringLiteral("Conferir a carteirinha de um membro; imprimir carteirinhas e o álbum de "
                        "membros"),
         true, QStringLiteral("UsrCarteirinhas")},
        {QStringLiteral("cmdLivroAtas"), QStringLiteral("Livro de Atas"),
         QStringLiteral("Atas do Conselho, da Junta Diaconal e da Assembleia Geral"), true,
         QStringLiteral("UsrLivroAtas")},
    };
    return buttons;
}

UsrPrincipal::UsrPrincipal(ProgramContext& context)
    : Screen(QStringLiteral("UsrPrincipal"), context) {
    // Only the captions are set here; the other fields are read when a button is pressed.
    for (const MenuButton& button : menuButtons()) {
        form_.setText(button.control, button.caption);
    }
}

// Runs each schema upgrade in turn on the program's store every time the main menu loads; only the
// last step is given today's date.
void UsrPrincipal::Form_Load() {
    SchemaUpgrade upgrade(context_.store);
    upgrade.AtualizaMembros();
    upgrade.AtualizaIgrejas();
    upgrade.AtualizaMeses();
    upgrade.AtualizaOficiais();
    upgrade.AtualizaAtas();
    upgrade.AtualizaIndices();
    upgrade.AtualizaCarteirinhas();
    upgrade.keepYearsAhead(context_.today());
}

// Copies every row of TbIgrejas into TextIgreja, so the last row read is the one left there. The
// church counts as registered when that text is not empty.
bool UsrPrincipal::churchRegistered() {
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT * FROM TbIgrejas"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        form_.setText(QStringLiteral("TextIgreja"), rs.text(QStringLiteral("Igreja")));
    }
    store.FechaDB();
    return !form_.text(QStringLiteral("TextIgreja")).isEmpty();
}

// Finds the entry whose control matches; a name with no entry does nothing. The checks come before
// the panel is hidden, so a refused click leaves the menu as it was.
void UsrPrincipal::buttonClick(const QString& control) {
    for (const MenuButton& button : menuButtons()) {
        if (button.control != control) {
            continue;
        }
        if (button.opens.isEmpty()) {
            context_.prompt.tell(QStringLiteral("O módulo Escola Dominical ainda não está "
                                                "disponível nesta versão do Velorina."),
                                 MessageIcon::Information);
            return;
        }
        // The check reads the database on each click, so a church registered a moment ago is seen
        // at once.
        if (button.churchCheck && !churchRegistered()) {
            context_.prompt.message(QStringLiteral("Você precisa cadastrar a sua Igreja."),
                                    programTitle(), MessageIcon::Critical, MessageButtons::Ok);
            return;
        }
        // The exit dialog opens over the menu, and its "NÃO" closes only the dialog, so the panel
        // stays shown for the exit.
        if (button.control != u"cmdsair") {
            form_.setVisible(QStringLiteral("FramePrincipal"), false);
        }
        // The congregations screen gets its own upgrade just before it opens, on top of those run
        // at load.
        if (button.opens == u"UsrCongregacoes") {
            SchemaUpgrade(context_.store).AtualizaCongregacoes();
        }
        context_.navigator.openScreen(button.opens);
        return;
    }
}

void UsrPrincipal::registerClosed() {
    form_.setVisible(QStringLiteral("FramePrincipal"), true);
}

// Only captions are set here; the question and which buttons show are set by prepareExit.
UsrMensagem::UsrMensagem(ProgramContext& context) : Screen(QStringLiteral("uSRmENSAGEM"), context) {
    form_.setText(QStringLiteral("Commandsim"), QStringLiteral("SIM"));
    form_.setText(QStringLiteral("Commandnao"), QStringLiteral("NÃO"));
    form_.setText(QStringLiteral("Commandok"), QStringLiteral("OK"));
    form_.setText(QStringLiteral("Commandcopia"), QStringLiteral("Cópia de segurança"));
}

void UsrMensagem::prepareExit() {
    form_.setText(QStringLiteral("Caption"), exitDialogCaption());
    form_.setText(QStringLiteral("Label"), QStringLiteral("Deseja sair do Programa Velorina?"));
    form_.setVisible(QStringLiteral("Commandsim"), true);
    form_.setVisible(QStringLiteral("Commandnao"), true);
    // The exit question needs no plain acknowledgement, so OK is hidden and the backup button is
    // offered.
    form_.setVisible(QStringLiteral("Commandok"), false);
    form_.setVisible(QStringLiteral("Commandcopia"), true);
    // The question ends the program on "SIM": it starts on "NÃO", so Enter stays.
    form_.setFocus(QStringLiteral("Commandnao"));
}

void UsrMensagem::Commandcopia_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrCopiaSeguranca"));
}

void UsrMensagem::Commandsim_Click() {
    // The backup never stops the exit: a copy that cannot be made or is not sound leaves
    // the earlier ones in place, and the user is told so before the program ends. An
    // erasure made while other copies had the file open is compacted first, by the last
    // copy to close it, so that the backup holds none of the former values either.
    compactWhenMarked(context_.store);
    // The backup is taken after the compaction, from the store as the compaction left it, and is
    // dated today.
    const BackupOutcome backup = makeExitBackup(context_.store, context_.today());
    if (!backup.made) {
        context_.prompt.tell(backup.message, MessageIcon::Exclamation);
    }
    // Reached whether or not the backup was made.
    context_.navigator.endProgram();
}

// Closes only this dialog, by its own name; the main menu under it stays as it was.
void UsrMensagem::Commandnao_Click() {
    context_.navigator.closeScreen(name());
}

}  // namespace velorina
