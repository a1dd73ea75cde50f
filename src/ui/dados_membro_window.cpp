/*
 * Builds the LGPD member-data screen: an advice text, the member combo with a standing label under
 * it, and the print, JSON, anonymise and close buttons, each bound by name to UsrDadosMembro. The
 * public constructor makes a PreviewReportViewer and passes it to a private one. That one gives
 * the logic a reference to the viewer and then keeps the viewer in viewer_.
 */
#include "ui/dados_membro_window.h"

#include "privacy/usr_dados_membro.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

DadosMembroWindow::DadosMembroWindow(ProgramSession& session, QWidget* parent)
    : DadosMembroWindow(session, parent,
                        std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                              session.context().today)) {}

// The viewer arrives as a parameter because the ScreenWindow base is built before viewer_: the
// logic gets *viewer first, and only then is the pointer moved into the member.
DadosMembroWindow::DadosMembroWindow(ProgramSession& session, QWidget* parent,
                                     std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<UsrDadosMembro>(session.context(), *viewer), session, parent),
      viewer_(std::move(viewer)) {
    // Done in the body because this is only a complete parent window once the bases and members
    // are built.
    viewer_->setParentWindow(this);
    setWindowTitle(QStringLiteral("Dados do membro (LGPD)"));

    auto* advice = new QLabel(
        QStringLiteral("Escolha o membro para entregar a ele tudo o que o cadastro guarda "
                       "(impresso ou em arquivo JSON) ou, a pedido de quem deixou o rol de "
                       "membros ativos, apagar os seus dados pessoais."),
        this);
    advice->setWordWrap(true);
    QComboBox* member = namedCombo(this, UsrDadosMembro::kMember, true);
    member->setMinimumWidth(420);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Membro:"), member);
    // The standing label takes a row with an empty caption, so it lines up under the combo.
    fields->addRow(QString(), namedLabel(this, UsrDadosMembro::kStanding));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdImprimirDados"), QStringLiteral("Imprimir dados")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdSalvarJson"), QStringLiteral("Salvar JSON…")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdAnonimizar"), QStringLiteral("Anonimizar…")));
    buttons->addStretch();
    buttons->addWidget(namedButton(this, QStringLiteral("cmdFecharDados"), QStringLiteral("Fechar")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advice);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    UsrDadosMembro& screen = logic();
    FormBinder& bind = binder();
    // Choosing a member runs CBMembroLgpd_Click through the binder, like every other handler here.
    bind.onActivated(UsrDadosMembro::kMember, QStringLiteral("CBMembroLgpd_Click"),
                     [&screen] { screen.CBMembroLgpd_Click(); });
    bind.onClicked(QStringLiteral("cmdImprimirDados"), QStringLiteral("cmdImprimirDados_Click"),
                   [&screen] { screen.cmdImprimirDados_Click(); });
    bind.onClicked(QStringLiteral("cmdSalvarJson"), QStringLiteral("cmdSalvarJson_Click"),
                   [&screen] { screen.cmdSalvarJson_Click(); });
    bind.onClicked(QStringLiteral("cmdAnonimizar"), QStringLiteral("cmdAnonimizar_Click"),
                   [&screen] { screen.cmdAnonimizar_Click(); });
    bind.onClicked(QStringLiteral("cmdFecharDados"), QStringLiteral("cmdFecharDados_Click"),
                   [&screen] { screen.cmdFecharDados_Click(); });
}

// Defined here, where report_preview_dialog.h makes PreviewReportViewer complete; the header only
// declares it, and viewer_'s deleter needs the full type.
DadosMembroWindow::~DadosMembroWindow() = default;

UsrDadosMembro& DadosMembroWindow::logic() {
    return static_cast<UsrDadosMembro&>(screen());
}

void DadosMembroWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
