/*
 * Builds the Sunday-school attendance window: class and quarter choosers, a day row, an
 * AttendanceGrid whose day columns start at S::kFirstDayColumn, the day's figures and the print
 * buttons, all driven by the UsrEscolaDominical logic the base owns. Controls take their object
 * names from the logic's constants, and handlers run through the FormBinder under event names.
 * After each step that can change the grid, followChosenColumn puts the grid's cursor on the
 * column the logic has chosen. Those steps are choosing a class or quarter, adding, removing or
 * saving a day, toggling or moving in the grid, loading, and closing a register opened from here.
 */
#include "sundayschool/usr_escola_dominical.h"
#include "ui/attendance_grid.h"
#include "ui/date_input.h"
#include "ui/escola_dominical_windows.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorina {
namespace {

using S = UsrEscolaDominical;

// Creates the numeric fields for visitors, Bibles and offering: each is fixed at 80 pixels and
// right-aligned.
QLineEdit* figureField(QWidget* parent, const QString& name) {
    QLineEdit* field = namedLineEdit(parent, name);
    field->setFixedWidth(80);
    field->setAlignment(Qt::AlignRight);
    return field;
}

}  // namespace

// The viewer is created before the base, because the logic built in the private constructor's base
// initialiser needs a reference to it.
EscolaDominicalWindow::EscolaDominicalWindow(ProgramSession& session, QWidget* parent)
    : EscolaDominicalWindow(session, parent,
                            std::make_unique<PreviewReportViewer>(session.prompt(), session.store(),
                                                                  session.context().today)) {}

