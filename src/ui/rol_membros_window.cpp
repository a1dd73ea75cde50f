/*
 * Builds the "Rol de Membros" window and binds its controls to the UsrRolMembros logic. As in the
 * report console, a PreviewReportViewer is created, the logic gets a reference to it, and the
 * window keeps ownership in viewer_. The constructor lays out the three options, a six-column
 * list, a totals label and three buttons. It then binds each control by its name to a logic
 * method. load runs the logic's Form_Load once the window exists.
 */
#include "ui/rol_membros_window.h"

#include "reports/usr_rol_membros.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorina {

RolMembrosWindow::RolMembrosWindow(ProgramSession& session, QWidget* parent)
    : RolMembrosWindow(session, parent,
                       std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                             session.context().today)) {}

RolMembrosWindow::RolMembrosWindow(ProgramSession& session, QWidget* parent,
                                   std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<UsrRolMembros>(session.context(), *viewer), session, parent),
      viewer_(std::move(viewer)) {
    // Previews open over this window.
    viewer_->setParentWindow(this);
    setWindowTitle(QStringLiteral("Rol de Membros"));

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Membros:"), this));
    options->addWidget(namedOption(this, UsrRolMembros::kActive, QStringLiteral("Ativos")));
    options->addWidget(namedOption(this, UsrRolMembros::kInactive, QStringLiteral("Inativos")));
    options->addWidget(namedOption(this, UsrRolMembros::kAll, QStringLiteral("Todos")));
    options->addStretch();

    // The list has 6 columns. Column 0 is hidden, columns 1–4 get fixed pixel widths, and column 5
    // keeps the default width.
    RowList* list = namedList(this, UsrRolMembros::kList, 6);
    list->setColumnHidden(0, true);
    list->header()->resizeSection(1, 80);
    list->header()->resizeSection(2, 300);
    list->header()->resizeSection(3, 180);
    list->header()->resizeSection(4, 80);
    list->setMinimumSize(820, 400);

    // The totals label wraps, so a long summary grows downward instead of widening the window.
    QLabel* totals = namedLabel(this, UsrRolMembros::kTotals);
    totals->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdImprimirRol"), QStringLiteral("Imprimir")));
    buttons->addWidget(
        namedButton(this, QStringLiteral("cmdExportarRol"), QStringLiteral("Exportar CSV…")));
    buttons->addStretch();
    buttons->addWidget(namedButton(this, QStringLiteral("cmdFecharRol"), QStringLiteral("Fechar")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(list, 1);
    layout->addWidget(totals);
    layout->addLayout(buttons);

    UsrRolMembros& screen = logic();
    FormBinder& bind = binder();
    // Each option calls optionClicked with its own name, copied into the lambda. Its handler is
    // named after the option followed by "_Click".
    for (const QString& option :
         {UsrRolMembros::kActive, UsrRolMembros::kInactive, UsrRolMembros::kAll}) {
        bind.onClicked(option, option + QStringLiteral("_Click"),
                       [&screen, option] { screen.optionClicked(option); });
    }
    bind.onClicked(QStringLiteral("cmdImprimirRol"), QStringLiteral("cmdImprimirRol_Click"),
                   [&screen] { screen.cmdImprimirRol_Click(); });
    bind.onClicked(QStringLiteral("cmdExportarRol"), QStringLiteral("cmdExportarRol_Click"),
                   [&screen] { screen.cmdExportarRol_Click(); });
    bind.onClicked(QStringLiteral("cmdFecharRol"), QStringLiteral("cmdFecharRol_Click"),
                   [&screen] { screen.cmdFecharRol_Click(); });
}

RolMembrosWindow::~RolMembrosWindow() = default;

// The cast holds because the constructor always passes a UsrRolMembros.
UsrRolMembros& RolMembrosWindow::logic() {
    return static_cast<UsrRolMembros&>(screen());
}

// Runs Form_Load through the binder under the name "Form_Load".
void RolMembrosWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
