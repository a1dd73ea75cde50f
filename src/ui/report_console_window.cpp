/*
 * Builds the report console window and routes its controls to the UsrRelAniversarioSede screen
 * logic. A PreviewReportViewer is made first and handed to the logic by reference, while the
 * window keeps ownership of it in viewer_. layOut then creates every control under a fixed object
 * name. wire binds those same names to the logic's handlers, and load runs the logic's Form_Load.
 * The names in layOut, in wire and in the logic's own constants must agree, since wire refers to
 * controls only by name.
 */
#include "ui/report_console_window.h"

#include "reports/usr_rel_aniversario_sede.h"
#include "ui/date_input.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_console_church_lists.h"
#include "ui/report_console_parts.h"
#include "ui/report_preview_dialog.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velorina {
namespace {

// A value the user reads but cannot type into or tab to. It is capped at 80 pixels so it sits
// beside its label in a grid cell.
QLineEdit* readOnlyField(QWidget* parent, const QString& name) {
    QLineEdit* field = namedLineEdit(parent, name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(80);
    return field;
}

}  // namespace

// Makes the viewer from the session's prompt, store and today function, then delegates to the
// private constructor that takes it.
ReportConsoleWindow::ReportConsoleWindow(ProgramSession& session, QWidget* parent)
    : ReportConsoleWindow(session, parent,
                          std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                                session.context().today)) {}

// The logic gets a reference to *viewer before viewer_ takes ownership. Moving the unique_ptr
// leaves the viewer object where it is, so that reference still points at the object viewer_
// holds.
ReportConsoleWindow::ReportConsoleWindow(ProgramSession& session, QWidget* parent,
                                         std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<UsrRelAniversarioSede>(session.context(), *viewer), session,
                   parent),
      viewer_(std::move(viewer)) {
    // The parent is set here because the viewer had to exist before this window did. layOut must
    // precede wire, since wire binds controls by the names layOut gives them.
    viewer_->setParentWindow(this);
    layOut();
    wire();
}

ReportConsoleWindow::~ReportConsoleWindow() = default;

// The base keeps the logic as a generic screen. The cast holds because the constructor always
// passes a UsrRelAniversarioSede.
UsrRelAniversarioSede& ReportConsoleWindow::logic() {
    return static_cast<UsrRelAniversarioSede&>(screen());
}

