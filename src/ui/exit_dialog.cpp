/*
 * Builds the exit message window over a UsrMensagem logic object. It has a green emphasised label
 * named Label, a row of SIM, NÃO and OK buttons, and a backup-copy button below them, all found
 * later by these object names. The constructor binds only the Yes, No and backup clicks, each run
 * under its procedure name; OK gets no handler here. load runs prepareExit as Form_Load through
 * the binder, so whatever the logic sets in the form is pushed to these controls afterwards.
 */
#include "ui/exit_dialog.h"

#include "app/usr_principal.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/window_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

ExitDialog::ExitDialog(ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::make_unique<UsrMensagem>(session.context()), session, parent) {
    auto* label = emphasisedLabel(this, QString(), 2);
    label->setObjectName(QStringLiteral("Label"));
    label->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(namedButton(this, QStringLiteral("Commandsim"), QStringLiteral("SIM")));
    buttons->addWidget(namedButton(this, QStringLiteral("Commandnao"), QStringLiteral("NÃO")));
    buttons->addWidget(namedButton(this, QStringLiteral("Commandok"), QStringLiteral("OK")));
    buttons->addStretch();
    auto* copy = new QHBoxLayout;
    copy->addStretch();
    copy->addWidget(
        namedButton(this, QStringLiteral("Commandcopia"), QStringLiteral("Cópia de segurança")));
    copy->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addLayout(buttons);
    layout->addLayout(copy);
    setMinimumWidth(360);

    // The lambdas capture this reference. logic() casts the base's screen() to UsrMensagem, which
    // matches the object the constructor passed to ScreenWindow.
    UsrMensagem& screen = logic();
    binder().onClicked(QStringLiteral("Commandsim"), QStringLiteral("Commandsim_Click"),
                       [&screen] { screen.Commandsim_Click(); });
    binder().onClicked(QStringLiteral("Commandnao"), QStringLiteral("Commandnao_Click"),
                       [&screen] { screen.Commandnao_Click(); });
    binder().onClicked(QStringLiteral("Commandcopia"), QStringLiteral("Commandcopia_Click"),
                       [&screen] { screen.Commandcopia_Click(); });
}

UsrMensagem& ExitDialog::logic() {
    return static_cast<UsrMensagem&>(screen());
}

void ExitDialog::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().prepareExit(); });
}

}  // namespace velorina
