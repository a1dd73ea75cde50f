/*
 * Builds the users window over UsrAlterarSenha. It holds two option buttons, a new-user group and
 * a change-password group with masked fields, a hidden code combo, three action buttons and a
 * three-column user list. Every widget is created with an object name, and the binder then links
 * each widget's events, by that name, to a logic handler registered under a handler-name string.
 * The change group and the code combo start hidden. load runs the logic's Form_Load through the
 * binder.
 */
#include "ui/users_window.h"

#include "app/usr_alterar_senha.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorina {

UsersWindow::UsersWindow(ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::make_unique<UsrAlterarSenha>(session.context()), session, parent) {
    auto* options = new QHBoxLayout;
    options->addWidget(
        namedOption(this, QStringLiteral("Option6"), QStringLiteral("Cadastrar Senha")));
    options->addWidget(
        namedOption(this, QStringLiteral("Option4"), QStringLiteral("Alterar Senha")));
    options->addStretch();

    auto* newUser = namedGroup(this, QStringLiteral("Frame1"), QStringLiteral("Novo usuário"));
    auto* newForm = new QFormLayout(newUser);
    newForm->addRow(QStringLiteral("Novo Usuário"),
                    namedLineEdit(newUser, QStringLiteral("txtnovousuario")));
    newForm->addRow(QStringLiteral("Senha"),
                    namedLineEdit(newUser, QStringLiteral("txtsenhanovo"), true));
    newForm->addRow(QStringLiteral("Confirma a nova Senha"),
                    namedLineEdit(newUser, QStringLiteral("txtconfirmasenhanovo"), true));

    auto* change = namedGroup(this, QStringLiteral("Frame2"), QStringLiteral("Alterar senha"));
    auto* changeForm = new QFormLayout(change);
    changeForm->addRow(QStringLiteral("Usuário"),
                       namedCombo(change, QStringLiteral("CBUsuario"), true));
    changeForm->addRow(QStringLiteral("Senha anterior"),
                       namedLineEdit(change, QStringLiteral("txtsenhaanterior"), true));
    changeForm->addRow(QStringLiteral("Nova Senha"),
                       namedLineEdit(change, QStringLiteral("txtnovasenha"), true));
    changeForm->addRow(QStringLiteral("Confirma a nova Senha"),
                       namedLineEdit(change, QStringLiteral("txtconfirmanovasenha"), true));
    // The change-password group starts hidden, so the window opens on the new-user group.
    change->hide();
    // This combo is placed in no layout and stays hidden.
    namedCombo(this, QStringLiteral("CBCodigos"), false)->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        namedButton(this, QStringLiteral("CadastraSenha"), QStringLiteral("Cadastrar")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdalterasenha"), QStringLiteral("Alterar Senha")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdExcluirUsuario"), QStringLiteral("Excluir Usuário")));

    // Three columns: the first two get starting widths in pixels, and the third keeps its default.
    auto* list = namedList(this, QStringLiteral("LstUsuarios"), 3);
    list->setHeaderLabels(
        {QStringLiteral("Codigo"), QStringLiteral("USUÁRIOS"), QStringLiteral("SENHA")});
    list->header()->resizeSection(0, 70);
    list->header()->resizeSection(1, 220);
    list->setMinimumHeight(160);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(newUser);
    layout->addWidget(change);
    layout->addLayout(buttons);
    // Stretch 1 gives the list any extra height when the window grows.
    layout->addWidget(list, 1);
    setMinimumWidth(460);

    // Both references point into objects this window owns, so the lambdas that capture screen stay
    // usable for as long as the window and its binder exist.
    UsrAlterarSenha& screen = logic();
    FormBinder& bind = binder();
    bind.onClicked(QStringLiteral("Option6"), QStringLiteral("Option6_Click"),
                   [&screen] { screen.Option6_Click(); });
    bind.onClicked(QStringLiteral("Option4"), QStringLiteral("Option4_Click"),
                   [&screen] { screen.Option4_Click(); });
    bind.onActivated(QStringLiteral("CBUsuario"), QStringLiteral("CBUsuario_Click"),
                     [&screen] { screen.CBUsuario_Click(); });
    // Each text field reports its edits under the name field + "_Change", and the logic receives
    // the field's name to tell which one changed. field is captured by value because the loop
    // variable changes on each pass.
    for (const QString& field :
         {QStringLiteral("CBUsuario"), QStringLiteral("txtnovousuario"),
          QStringLiteral("txtsenhanovo"), QStringLiteral("txtconfirmasenhanovo"),
          QStringLiteral("txtsenhaanterior"), QStringLiteral("txtnovasenha"),
          QStringLiteral("txtconfirmanovasenha")}) {
        bind.onTextEdited(field, field + QStringLiteral("_Change"),
                          [&screen, field] { screen.fieldChanged(field); });
    }
    bind.onClicked(QStringLiteral("CadastraSenha"), QStringLiteral("cadastrasenha_Click"),
                   [&screen] { screen.CadastraSenha_Click(); });
    bind.onClicked(QStringLiteral("cmdalterasenha"), QStringLiteral("cmdalterasenha_Click"),
                   [&screen] { screen.cmdalterasenha_Click(); });
    bind.onClicked(QStringLiteral("cmdExcluirUsuario"), QStringLiteral("cmdExcluirUsuario_Click"),
                   [&screen] { screen.cmdExcluirUsuario_Click(); });
}

// The constructor always hands ScreenWindow a UsrAlterarSenha, so this downcast holds.
UsrAlterarSenha& UsersWindow::logic() {
    return static_cast<UsrAlterarSenha&>(screen());
}

void UsersWindow::load() {
    // Form_Load runs through the binder under the name form_load, in the same way the event
    // handlers run under theirs.
    binder().run(QStringLiteral("form_load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
