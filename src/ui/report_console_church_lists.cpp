/*
 * Lays out the report console's lists of the church's people and connects them to the
 * UsrRelAniversarioSede screen. Each kind is added to ReportKinds as a select button, a print
 * button and a filter page, which ReportKinds shows when the kind is chosen. The preview lists are
 * added hidden under the console, and wireChurchLists routes every click and combo choice to the
 * screen through the FormBinder. The three functions build and wire controls by the same names, so
 * a name changed in one must change in the others.
 */
#include "ui/report_console_church_lists.h"

#include "reports/usr_rel_aniversario_sede.h"
#include "ui/form_binder.h"
#include "ui/report_console_parts.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorina {
namespace {

// The control name and caption of one inactive-member option.
struct InactiveOption {
    const char16_t* name;
    const char16_t* caption;
};

// Both building and wiring walk this table, so every option built gets a handler. Its order sets
// the option's cell: entry i goes to row i/2 and column i%2, so the fourth entry goes to row 1,
// column 1.
constexpr InactiveOption kInactiveOptions[] = {
    {u"Option1", u"Ex-Pastor da Igreja"}, {u"Option3", u"Membro transferido"},
    {u"Option4", u"Membro excluído"},     {u"Option6", u"Membro Rol em Separado"},
    {u"Option7", u"Membro falecido"},     {u"Option8", u"Membro em disciplina"},
};

// A filter page of one group box holding a single labelled combo box.
QGroupBox* filterOf(QWidget* console, const QString& title, const QString& label,
                    const QString& combo) {
    auto* form = new QFormLayout;
    form->addRow(label, filterCombo(console, combo));
    return filterBox(console, title, form);
}

}  // namespace

void addChurchListKinds(QWidget* console, ReportKinds& kinds) {
    // Each kind has a select button with its own caption and a print button captioned "Imprimir".
    const auto button = [console](const char16_t* name, const char16_t* caption) {
        return namedButton(console, QString::fromUtf16(name), QString::fromUtf16(caption));
    };
    const auto print = [console](const char16_t* name) {
        return namedButton(console, QString::fromUtf16(name), QStringLiteral("Imprimir"));
    };
    kinds.addKind(button(u"ChameleonBtn1", u"Relação de Dizimistas"), print(u"imprimirdizimistas"),
                  filterOf(console, QStringLiteral("Dízimos e Ofertas"), QStringLiteral("LOCAL:"),
                           QStringLiteral("CBDizimos")));

    // The kinds of inactive members show once the kind is chosen; hidden, they keep their
    // room, so nothing moves when they come and go.
    QFrame* frame4 = namedFrame(console, QStringLiteral("Frame4"));
    auto* options = new QGridLayout(frame4);
    options->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const InactiveOption& option : kInactiveOptions) {
        options->addWidget(namedOption(frame4, QString::fromUtf16(option.name),
                                       QString::fromUtf16(option.caption)),
                           index / 2, index % 2);
        ++index;
    }
    // The empty third column takes the extra width, so the two columns of options stay on the
    // left.
    options->setColumnStretch(2, 1);
    keepPlaceWhenHidden(frame4);
    frame4->hide();
    auto* inactive = new QVBoxLayout;
    inactive->addWidget(frame4);
    kinds.addKind(button(u"ChameleonBtn12", u"Inativos e Movimentação"), print(u"imprimirinativos"),
                  filterBox(console, QStringLiteral("Inativos"), inactive));

    kinds.addKind(button(u"ChameleonBtn2", u"Oficiais"), print(u"imprimioficiais"),
                  filterOf(console, QStringLiteral("Oficiais"), QStringLiteral("Cargo:"),
                           QStringLiteral("CBTipo")));
    kinds.addKind(button(u"ChameleonBtn4", u"Pastores"), print(u"imprimipastores"),
                  filterOf(console, QStringLiteral("Pastores"), QStringLiteral("Campo:"),
                           QStringLiteral("CBCampo")));
    // The statistics sheet opens in a window of its own.
    kinds.addKind(button(u"ChameleonBtnEst", u"Estatísticas Presbitério"),
                  print(u"ChameleonBtnEstat"), nullptr);
}

void addChurchListPreviews(QWidget* console, QVBoxLayout* lists) {
    // Hidden until their kind shows them; one shows at a time.
    const std::pair<QString, int> previews[] = {{UsrRelAniversarioSede::kLstDizimistas, 3},
                                                {UsrRelAniversarioSede::kLstOficiais, 5},
                                                {UsrRelAniversarioSede::kLstPastores, 6},
                                                {UsrRelAniversarioSede::kLstMembrosTransf, 5},
                                                {UsrRelAniversarioSede::kLstMembrosExcluidos, 4},
                                                {UsrRelAniversarioSede::kLstMembrosRol, 4}};
    for (const auto& [name, columns] : previews) {
        RowList* list = previewList(console, name, columns, {});
        list->hide();
        // Every list gets stretch 1, so the one that is visible takes the free height.
        lists->addWidget(list, 1);
    }
}

void wireChurchLists(FormBinder& bind, UsrRelAniversarioSede& screen) {
    // Each button's procedure name is its control name followed by "_Click".
    const auto click = [&bind](const QString& control, const std::function<void()>& event) {
        bind.onClicked(control, control + QStringLiteral("_Click"), event);
    };
    click(QStringLiteral("ChameleonBtn1"), [&screen] { screen.ChameleonBtn1_Click(); });
    click(QStringLiteral("imprimirdizimistas"), [&screen] { screen.imprimirdizimistas_Click(); });
    click(QStringLiteral("ChameleonBtn12"), [&screen] { screen.ChameleonBtn12_Click(); });
    click(QStringLiteral("imprimirinativos"), [&screen] { screen.imprimirinativos_Click(); });
    // Every inactive option goes to one handler, which gets the option's name to tell them apart.
    for (const InactiveOption& option : kInactiveOptions) {
        const QString name = QString::fromUtf16(option.name);
        click(name, [&screen, name] { screen.inactiveOptionClicked(name); });
    }
    click(QStringLiteral("ChameleonBtn2"), [&screen] { screen.ChameleonBtn2_Click(); });
    click(QStringLiteral("imprimioficiais"), [&screen] { screen.imprimioficiais_Click(); });
    click(QStringLiteral("ChameleonBtn4"), [&screen] { screen.ChameleonBtn4_Click(); });
    click(QStringLiteral("imprimipastores"), [&screen] { screen.imprimipastores_Click(); });
    click(QStringLiteral("ChameleonBtnEst"), [&screen] { screen.ChameleonBtnEst_Click(); });
    click(QStringLiteral("ChameleonBtnEstat"), [&screen] { screen.ChameleonBtnEstat_Click(); });
    // The combo boxes report choosing an entry, but under "_Click" procedure names.
    bind.onActivated(QStringLiteral("CBDizimos"), QStringLiteral("CBDizimos_Click"),
                     [&screen] { screen.CBDizimos_Click(); });
    bind.onActivated(QStringLiteral("CBTipo"), QStringLiteral("CBTipo_Click"),
                     [&screen] { screen.CBTipo_Click(); });
    bind.onActivated(QStringLiteral("CBCampo"), QStringLiteral("CBCampo_Click"),
                     [&screen] { screen.CBCampo_Click(); });
}

}  // namespace velorina
