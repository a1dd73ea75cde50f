/*
 * Builds the program's login screen out of named widgets: the heading, the church label, the user
 * and password group, three groups that start hidden (first user, recovery code, new password),
 * the church quick-registration panel and the version label. Each control gets an object name, and
 * the binder ties its signal to a UsrLogin handler by that same name, with a second string naming
 * the handler. Nothing in this file shows a hidden group again, so switching between the groups is
 * left to the handlers the binder reaches. The constructor only builds and binds; load() runs
 * afterwards and starts UsrLogin's Form_Load through the same binder.
 */
#include "ui/login_window.h"

#include "app/about.h"
#include "app/usr_login.h"
#include "ui/date_input.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

LoginWindow::LoginWindow(ProgramSession& session)
    : ScreenWindow(std::make_unique<UsrLogin>(session.context()), session, nullptr) {
    setWindowTitle(programTitle());

    auto* title = programHeading(this, programTitle());
    // The church label starts with no text, and nothing in this file fills it. It is reached by
    // its object name, TextIgreja.
    auto* church = emphasisedLabel(this, QString(), 2);
    church->setObjectName(QStringLiteral("TextIgreja"));

    // The login fields.
    auto* loginFrame = namedGroup(this, QStringLiteral("FrameLogin"), QStringLiteral("Acesso"));
    // Combo5 is the user list, and four handlers below are bound to it: choosing an entry, typing,
    // Enter and losing focus.
    auto* user = namedCombo(loginFrame, QStringLiteral("Combo5"), true);
    auto* password = namedLineEdit(loginFrame, QStringLiteral("txtSenha"), true);
    auto* codes = namedCombo(loginFrame, QStringLiteral("Combo2"), false);
    // Combo2 is built and named like the other controls but hidden from the start. Nothing here
    // ever shows it.
    codes->hide();
    auto* login = namedButton(loginFrame, QStringLiteral("cmdLogin"), QStringLiteral("Acessar"));
    auto* leave = namedButton(loginFrame, QStringLiteral("cmdSair"), QStringLiteral("Sair"));
    auto* loginForm = new QFormLayout;
    loginForm->addRow(QStringLiteral("Usuário:"), user);
    loginForm->addRow(QStringLiteral("Senha:"), password);
    auto* loginButtons = new QHBoxLayout;
    loginButtons->addStretch();
    loginButtons->addWidget(login);
    loginButtons->addWidget(leave);
    auto* loginLayout = new QVBoxLayout(loginFrame);
    loginLayout->addLayout(loginForm);
    loginLayout->addLayout(loginButtons);

    // The first-user offer, shown instead while no user exists.
    auto* firstUser = namedGroup(this, QStringLiteral("FramePrimeiroUsuario"),
                                 QStringLiteral("Primeiro acesso: cadastre o primeiro usuário"));
    auto* firstForm = new QFormLayout;
    firstForm->addRow(QStringLiteral("Novo Usuário:"),
                      namedLineEdit(firstUser, QStringLiteral("txtnovousuario")));
    firstForm->addRow(QStringLiteral("Senha:"),
                      namedLineEdit(firstUser, QStringLiteral("txtsenhanovo"), true));
    firstForm->addRow(QStringLiteral("Confirma a nova Senha:"),
                      namedLineEdit(firstUser, QStringLiteral("txtconfirmasenhanovo"), true));
    auto* firstButtons = new QHBoxLayout;
    firstButtons->addStretch();
    firstButtons->addWidget(namedButton(firstUser, QStringLiteral("cmdPrimeiroUsuario"),
                                        QStringLiteral("Cadastrar e Acessar")));
    firstButtons->addWidget(
        namedButton(firstUser, QStringLiteral("cmdSairPrimeiro"), QStringLiteral("Sair")));
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(
        new QLabel(QStringLiteral("Já usa um cadastro antigo do Access?"), firstUser));
    importRow->addStretch();
    importRow->addWidget(namedButton(firstUser, QStringLiteral("cmdImportar"),
                                     QStringLiteral("Importar banco de dados antigo (.mdb)…")));
    auto* restoreRow = new QHBoxLayout;
    restoreRow->addWidget(new QLabel(
        QStringLiteral("Computador novo? Traga a cópia de segurança da igreja:"), firstUser));
    restoreRow->addStretch();
    restoreRow->addWidget(namedButton(firstUser, QStringLiteral("cmdRestaurarCopia"),
                                      QStringLiteral("Restaurar uma cópia…")));
    auto* firstLayout = new QVBoxLayout(firstUser);
    firstLayout->addLayout(firstForm);
    firstLayout->addLayout(firstButtons);
    firstLayout->addLayout(importRow);
    firstLayout->addLayout(restoreRow);
    // The first-user group takes no room while hidden. A QVBoxLayout skips hidden widgets, so the
    // window only grows when the group is shown.
    firstUser->hide();

    // The recovery code, asked for a copy this computer's key does not open, or when the
    // slot file cannot be used.
    auto* codeFrame =
        namedGroup(this, QStringLiteral("FrameCodigo"), QStringLiteral("Código de recuperação"));
    // The explanation in the recovery frame starts empty. Word wrap lets a long text grow the
    // frame downward instead of widening the window.
    auto* codeText = namedLabel(codeFrame, QStringLiteral("lblCodigo"), QString());
    codeText->setWordWrap(true);
    auto* codeForm = new QFormLayout;
    codeForm->addRow(QStringLiteral("Código de recuperação:"),
                     namedLineEdit(codeFrame, QStringLiteral("txtCodigo")));
    codeForm->addRow(QStringLiteral("Usuário:"),
                     namedLineEdit(codeFrame, QStringLiteral("txtUsuarioCodigo")));
    codeForm->addRow(QStringLiteral("Nova senha:"),
                     namedLineEdit(codeFrame, QStringLiteral("txtSenhaCodigo"), true));
    codeForm->addRow(QStringLiteral("Confirma a nova senha:"),
                     namedLineEdit(codeFrame, QStringLiteral("txtConfirmaSenhaCodigo"), true));
    auto* codeButtons = new QHBoxLayout;
    codeButtons->addWidget(namedButton(codeFrame, QStringLiteral("cmdRestaurarCopiaCodigo"),
                                       QStringLiteral("Restaurar uma cópia…")));
    codeButtons->addStretch();
    codeButtons->addWidget(namedButton(codeFrame, QStringLiteral("cmdUsarCodigo"),
                                       QStringLiteral("Restaurar e Acessar")));
    codeButtons->addWidget(
        namedButton(codeFrame, QStringLiteral("cmdVoltarCodigo"), QStringLiteral("Voltar")));
    auto* codeLayout = new QVBoxLayout(codeFrame);
    codeLayout->addWidget(codeText);
    codeLayout->addLayout(codeForm);
    codeLayout->addLayout(codeButtons);
    // Like the first-user group, the recovery frame is placed in the layout below but stays hidden
    // until something shows it.
    codeFrame->hide();

    // A new password, asked before the file moves to the church's key when the user's
    // password is too short to protect it.
    auto* newPassword = namedGroup(this, QStringLiteral("FrameNovaSenha"),
                                   QStringLiteral("Nova senha, com pelo menos 8 caracteres"));
    auto* newForm = new QFormLayout;
    newForm->addRow(QStringLiteral("Nova senha:"),
                    namedLineEdit(newPassword, QStringLiteral("txtNovaSenha"), true));
    newForm->addRow(QStringLiteral("Confirma a nova senha:"),
                    namedLineEdit(newPassword, QStringLiteral("txtConfirmaNovaSenha"), true));
    auto* newButtons = new QHBoxLayout;
    newButtons->addStretch();
    newButtons->addWidget(namedButton(newPassword, QStringLiteral("cmdNovaSenha"),
                                      QStringLiteral("Gravar e Acessar")));
    auto* newLayout = new QVBoxLayout(newPassword);
    newLayout->addLayout(newForm);
    newLayout->addLayout(newButtons);
    // The new-password group is also built hidden, so the window opens showing only the login
    // group and the church panel.
    newPassword->hide();

    // The church quick registration panel.
    auto* churchPanel =
        namedGroup(this, QStringLiteral("FrameCad"), QStringLiteral("Cadastro rápido da Igreja"));
    // The church panel is built before any binding. cmdCadigreja, which is created inside it, must
    // exist by the time it is bound below.
    buildChurchPanel(churchPanel);

    auto* version =
        namedLabel(this, QStringLiteral("lblVersao"), QStringLiteral("Versão ") + programVersion());
    version->setAlignment(Qt::AlignRight);

    // Every group goes into one column in this order. The hidden ones keep their place for when
    // they are shown, so this order is also the on-screen order.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(church);
    layout->addWidget(loginFrame);
    layout->addWidget(firstUser);
    layout->addWidget(newPassword);
    layout->addWidget(codeFrame);
    layout->addWidget(churchPanel);
    layout->addWidget(version);
    setMinimumWidth(420);

    // The handlers capture these two by reference. Both belong to the window, which owns the
    // UsrLogin object handed to ScreenWindow above.
    UsrLogin& screen = logic();
    FormBinder& bind = binder();
    // Choosing an entry in the user list and typing in it reach two different handlers,
    // Combo5_Click and Combo5_Change.
    bind.onActivated(QStringLiteral("Combo5"), QStringLiteral("Combo5_Click"),
                     [&screen] { screen.Combo5_Click(); });
    bind.onTextEdited(QStringLiteral("Combo5"), QStringLiteral("Combo5_Change"),
                      [&screen] { screen.Combo5_Change(); });
    // Enter in the user box gets a handler of its own. Enter in the password box is connected
    // straight to the login button at the end of the constructor.
    bind.onReturnPressed(QStringLiteral("Combo5"), QStringLiteral("Combo5_KeyPress"),
                         [&screen] { screen.Combo5_KeyPress_Enter(); });
    bind.onFocusLost(QStringLiteral("Combo5"), QStringLiteral("Combo5_LostFocus"),
                     [&screen] { screen.Combo5_LostFocus(); });
    bind.onTextEdited(QStringLiteral("txtSenha"), QStringLiteral("txtSenha_Change"),
                      [&screen] { screen.txtSenha_Change(); });
    bind.onClicked(QStringLiteral("cmdLogin"), QStringLiteral("cmdLogin_Click"),
                   [&screen] { screen.cmdLogin_Click(); });
    bind.onClicked(QStringLiteral("cmdSair"), QStringLiteral("cmdSair_Click"),
                   [&screen] { screen.cmdSair_Click(); });
    // The exit button of the first-user group is bound under the same handler name as the main
    // exit button, so both leave the program the same way.
    bind.onClicked(QStringLiteral("cmdSairPrimeiro"), QStringLiteral("cmdSair_Click"),
                   [&screen] { screen.cmdSair_Click(); });
    bind.onTextEdited(QStringLiteral("txtnovousuario"), QStringLiteral("txtnovousuario_Change"),
                      [&screen] { screen.txtnovousuario_Change(); });
    bind.onTextEdited(QStringLiteral("txtsenhanovo"), QStringLiteral("txtsenhanovo_Change"),
                      [&screen] { screen.txtsenhanovo_Change(); });
    bind.onTextEdited(QStringLiteral("txtconfirmasenhanovo"),
                      QStringLiteral("txtconfirmasenhanovo_Change"),
                      [&screen] { screen.txtconfirmasenhanovo_Change(); });
    bind.onClicked(QStringLiteral("cmdImportar"), QStringLiteral("cmdImportar_Click"),
                   [&screen] { screen.cmdImportar_Click(); });
    // The first-user fields report each edit to UsrLogin, and this button then acts on what was
    // typed.
    bind.onClicked(QStringLiteral("cmdPrimeiroUsuario"), QStringLiteral("cmdPrimeiroUsuario_Click"),
                   [&screen] { screen.cmdPrimeiroUsuario_Click(); });
    // This binding needs the button that buildChurchPanel created, found through its object name.
    bind.onClicked(QStringLiteral("cmdCadigreja"), QStringLiteral("cmdCadigreja_Click"),
                   [&screen] { screen.cmdCadigreja_Click(); });
    bind.onClicked(QStringLiteral("cmdRestaurarCopia"), QStringLiteral("cmdRestaurarCopia_Click"),
                   [&screen] { screen.cmdRestaurarCopia_Click(); });
    // The restore button in the recovery frame reuses the first-user group's restore handler,
    // under the same handler name.
    bind.onClicked(QStringLiteral("cmdRestaurarCopiaCodigo"),
                   QStringLiteral("cmdRestaurarCopia_Click"),
                   [&screen] { screen.cmdRestaurarCopia_Click(); });
    bind.onClicked(QStringLiteral("cmdUsarCodigo"), QStringLiteral("cmdUsarCodigo_Click"),
                   [&screen] { screen.cmdUsarCodigo_Click(); });
    bind.onClicked(QStringLiteral("cmdVoltarCodigo"), QStringLiteral("cmdVoltarCodigo_Click"),
                   [&screen] { screen.cmdVoltarCodigo_Click(); });
    // Each field of the recovery frame reports its own edits to its own handler, except txtCodigo,
    // which is not bound here.
    bind.onTextEdited(QStringLiteral("txtUsuarioCodigo"), QStringLiteral("txtUsuarioCodigo_Change"),
                      [&screen] { screen.txtUsuarioCodigo_Change(); });
    bind.onTextEdited(QStringLiteral("txtSenhaCodigo"), QStringLiteral("txtSenhaCodigo_Change"),
                      [&screen] { screen.txtSenhaCodigo_Change(); });
    bind.onTextEdited(QStringLiteral("txtConfirmaSenhaCodigo"),
                      QStringLiteral("txtConfirmaSenhaCodigo_Change"),
                      [&screen] { screen.txtConfirmaSenhaCodigo_Change(); });
    // Only the button of the new-password group is bound, not its fields.
    bind.onClicked(QStringLiteral("cmdNovaSenha"), QStringLiteral("cmdNovaSenha_Click"),
                   [&screen] { screen.cmdNovaSenha_Click(); });
    // Enter in the password field logs in.
    connect(password, &QLineEdit::returnPressed, login, &QPushButton::click);
}