void ReportConsoleWindow::layOut() {
    // Both helpers turn the UTF-16 literals into QStrings. Every print button shares the caption
    // "Imprimir" and differs only by name.
    const auto button = [this](const char16_t* name, const char16_t* caption) {
        return namedButton(this, QString::fromUtf16(name), QString::fromUtf16(caption));
    };
    const auto print = [this](const char16_t* name) {
        return namedButton(this, QString::fromUtf16(name), QStringLiteral("Imprimir"));
    };
    // Each addKind below pairs a selection button with its print button and a filter page.
    auto* kinds = new ReportKinds(this);

    // Birthdays and weddings share their list, and so their page of filters.
    auto* birthdayFilters = new QFormLayout;
    birthdayFilters->addRow(QStringLiteral("Mês:"), filterCombo(this, QStringLiteral("CBMes")));
    birthdayFilters->addRow(QStringLiteral("Congregação:"),
                            filterCombo(this, QStringLiteral("CBCongregacao2")));
    auto* weddingFilters = new QFormLayout;
    weddingFilters->addRow(QStringLiteral("Congregação:"),
                           filterCombo(this, QStringLiteral("Combo1")));
    weddingFilters->addRow(QStringLiteral("Mês do casamento:"),
                           filterCombo(this, QStringLiteral("Combo2")));
    // One page holds both filter boxes side by side. Both anniversary kinds below pass this same
    // widget, so choosing either one shows the same page. Zero margins keep this page aligned with
    // the single-box pages.
    auto* anniversaries = new QWidget(this);
    auto* anniversaryBoxes = new QHBoxLayout(anniversaries);
    anniversaryBoxes->setContentsMargins(0, 0, 0, 0);
    anniversaryBoxes->addWidget(
        filterBox(anniversaries, QStringLiteral("Aniversários"), birthdayFilters));
    anniversaryBoxes->addWidget(
        filterBox(anniversaries, QStringLiteral("Casamentos"), weddingFilters));
    kinds->addKind(button(u"cmdniversede", u"Aniversários de Nascimento"),
                   print(u"ImprimirAniversarios"), anniversaries);
    kinds->addKind(button(u"Casamentos", u"Aniversários de Casamento"), print(u"ImprimeCasamentos"),
                   anniversaries);

    // A five-column grid: labels in column 0, the congregation combo spanning columns 1–3, each
    // option row filling columns 1–3, and column 4 stretching so the controls stay packed to the
    // left.
    auto* memberFilters = new QGridLayout;
    memberFilters->addWidget(new QLabel(QStringLiteral("Congregação:"), this), 0, 0);
    memberFilters->addWidget(filterCombo(this, QStringLiteral("CBCongregacao")), 0, 1, 1, 3);
    memberFilters->addWidget(new QLabel(QStringLiteral("Sexo:"), this), 1, 0);
    memberFilters->addWidget(namedOption(this, QStringLiteral("OptTodos"), QStringLiteral("Todos")),
                             1, 1);
    memberFilters->addWidget(
        namedOption(this, QStringLiteral("OptHomens"), QStringLiteral("Homens")), 1, 2);
    memberFilters->addWidget(
        namedOption(this, QStringLiteral("OptMulheres"), QStringLiteral("Mulheres")), 1, 3);
    memberFilters->addWidget(new QLabel(QStringLiteral("Professos:"), this), 2, 0);
    memberFilters->addWidget(
        namedOption(this, QStringLiteral("OptTodosProfessos"), QStringLiteral("Todos")), 2, 1);
    memberFilters->addWidget(namedOption(this, QStringLiteral("OptSIM"), QStringLiteral("Sim")), 2,
                             2);
    memberFilters->addWidget(namedOption(this, QStringLiteral("OptNão"), QStringLiteral("Não")), 2,
                             3);
    memberFilters->addWidget(new QLabel(QStringLiteral("Total de membros:"), this), 3, 0);
    // "qUANTOS" shows the member total, which the user reads but does not edit.
    memberFilters->addWidget(readOnlyField(this, QStringLiteral("qUANTOS")), 3, 1);
    memberFilters->setColumnStretch(4, 1);
    kinds->addKind(button(u"relcr", u"Membros"), print(u"ImprimirMembros"),
                   filterBox(this, QStringLiteral("Membros"), memberFilters));

    auto* sheetFilters = new QFormLayout;
    sheetFilters->addRow(QStringLiteral("Membro:"), filterCombo(this, QStringLiteral("CBMembro3")));
    // The blank-sheet option takes a whole form row, with no label.
    sheetFilters->addRow(
        namedOption(this, QStringLiteral("OptFichaEm"), QStringLiteral("Ficha em branco")));
    kinds->addKind(button(u"ChameleonBtn8", u"Ficha do Membro"), print(u"ImprimirFicha"),
                   filterBox(this, QStringLiteral("Ficha do Membro"), sheetFilters));

    // The attendance list: the assembly's minutes and date, and the counts.
    auto* assembly = new QGridLayout;
    assembly->addWidget(new QLabel(QStringLiteral("Nº. da Ata da Assembléia"), this), 0, 0);
    assembly->addWidget(namedLineEdit(this, QStringLiteral("txtata")), 0, 1);
    assembly->addWidget(new QLabel(QStringLiteral("Data da Assembléia"), this), 0, 2);
    assembly->addWidget(namedDatePicker(this, QStringLiteral("DtpAssembleia"),
                                        QStringLiteral("Data da Assembléia")),
                        0, 3);
    assembly->addWidget(new QLabel(QStringLiteral("Membros professos:"), this), 1, 0);
    // "Text1" and "quorum" hold the professing-member count and the quorum as read-only fields.
    assembly->addWidget(readOnlyField(this, QStringLiteral("Text1")), 1, 1);
    assembly->addWidget(new QLabel(QStringLiteral("Quórum necessário:"), this), 1, 2);
    assembly->addWidget(readOnlyField(this, QStringLiteral("quorum")), 1, 3);
    kinds->addKind(button(u"ChameleonBtn10", u"Lista de Presença"), print(u"Imprimilista"),
                   filterBox(this, QStringLiteral("Assembléia"), assembly));

    // Adds the church lists' kinds to the same column and page stack. Their previews and bindings
    // come from addChurchListPreviews and wireChurchLists.
    addChurchListKinds(this, *kinds);

    // The chosen kind's list; one shows at a time, in a room kept for it.
    QFrame* frame2 = namedFrame(this, QStringLiteral("Frame2"));
    // Frame2 wraps the attendance list, which has 6 columns and no extra hidden column. Only the
    // first (code) column is hidden.
    auto* attendance = new QVBoxLayout(frame2);
    attendance->setContentsMargins(0, 0, 0, 0);
    attendance->addWidget(previewList(frame2, UsrRelAniversarioSede::kLstPresenca, 6, {}));
    auto* listArea = new QWidget(this);
    auto* lists = new QVBoxLayout(listArea);
    lists->setContentsMargins(0, 0, 0, 0);
    // Each list gets stretch 1 so they share the area. The anniversary list has 12 columns. The
    // member list has 9 and also hides column 6.
    lists->addWidget(previewList(listArea, UsrRelAniversarioSede::kLstAniversario, 12, {}), 1);
    lists->addWidget(previewList(listArea, UsrRelAniversarioSede::kLstMembros, 9, {6}), 1);
    lists->addWidget(frame2, 1);
    addChurchListPreviews(listArea, lists);
    // The area's minimum comes from Frame2's size hint, taken after every list has been added.
    listArea->setMinimumSize(frame2->minimumSizeHint());

    // Values the reports read but nobody edits.
    for (const char16_t* name : {u"CBIPB", u"CBSINODO", u"CBPRESBITERIO", u"CBIGREJA"}) {
        namedCombo(this, QString::fromUtf16(name), false)->hide();
    }
    for (const char16_t* name :
         {u"cbcodigo", u"CBcodmembro", u"cbdia", u"CBAno", u"Text2", u"Text4"}) {
        namedLineEdit(this, QString::fromUtf16(name))->hide();
    }
    // "LstDados" is a 25-column list that stays hidden.
    namedList(this, UsrRelAniversarioSede::kLstDados, 25)->hide();

    // The left column holds the kinds, a 12-pixel gap, the CSV export button, the two member
    // buttons side by side, and the documents button. A final stretch keeps them all at the top.
    auto* left = new QVBoxLayout;
    left->addWidget(kinds->column());
    left->addSpacing(12);
    left->addWidget(
        namedButton(this, QStringLiteral("cmdExportarCsv"), QStringLiteral("Exportar CSV…")));
    auto* people = new QHBoxLayout;
    people->addWidget(
        namedButton(this, QStringLiteral("cmdRolMembros"), QStringLiteral("Rol de Membros")));
    people->addWidget(namedButton(this, QStringLiteral("cmdDadosMembro"),
                                  QStringLiteral("Dados do membro (LGPD)")));
    left->addLayout(people);
    left->addWidget(namedButton(this, QStringLiteral("cmdDocumentos"),
                                QStringLiteral("Cartas e Certificados…")));
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(kinds->pages());
    right->addWidget(listArea, 1);
    // The right side gets stretch 1, so extra width goes to the filters and lists rather than to
    // the button column.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(1100, 660);
}