// Only the pointer moves into viewer_, so the reference the logic received still names the same
// viewer.
EscolaDominicalWindow::EscolaDominicalWindow(ProgramSession& session, QWidget* parent,
                                             std::unique_ptr<PreviewReportViewer> viewer)
    : ScreenWindow(std::make_unique<S>(session.context(), *viewer), session, parent),
      viewer_(std::move(viewer)) {
    viewer_->setParentWindow(this);
    // The title is read from the logic's form once the logic's constructor has run.
    setWindowTitle(screen().form().text(QStringLiteral("Caption")));

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Classe:"), this));
    QComboBox* classes = namedCombo(this, S::kClass, false);
    classes->setMinimumWidth(240);
    choice->addWidget(classes);
    choice->addWidget(new QLabel(QStringLiteral("Trimestre:"), this));
    choice->addWidget(namedCombo(this, S::kQuarter, false));
    choice->addStretch();
    // The two register buttons are connected further down by looking them up by name, not through
    // the binder.
    choice->addWidget(namedButton(this, S::kClasses, QStringLiteral("Classes"),
                                  QStringLiteral("Cadastro das classes e dos professores")));
    choice->addWidget(namedButton(this, S::kStudents, QStringLiteral("Alunos"),
                                  QStringLiteral("Cadastro dos alunos e das matrículas")));

    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("Data da aula:"), this));
    days->addWidget(namedDatePicker(this, S::kDay, QStringLiteral("Data da aula")));
    days->addWidget(namedButton(this, S::kAddDay, QStringLiteral("Incluir data"),
                                QStringLiteral("Abre na grade uma coluna para o dia, "
                                               "em qualquer dia da semana")));
    days->addWidget(namedButton(this, S::kRemoveDay, QStringLiteral("Excluir data")));
    days->addStretch();
    days->addWidget(new QLabel(
        QStringLiteral("Setas: mudar de aluno ou de dia · Espaço: marcar presença"), this));

    // Column 0 holds the names; followChosenColumn later widens it.
    grid_ = new AttendanceGrid(S::kFirstDayColumn, this);
    grid_->setObjectName(S::kGrid);
    // Because the last section does not stretch, every day column keeps its 52-pixel default
    // however wide the window is.
    grid_->header()->setStretchLastSection(false);
    grid_->header()->setDefaultSectionSize(52);
    grid_->header()->setDefaultAlignment(Qt::AlignCenter);
    grid_->setMinimumHeight(220);
    // The cell the keyboard is on stands out within its row.
    grid_->setStyleSheet(QStringLiteral(
        "QTreeView::item:focus { background: #ffe680; color: black; border: 1px solid #806000; }"));

    auto* day = new QHBoxLayout;
    QLabel* caption = namedLabel(this, S::kDayCaption);
    caption->setMinimumWidth(320);
    day->addWidget(caption);
    day->addStretch();
    day->addWidget(new QLabel(QStringLiteral("Visitantes:"), this));
    day->addWidget(figureField(this, S::kVisitors));
    day->addWidget(new QLabel(QStringLiteral("Bíblias:"), this));
    day->addWidget(figureField(this, S::kBibles));
    day->addWidget(new QLabel(QStringLiteral("Oferta (R$):"), this));
    day->addWidget(figureField(this, S::kOffering));
    day->addWidget(namedButton(this, S::kSaveDay, QStringLiteral("Gravar dia")));

    auto* prints = new QHBoxLayout;
    prints->addWidget(namedButton(this, S::kSheet, QStringLiteral("Folha de chamada"),
                                  QStringLiteral("Folha do trimestre da classe, com quadros "
                                                 "para marcar à mão")));
    prints->addWidget(namedButton(this, S::kSummary, QStringLiteral("Resumo do trimestre"),
                                  QStringLiteral("Matriculados, frequência média, visitantes e "
                                                 "ofertas de cada classe e da escola")));
    prints->addStretch();
    prints->addWidget(new QLabel(QStringLiteral("Mês:"), this));
    prints->addWidget(namedCombo(this, S::kMonth, false));
    prints->addWidget(namedButton(this, S::kBirthdays, QStringLiteral("Aniversariantes do mês")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(days);
    // Only the grid takes spare height.
    layout->addWidget(grid_, 1);
    layout->addLayout(day);
    layout->addLayout(prints);
    resize(1000, 600);

    // The this-> is needed because the name logic already means the reference being declared
    // inside its own initialiser, so a bare logic() would not call the member function.
    S& logic = this->logic();
    FormBinder& bind = binder();
    bind.onActivated(S::kClass, QStringLiteral("CbClasse_Click"), [this, &logic] {
        logic.CbClasse_Click();
        followChosenColumn();
    });
    bind.onActivated(S::kQuarter, QStringLiteral("CbTrimestre_Click"), [this, &logic] {
        logic.CbTrimestre_Click();
        followChosenColumn();
    });
    // When refusesTypedInput returns true, nothing is added and the cursor is not moved. The same
    // guard applies to saving a day.
    bind.onClicked(S::kAddDay, QStringLiteral("cmdIncluirData_Click"), [this, &logic] {
        if (logic.refusesTypedInput()) {
            return;
        }
        logic.cmdIncluirData_Click();
        followChosenColumn();
    });
    bind.onClicked(S::kRemoveDay, QStringLiteral("cmdExcluirData_Click"), [this, &logic] {
        logic.cmdExcluirData_Click();
        followChosenColumn();
    });
    bind.onClicked(S::kSaveDay, QStringLiteral("cmdGravarAula_Click"), [this, &logic] {
        if (logic.refusesTypedInput()) {
            return;
        }
        logic.cmdGravarAula_Click();
        followChosenColumn();
    });
    // These three handlers only print, so they do not call followChosenColumn.
    bind.onClicked(S::kSheet, QStringLiteral("cmdFolha_Click"),
                   [&logic] { logic.cmdFolha_Click(); });
    bind.onClicked(S::kSummary, QStringLiteral("cmdResumo_Click"),
                   [&logic] { logic.cmdResumo_Click(); });
    bind.onClicked(S::kBirthdays, QStringLiteral("cmdAniversariantes_Click"),
                   [&logic] { logic.cmdAniversariantes_Click(); });
    // namedButtonAt finds these buttons by the object names given above. openRegister runs the
    // logic's opener under the register's screen name.
    connect(namedButtonAt(S::kClasses), &QPushButton::clicked, this,
            [this] { openRegister(QStringLiteral("UsrEscolaClasses"), &S::cmdClasses_Click); });
    connect(namedButtonAt(S::kStudents), &QPushButton::clicked, this,
            [this] { openRegister(QStringLiteral("UsrEscolaAlunos"), &S::cmdAlunos_Click); });
    // A toggle runs under GridChamada_KeyPress with both row and column. The cursor is then placed
    // again from the logic's chosen column.
    connect(grid_, &AttendanceGrid::cellToggled, this, [this, &logic](int row, int column) {
        binder().run(QStringLiteral("GridChamada_KeyPress"),
                     [&logic, row, column] { logic.cellToggled(row, column); });
        followChosenColumn();
    });
    // A move passes only the column to the logic. followChosenColumn then keeps the grid's current
    // row.
    connect(grid_, &AttendanceGrid::cellMoved, this, [this, &logic](int column) {
        binder().run(QStringLiteral("GridChamada_CellChanged"),
                     [&logic, column] { logic.cellChosen(column); });
        followChosenColumn();
    });
}

EscolaDominicalWindow::~EscolaDominicalWindow() = default;

UsrEscolaDominical& EscolaDominicalWindow::logic() {
    return static_cast<UsrEscolaDominical&>(screen());
}

QPushButton* EscolaDominicalWindow::namedButtonAt(const QString& name) {
    // findChild searches all descendants by object name and returns nullptr when none matches.
    return findChild<QPushButton*>(name);
}

void EscolaDominicalWindow::load() {
    binder().run(QStringLiteral("Form_Load"), [this] { logic().Form_Load(); });
    // After Form_Load runs, the cursor is put on the logic's chosen column.
    followChosenColumn();
}

// The register opens over this window; when it goes, what it changed shows here.
void EscolaDominicalWindow::openRegister(const QString& screen,
                                         void (UsrEscolaDominical::*open)()) {
    // The opener is a pointer to a UsrEscolaDominical member, such as &S::cmdClasses_Click, called
    // on this window's logic.
    binder().run(screen, [this, open] { (logic().*open)(); });
    // The refresh is tied only to a window the session holds under that name after the opener
    // runs. If there is none, nothing refreshes later.
    if (ScreenWindow* opened = session_.window(screen)) {
        // With this window as the context, the connection is dropped if this window is destroyed
        // before the register.
        connect(opened, &QObject::destroyed, this, [this] {
            // The refresh runs under Form_Activate, so what the register changed is read back
            // before the cursor is placed again.
            binder().run(QStringLiteral("Form_Activate"), [this] { logic().refresh(); });
            followChosenColumn();
        });
    }
}

void EscolaDominicalWindow::followChosenColumn() {
    // The names get room, whatever the days shown.
    if (grid_->header()->count() > 0 && grid_->header()->sectionSize(0) < 260) {
        grid_->header()->resizeSection(0, 260);
    }
    // If the column is below 0 or the model has no rows, the cursor is not moved.
    const int column = logic().chosenColumn();
    // With no valid current index the first row is used: a chosen column of 3 with no current cell
    // puts the cursor at row 0, column 3.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    if (column >= 0 && grid_->model()->rowCount() > 0) {
        grid_->setCurrentCell(row, column);
    }
}

}  // namespace velorina
