/*
 * Builds the movements window over a UsrMovimentacao screen: a two-column grid of kind options,
 * one place where the chosen kind's member combo shows, one place holding each kind's input group,
 * a year field with Record and Clear, and the list of active members. Widgets get fixed object
 * names here. The constructor routes the kind options, both buttons and the four date pickers
 * through the form binder to methods of the logic. It also gives the logic a callback that prints
 * a transfer letter in a preview parented to this window, and load runs the logic's Form_Load.
 */
#include "ui/movimentacao_window.h"

#include "members/usr_movimentacao.h"
#include "reports/member_documents.h"
#include "ui/date_input.h"
#include "ui/field_behaviour_binder.h"
#include "ui/form_binder.h"
#include "ui/program_session.h"
#include "ui/report_preview_dialog.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorina {
namespace {

// Caption shared by the minute field of all four input groups.
const QString kMinuteCaption = QStringLiteral("Ata nº.............");

// Pairs an option's object name with its caption; Option5 and Option6 are not here, as they are
// the two choices inside the Frame3 group.
struct KindCaption {
    const char16_t* option;
    const char16_t* caption;
};

// The order sets placement in buildKinds: the first four fill the first column, the next four the
// second.
constexpr KindCaption kKindCaptions[] = {
    {u"Option1", u"Profissão de Fé e Batismo"},
    {u"Option2", u"Transferências"},
    {u"Option3", u"Exclusão ou Rol em Separado"},
    {u"Option4", u"Reativação de Membro"},
    {u"Option7", u"Exclusão de Membro do Rol em Separado"},
    {u"Option8", u"Falecimento"},
    {u"Option10", u"Membro em disciplina"},
    {u"Option12", u"Restauração"},
};

// Creates a hidden, untitled group with a form layout and hands that layout back through form, so
// the caller adds rows to it; form->parentWidget() gives back the group.
QGroupBox* inputGroup(QWidget* parent, const QString& name, QFormLayout*& form) {
    auto* group = namedGroup(parent, name, QString());
    form = new QFormLayout(group);
    group->hide();
    return group;
}

}  // namespace

MovimentacaoWindow::MovimentacaoWindow(ProgramSession& session, QWidget* parent)
    : ScreenWindow(std::make_unique<UsrMovimentacao>(session.context()), session, parent) {
    // The transfer letter is offered right after a transfer, in a preview over this window.
    auto viewer = std::make_shared<PreviewReportViewer>(session.prompt(), session.store(),
                                                        session.context().today);
    // The viewer is shared into the callback, so it lives as long as the logic keeps that
    // callback; the date is read through today() when a letter is printed, not when the window is
    // built.
    viewer->setParentWindow(this);
    static_cast<UsrMovimentacao&>(screen()).offerTransferLetter([viewer, &session](qint64 member) {
        printMemberDocument(session.store(), session.prompt(), *viewer,
                            DocumentKind::TransferLetter, member, session.context().today());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(namedLabel(this, QStringLiteral("LblAno"), QStringLiteral("Ano:")));
    auto* year = namedLineEdit(this, QStringLiteral("ano"));
    year->setReadOnly(true);
    year->setFocusPolicy(Qt::NoFocus);  // it shows the year of the date; nothing is typed there
    year->setMaximumWidth(70);
    buttons->addWidget(year);
    buttons->addStretch();
    buttons->addWidget(namedButton(this, UsrMovimentacao::kRecord, QStringLiteral("Gravar"),
                                   QStringLiteral("Grava a movimentação escolhida")));
    buttons->addWidget(namedButton(this, UsrMovimentacao::kClear, QStringLiteral("Limpar")));

    // Column 0 holds the member code and is hidden; the MEMBRO and ROL columns are set to 320 and
    // 80 pixels.
    auto* list = namedList(this, UsrMovimentacao::kActiveList, 4);
    list->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("MEMBRO"),
                           QStringLiteral("ROL"), QStringLiteral("CONGREGA")});
    list->setColumnHidden(0, true);
    list->header()->resizeSection(1, 320);
    list->header()->resizeSection(2, 80);
    list->setMinimumHeight(180);

    // Top to bottom: kinds, member combo, inputs, buttons, caption and list; stretch factor 1
    // gives the list any extra height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKinds());
    layout->addWidget(buildMemberLists());
    layout->addWidget(buildInputs());
    layout->addLayout(buttons);
    layout->addWidget(
        namedLabel(this, QStringLiteral("LblAtivos"), QStringLiteral("Membros ativos")));
    layout->addWidget(list, 1);
    setMinimumWidth(620);
    attachFieldBehaviours(this, screen().name());

    UsrMovimentacao& logic = this->logic();
    FormBinder& bind = binder();
    // Each kind option is bound under a handler name formed from its object name, e.g. Option2
    // becomes Option2_Click, and passes that name to optionClicked.
    for (const QString& option : UsrMovimentacao::kindOptions()) {
        bind.onClicked(option, option + QStringLiteral("_Click"),
                       [&logic, option] { logic.optionClicked(option); });
    }
    // Record reaches cmdCadMovimentacao_Click only when refusesTypedInput returns false; otherwise
    // the click does nothing.
    bind.onClicked(UsrMovimentacao::kRecord, QStringLiteral("cmdCadMovimentação_Click"), [&logic] {
        if (!logic.refusesTypedInput()) {
            logic.cmdCadMovimentacao_Click();
        }
    });
    bind.onClicked(UsrMovimentacao::kClear, QStringLiteral("Cmdlimpar_Click"),
                   [&logic] { logic.Cmdlimpar_Click(); });
    // These are the names of the pickers created in buildInputs; each change passes the picker's
    // name to datePickerChanged.
    for (const QString& picker : {QStringLiteral("DTPicker1"), QStringLiteral("DTPArrolamento"),
                                  QStringLiteral("DTPicker2"), QStringLiteral("DTPicker3")}) {
        bind.onDateChanged(picker, picker + QStringLiteral("_Change"),
                           [&logic, picker] { logic.datePickerChanged(picker); });
    }
}

