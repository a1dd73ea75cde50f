/*
 * Lays out the backup screen and ties its controls to UsrCopiaSeguranca, which holds all the
 * behaviour. The constructor builds, from top to bottom, an advice text, a four-column list of
 * copies, a row of copy, restore and check buttons, a recovery-code frame that starts hidden, a
 * frame to reprint the recovery sheet, and a row of server buttons. Every control is bound by its
 * object name through FormBinder to the matching handler of the logic. load runs Form_Load the
 * same way.
 */
#include "ui/copia_seguranca_window.h"

#include "app/usr_copia_seguranca.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

// The logic is made first and handed to ScreenWindow, so screen() already returns it when the
// handlers below are bound.
CopiaSegurancaWindow::CopiaSegurancaWindow(ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::make_unique<UsrCopiaSeguranca>(session.context()), session, parent) {
    setWindowTitle(QStringLiteral("Cópia de segurança"));
    auto* advice = namedLabel(
        this, QStringLiteral("lblAviso"),
        QStringLiteral("Guarde uma cópia fora deste computador (num pen drive, por exemplo). "
                       "As cópias estão cifradas com a chave da igreja: em outro computador, "
                       "só abrem com o código de recuperação da folha de recuperação."));
    advice->setWordWrap(true);

    // The 4 matches the four header labels set next.
    auto* list = namedList(this, QStringLiteral("LstCopias"), 4);
    list->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tamanho"),
                           QStringLiteral("Membros"), QStringLiteral("Arquivo")});
    // Only the date, size and member-count columns get a width; the fourth, the file, is left to
    // the header, and the list's minimum of 940 by 280 keeps room for it.
    list->header()->resizeSection(0, 130);
    list->header()->resizeSection(1, 80);
    list->header()->resizeSection(2, 110);
    list->setMinimumSize(940, 280);

    // Main actions on the left; the stretch pushes Fechar to the right end.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdCopiarAgora"), QStringLiteral("Copiar agora")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdRestaurar"), QStringLiteral("Restaurar")));
    buttons->addWidget(namedButton(this, QStringLiteral("cmdRestaurarArquivo"),
                                   QStringLiteral("Restaurar de um arquivo…")));
    buttons->addWidget(namedButton(this, QStringLiteral("cmdConferirBanco"),
                                   QStringLiteral("Conferir o banco de dados")));
    buttons->addStretch();
    buttons->addWidget(namedButton(this, QStringLiteral("cmdFechar"), QStringLiteral("Fechar")));

    // Moving the church to the server named in velorina.ini, and a file of the server's data.
    auto* serverButtons = new QHBoxLayout;
    // This row goes under the sheet frame: sending to or copying from the server, and, after a
    // stretch, changing the church's key.
    serverButtons->addWidget(namedButton(this, QStringLiteral("cmdEnviarServidor"),
                                         QStringLiteral("Enviar para o servidor")));
    serverButtons->addWidget(namedButton(this, QStringLiteral("cmdCopiarServidor"),
                                         QStringLiteral("Copiar do servidor")));
    serverButtons->addStretch();
    // A new key and recovery code, when the code was lost or seen by someone else.
    serverButtons->addWidget(namedButton(this, QStringLiteral("cmdTrocarChave"),
                                         QStringLiteral("Trocar a chave da igreja")));

    // The recovery code of a copy this computer's key does not open.
    auto* codeFrame =
        namedGroup(this, QStringLiteral("FrameCodigo"), QStringLiteral("Código de recuperação"));
    auto* codeText = namedLabel(codeFrame, QStringLiteral("lblCodigo"));
    codeText->setWordWrap(true);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Código de recuperação:"), codeFrame));
    codeRow->addWidget(namedLineEdit(codeFrame, QStringLiteral("txtCodigo")), 1);
    codeRow->addWidget(namedButton(codeFrame, QStringLiteral("cmdRestaurarComCodigo"),
                                   QStringLiteral("Restaurar com o código")));
    codeRow->addWidget(
        namedButton(codeFrame, QStringLiteral("cmdCancelarCodigo"), QStringLiteral("Cancelar")));
    auto* codeLayout = new QVBoxLayout(codeFrame);
    codeLayout->addWidget(codeText);
    codeLayout->addLayout(codeRow);
    // Starts hidden but is still added to the layout below, between the main buttons and the sheet
    // frame, so showing it later puts it there.
    codeFrame->hide();

    // The recovery sheet printed again: the user retypes their password first.
    auto* sheetFrame =
        namedGroup(this, QStringLiteral("FrameFolha"), QStringLiteral("Folha de recuperação"));
    auto* sheetRow = new QHBoxLayout(sheetFrame);
    sheetRow->addWidget(new QLabel(QStringLiteral("Sua senha:"), sheetFrame));
    auto* sheetPassword = namedLineEdit(sheetFrame, QStringLiteral("txtSenhaFolha"), true);
    sheetRow->addWidget(sheetPassword);
    auto* printSheet = namedButton(sheetFrame, QStringLiteral("cmdImprimirFolha"),
                                   QStringLiteral("Imprimir a folha de recuperação"));
    sheetRow->addWidget(printSheet);
    sheetRow->addStretch();

    // The server buttons go last, below the sheet frame, though they are built before it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advice);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    layout->addWidget(codeFrame);
    layout->addWidget(sheetFrame);
    layout->addLayout(serverButtons);

    // The handlers capture this reference, not the window; it stays valid while the window holds
    // the logic it was given.
    UsrCopiaSeguranca& screen = logic();
    FormBinder& bind = binder();
    bind.onRowChosen(QStringLiteral("LstCopias"), QStringLiteral("LstCopias_Click"),
                     [&screen] { screen.LstCopias_Click(); });
    bind.onClicked(QStringLiteral("cmdCopiarAgora"), QStringLiteral("cmdCopiarAgora_Click"),
                   [&screen] { screen.cmdCopiarAgora_Click(); });
    bind.onClicked(QStringLiteral("cmdRestaurar"), QStringLiteral("cmdRestaurar_Click"),
                   [&screen] { screen.cmdRestaurar_Click(); });
    bind.onClicked(QStringLiteral("cmdRestaurarArquivo"),
                   QStringLiteral("cmdRestaurarArquivo_Click"),
                   [&screen] { screen.cmdRestaurarArquivo_Click(); });
    bind.onClicked(QStringLiteral("cmdRestaurarComCodigo"),
                   QStringLiteral("cmdRestaurarComCodigo_Click"),
                   [&screen] { screen.cmdRestaurarComCodigo_Click(); });
    bind.onClicked(QStringLiteral("cmdCancelarCodigo"), QStringLiteral("cmdCancelarCodigo_Click"),
                   [&screen] { screen.cmdCancelarCodigo_Click(); });
    bind.onClicked(QStringLiteral("cmdImprimirFolha"), QStringLiteral("cmdImprimirFolha_Click"),
                   [&screen] { screen.cmdImprimirFolha_Click(); });
    // Enter in the password field presses the print button, so the bound cmdImprimirFolha_Click
    // runs just as it does on a click.
    connect(sheetPassword, &QLineEdit::returnPressed, printSheet, &QPushButton::click);
    bind.onClicked(QStringLiteral("cmdFechar"), QStringLiteral("cmdFechar_Click"),
                   [&screen] { screen.cmdFechar_Click(); });
    bind.onClicked(QStringLiteral("cmdEnviarServidor"), QStringLiteral("cmdEnviarServidor_Click"),
                   [&screen] { screen.cmdEnviarServidor_Click(); });
    bind.onClicked(QStringLiteral("cmdCopiarServidor"), QStringLiteral("cmdCopiarServidor_Click"),
                   [&screen] { screen.cmdCopiarServidor_Click(); });
    bind.onClicked(QStringLiteral("cmdTrocarChave"), QStringLiteral("cmdTrocarChave_Click"),
                   [&screen] { screen.cmdTrocarChave_Click(); });
    bind.onClicked(QStringLiteral("cmdConferirBanco"), QStringLiteral("cmdConferirBanco_Click"),
                   [&screen] { screen.cmdConferirBanco_Click(); });
}

// The cast holds because the constructor gave ScreenWindow a UsrCopiaSeguranca.
UsrCopiaSeguranca& CopiaSegurancaWindow::logic() {
    return static_cast<UsrCopiaSeguranca&>(screen());
}

// Runs Form_Load through the binder under that name, as the button handlers run theirs.
void CopiaSegurancaWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