// The church quick registration: its fields keep whatever is typed over their opening
// texts, with no masks or case rules of their own.
void LoginWindow::buildChurchPanel(QWidget* panel) {
    // One row of the church grid. pair is 0 for the left caption/field pair of a row and 1 for the
    // right one; span is how many pairs the field covers.
    struct Field {
        const char16_t* caption;
        const char16_t* name;
        int row;
        int pair;
        int span;
    };
    // Rows 5 and 6 leave their right pair free in this table. UF and the organisation date fill
    // those slots after the loop.
    static constexpr Field fields[] = {
        {u"Igreja:", u"txtigreja", 0, 0, 2},
        {u"Presbitério:", u"txtpresbiterio", 1, 0, 1},
        {u"Sínodo:", u"txtsinodo", 1, 1, 1},
        {u"Nacional:", u"txtnacional", 2, 0, 2},
        {u"Endereço:", u"txtendereco", 3, 0, 1},
        {u"Nº:", u"txtnum", 3, 1, 1},
        {u"Complemento:", u"txtcomplemento", 4, 0, 1},
        {u"Bairro:", u"txtbairro", 4, 1, 1},
        {u"Cidade:", u"txtcidade", 5, 0, 1},
        {u"CEP:", u"txtcep", 6, 0, 1},
        {u"Caixa postal:", u"txtcp", 7, 0, 1},
        {u"CEP da caixa:", u"txtcep2", 7, 1, 1},
        {u"DDD:", u"txtddd", 8, 0, 1},
        {u"Fone:", u"txtfoneres", 8, 1, 1},
        {u"Celular:", u"txtcelular", 9, 0, 1},
        {u"E-mail:", u"txtemail", 9, 1, 1},
        {u"CNPJ:", u"txtCNPJ", 10, 0, 1},
        {u"Ordem:", u"txtOrdem", 10, 1, 1},
        {u"Página:", u"txtHomePage", 11, 0, 2},
    };
    auto* grid = new QGridLayout;
    // Pair p puts its caption in grid column 2p and its field in column 2p+1, and the field covers
    // 2·span−1 columns. For example, Igreja (pair 0, span 2) has its caption in column 0 and its
    // field across columns 1 to 3, the whole row.
    const auto place = [grid, panel](const QString& caption, QWidget* control, int row, int pair,
                                     int span) {
        auto* label = new QLabel(caption, panel);
        // The buddy lets the caption's mnemonic, if it has one, move focus to its field.
        label->setBuddy(control);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, pair * 2);
        grid->addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
    };
    for (const Field& field : fields) {
        // fromUtf16 reads each caption and name up to the terminating null of its u"" literal.
        place(QString::fromUtf16(field.caption),
              namedLineEdit(panel, QString::fromUtf16(field.name)), field.row, field.pair,
              field.span);
    }
    // UF sits beside Cidade, in the right pair of row 5 that the table left free.
    place(QStringLiteral("UF:"), namedCombo(panel, QStringLiteral("CBUF"), true), 5, 1, 1);
    DateInput* date =
        namedDatePicker(panel, QStringLiteral("DTPCadastro"), QStringLiteral("Organização"));
    // The organisation date fills the right pair of row 6, beside CEP.
    place(QStringLiteral("Organização:"), date, 6, 1, 1);
    // Only the field columns, 1 and 3, stretch. The caption columns 0 and 2 keep the width of
    // their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        namedButton(panel, QStringLiteral("cmdCadigreja"), QStringLiteral("Cadastrar Igreja")));
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// The cast holds because the constructor handed ScreenWindow a UsrLogin.
UsrLogin& LoginWindow::logic() {
    return static_cast<UsrLogin&>(screen());
}

// Runs after construction. The binder runs Form_Load under the handler name form_load.
void LoginWindow::load() {
    binder().run(QStringLiteral("form_load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