QWidget* MovimentacaoWindow::buildKinds() {
    auto* group = namedGroup(this, QStringLiteral("FrameMovimentacao"),
                             QStringLiteral("Movimentação e Alteração de Memebros"));
    auto* grid = new QGridLayout(group);
    int index = 0;
    // Position comes from the index: row index % 4, column index / 4, so Option7 at index 4 goes
    // to row 0, column 1, and Option12 at index 7 to row 3, column 1.
    for (const KindCaption& kind : kKindCaptions) {
        grid->addWidget(
            namedOption(group, QString::fromUtf16(kind.option), QString::fromUtf16(kind.caption)),
            index % 4, index / 4);
        ++index;
    }
    return group;
}

QWidget* MovimentacaoWindow::buildMemberLists() {
    auto* group = namedGroup(this, UsrMovimentacao::kMemberGroup, QString());
    // Each kind has its own list of members; they share one place, one showing at a time.
    auto* row = new QGridLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Nome do Membro...."), group), 0, 0);
    // All five combos go into the same cell, row 0, column 1, one over another; column 1 stretches
    // so the visible one takes the width beside the caption.
    for (const QString& name :
         {QStringLiteral("CBMembroProfesso"), QStringLiteral("CBMembroTransferência"),
          QStringLiteral("CbMembroExclusão"), QStringLiteral("CBMembroInativo"),
          QStringLiteral("CBMembroRol")}) {
        QComboBox* combo = namedCombo(group, name, true);
        combo->setMinimumWidth(380);
        combo->setMaxVisibleItems(20);
        row->addWidget(combo, 0, 1);
    }
    row->setColumnStretch(1, 1);
    group->hide();
    // Hidden until a kind is chosen, it keeps its room so the inputs and the list stay put.
    keepPlaceWhenHidden(group);
    return group;
}

// The inputs of each kind of movement, of which one shows at a time: they share one place,
// as large as the largest, so choosing another kind moves nothing.
QWidget* MovimentacaoWindow::buildInputs() {
    auto* inputs = new QWidget(this);
    auto* place = new QGridLayout(inputs);
    place->setContentsMargins(0, 0, 0, 0);
    QFormLayout* form = nullptr;

    // Each inputGroup call overwrites form with the new group's layout, so a group's rows are
    // added before the next call; all four groups go into cell 0,0 of the same grid.
    place->addWidget(inputGroup(inputs, QStringLiteral("Frame2"), form), 0, 0);
    QWidget* group = form->parentWidget();
    form->addRow(QStringLiteral("Data da Profissão de Fé e Batismo"),
                 namedDatePicker(group, QStringLiteral("DTPicker1"),
                                 QStringLiteral("Data da Profissão de Fé e Batismo")));
    form->addRow(kMinuteCaption, namedCombo(group, QStringLiteral("Text1"), true));

    place->addWidget(inputGroup(inputs, QStringLiteral("Frame5"), form), 0, 0);
    group = form->parentWidget();
    form->addRow(QStringLiteral("Data expedição de Carta  de Transferência..."),
                 namedDatePicker(group, QStringLiteral("DTPArrolamento"),
                                 QStringLiteral("Data da Carta de Transferência")));
    form->addRow(kMinuteCaption, namedCombo(group, QStringLiteral("txtAta"), true));
    form->addRow(QStringLiteral("Transferido para a Igreja........"),
                 namedLineEdit(group, QStringLiteral("Text3")));

    // The exclusion group puts its two options, Exclusão and Rol em Separado, above its date and
    // minute rows; LblDataFrame3 is created with no text.
    place->addWidget(inputGroup(inputs, QStringLiteral("Frame3"), form), 0, 0);
    group = form->parentWidget();
    auto* choices = new QHBoxLayout;
    choices->addWidget(namedOption(group, QStringLiteral("Option5"), QStringLiteral("Exclusão")));
    choices->addWidget(
        namedOption(group, QStringLiteral("Option6"), QStringLiteral("Rol em Separado")));
    choices->addStretch();
    form->addRow(choices);
    form->addRow(namedLabel(group, QStringLiteral("LblDataFrame3")),
                 namedDatePicker(group, QStringLiteral("DTPicker2"), QStringLiteral("Data")));
    form->addRow(namedLabel(group, QStringLiteral("LblAtaFrame3"), kMinuteCaption),
                 namedCombo(group, QStringLiteral("Text2"), true));

    place->addWidget(inputGroup(inputs, QStringLiteral("Frame4"), form), 0, 0);
    group = form->parentWidget();
    form->addRow(
        QStringLiteral("Data da Reativação de Membro........................"),
        namedDatePicker(group, QStringLiteral("DTPicker3"), QStringLiteral("Data da Reativação")));
    form->addRow(kMinuteCaption, namedCombo(group, QStringLiteral("Text4"), true));
    keepPlacesWhenHidden(inputs);
    return inputs;
}

// The cast holds because the constructor builds the screen as a UsrMovimentacao.
UsrMovimentacao& MovimentacaoWindow::logic() {
    return static_cast<UsrMovimentacao&>(screen());
}

// The logic's Form_Load runs through the binder under the form_load name.
void MovimentacaoWindow::load() {
    binder().run(QStringLiteral("form_load"), [this] { logic().Form_Load(); });
}

}  // namespace velorina
