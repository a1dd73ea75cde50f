/*
 * Builds the letters-and-certificates window and wires its buttons and document chooser to the
 * UsrDocumentos logic that the base ScreenWindow owns. The window creates a PreviewReportViewer,
 * gives the logic a reference to it and keeps the viewer itself in viewer_. Each control's handler
 * runs through the FormBinder under an event name built from the control's object name. load()
 * runs Form_Load the same way.
 */
#include "ui/documentos_window.h"

#include "reports/usr_documentos.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {

// The viewer is made here, ahead of everything else, because the private constructor must hand it
// to the logic while it initialises ScreenWindow, and a base is always built before the viewer_
// member.
DocumentosWindow::DocumentosWindow(ProgramSession& session, QWidget* parent)
    : DocumentosWindow(session, parent,
                       std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                             session.context().today)) {}

// Only the unique_ptr is moved into viewer_. The viewer object stays where it is, so the reference
// the logic took through *viewer still names it.
DocumentosWindow::DocumentosWindow(ProgramSession& session, QWidget* parent,
                                   std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<UsrDocumentos>(session.context(), *viewer), session, parent),
      viewer_(std::move(viewer)) {
    viewer_->setParentWindow(this);

    QGroupBox* printing =
        namedGroup(this, QStringLiteral("FrameImprimir"), QStringLiteral("Imprimir"));
    auto* printRows = new QVBoxLayout(printing);
    auto* memberRow = new QHBoxLayout;
    QComboBox* member = namedCombo(printing, QStringLiteral("CBMembroDocumento"), true);
    // The combo's width follows 40 characters rather than its longest entry, so long member names
    // do not widen the window.
    member->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    member->setMinimumContentsLength(40);
    QLabel* memberCaption = namedLabel(printing, QString(), QStringLiteral("Membro:"));
    memberCaption->setBuddy(member);
    memberRow->addWidget(memberCaption);
    memberRow->addWidget(member, 1);
    printRows->addLayout(memberRow);
    auto* buttons = new QHBoxLayout;
    // Each button's object name is the one the bindings below attach handlers to, so renaming a
    // button means renaming its binding too.
    buttons->addWidget(namedButton(printing, QStringLiteral("cmdCartaTransferencia"),
                                   QStringLiteral("Carta de Transferência")));
    buttons->addWidget(namedButton(printing, QStringLiteral("cmdCertificadoBatismo"),
                                   QStringLiteral("Certificado de Batismo")));
    buttons->addWidget(namedButton(printing, QStringLiteral("cmdCertificadoProfissao"),
                                   QStringLiteral("Certificado de Profissão de Fé")));
    buttons->addStretch();
    printRows->addLayout(buttons);

    QGroupBox* wording =
        namedGroup(this, QStringLiteral("FrameTexto"), QStringLiteral("Texto dos documentos"));
    auto* wordingRows = new QVBoxLayout(wording);
    auto* documentRow = new QHBoxLayout;
    QComboBox* document = namedCombo(wording, QStringLiteral("CBDocumento"), false);
    QLabel* documentCaption = namedLabel(wording, QString(), QStringLiteral("Documento:"));
    documentCaption->setBuddy(document);
    documentRow->addWidget(documentCaption);
    documentRow->addWidget(document, 1);
    wordingRows->addLayout(documentRow);
    // The wording is edited here. Its stretch of 1 gives it the group's spare height.
    auto* text = new QPlainTextEdit(wording);
    text->setObjectName(QStringLiteral("txtTextoDocumento"));
    text->setMinimumHeight(220);
    wordingRows->addWidget(text, 1);
    // The label is created with no text. Word wrap keeps whatever text it is later given from
    // widening the window.
    QLabel* fields = namedLabel(wording, QStringLiteral("LblCampos"));
    fields->setWordWrap(true);
    wordingRows->addWidget(fields);
    // The stretch pushes both buttons to the right edge.
    auto* keep = new QHBoxLayout;
    keep->addStretch();
    keep->addWidget(
        namedButton(wording, QStringLiteral("cmdTextoPadrao"), QStringLiteral("Texto padrão")));
    keep->addWidget(
        namedButton(wording, QStringLiteral("cmdGravarTexto"), QStringLiteral("Gravar texto")));
    wordingRows->addLayout(keep);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printing);
    // Only the wording group stretches, so the printing group keeps its natural height as the
    // window grows.
    layout->addWidget(wording, 1);
    resize(820, 600);

    UsrDocumentos& screen = logic();
    FormBinder& bind = binder();
    // The lambda captures bind by reference, which holds because it is only called within this
    // constructor. The event name is the control name plus "_Click": "cmdGravarTexto" gives
    // "cmdGravarTexto_Click".
    const auto click = [&bind](const QString& control, const std::function<void()>& event) {
        bind.onClicked(control, control + QStringLiteral("_Click"), event);
    };
    click(QStringLiteral("cmdCartaTransferencia"),
          [&screen] { screen.cmdCartaTransferencia_Click(); });
    click(QStringLiteral("cmdCertificadoBatismo"),
          [&screen] { screen.cmdCertificadoBatismo_Click(); });
    click(QStringLiteral("cmdCertificadoProfissao"),
          [&screen] { screen.cmdCertificadoProfissao_Click(); });
    click(QStringLiteral("cmdGravarTexto"), [&screen] { screen.cmdGravarTexto_Click(); });
    click(QStringLiteral("cmdTextoPadrao"), [&screen] { screen.cmdTextoPadrao_Click(); });
    // The document chooser is bound with onActivated rather than onClicked, but still under the
    // name CBDocumento_Click.
    bind.onActivated(QStringLiteral("CBDocumento"), QStringLiteral("CBDocumento_Click"),
                     [&screen] { screen.CBDocumento_Click(); });
}

DocumentosWindow::~DocumentosWindow() = default;

UsrDocumentos& DocumentosWindow::logic() {
    // The cast holds because the constructor gave the base a UsrDocumentos as its logic.
    return static_cast<UsrDocumentos&>(screen());
}

void DocumentosWindow::load() {
    // Form_Load runs through the binder under that event name, the same way the handlers do.
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