void ReportConsoleWindow::wire() {
    UsrRelAniversarioSede& screen = logic();
    FormBinder& bind = binder();
    // Names each handler after its control, so "relcr" is bound as "relcr_Click". The lambdas
    // capture the logic by reference, and the logic is held by the base.
    const auto click = [&bind](const QString& control, const std::function<void()>& event) {
        bind.onClicked(control, control + QStringLiteral("_Click"), event);
    };
    click(QStringLiteral("cmdniversede"), [&screen] { screen.cmdniversede_Click(); });
    click(QStringLiteral("ImprimirAniversarios"),
          [&screen] { screen.ImprimirAniversarios_Click(); });
    click(QStringLiteral("Casamentos"), [&screen] { screen.Casamentos_Click(); });
    click(QStringLiteral("ImprimeCasamentos"), [&screen] { screen.ImprimeCasamentos_Click(); });
    click(QStringLiteral("relcr"), [&screen] { screen.relcr_Click(); });
    click(QStringLiteral("ImprimirMembros"), [&screen] { screen.ImprimirMembros_Click(); });
    click(QStringLiteral("ChameleonBtn8"), [&screen] { screen.ChameleonBtn8_Click(); });
    click(QStringLiteral("ImprimirFicha"), [&screen] { screen.ImprimirFicha_Click(); });
    click(QStringLiteral("ChameleonBtn10"), [&screen] { screen.ChameleonBtn10_Click(); });
    click(QStringLiteral("Imprimilista"), [&screen] { screen.Imprimilista_Click(); });
    click(QStringLiteral("cmdExportarCsv"), [&screen] { screen.cmdExportarCsv_Click(); });
    click(QStringLiteral("cmdRolMembros"), [&screen] { screen.cmdRolMembros_Click(); });
    click(QStringLiteral("cmdDadosMembro"), [&screen] { screen.cmdDadosMembro_Click(); });
    click(QStringLiteral("cmdDocumentos"), [&screen] { screen.cmdDocumentos_Click(); });
    // All six options go to one handler, which receives the clicked option's name. The name is
    // captured by value because the loop variable does not outlive the loop.
    for (const char16_t* option :
         {u"OptTodos", u"OptHomens", u"OptMulheres", u"OptTodosProfessos", u"OptSIM", u"OptNão"}) {
        const QString name = QString::fromUtf16(option);
        click(name, [&screen, name] { screen.memberFilterClicked(name); });
    }
    // The congregation combo filters the same member list, so it reuses memberFilterClicked with
    // its own name. It is bound on activation, a user's choice in the combo.
    bind.onActivated(QStringLiteral("CBCongregacao"), QStringLiteral("CBCongregacao_Click"),
                     [&screen] { screen.memberFilterClicked(QStringLiteral("CBCongregacao")); });
    bind.onActivated(QStringLiteral("CBMes"), QStringLiteral("CBMes_Click"),
                     [&screen] { screen.CBMes_Click(); });
    bind.onActivated(QStringLiteral("CBCongregacao2"), QStringLiteral("CBCongregacao2_Click"),
                     [&screen] { screen.CBCongregacao2_Click(); });
    bind.onActivated(QStringLiteral("CBMembro3"), QStringLiteral("CBMembro3_Click"),
                     [&screen] { screen.CBMembro3_Click(); });
    // Header clicks on the anniversary list pass the clicked column's index to the logic.
    bind.onHeaderClicked(UsrRelAniversarioSede::kLstAniversario,
                         QStringLiteral("LstAniversario_ColumnClick"),
                         [&screen](int column) { screen.LstAniversario_ColumnClick(column); });
    wireChurchLists(bind, screen);
}

// Runs the logic's Form_Load through the binder under the name "Form_Load", once the window is
// built and wired.
void ReportConsoleWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
