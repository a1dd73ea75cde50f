#include "ui/membros_window.h"

#include "members/member_listed_date.h"
#include "members/usr_cad_membros.h"
#include "societies/society_roll.h"
#include "ui/date_input.h"
#include "ui/form_binder.h"
#include "ui/member_photo_group.h"
#include "ui/program_session.h"
#include "ui/row_list.h"
#include "ui/window_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>

namespace velorina {
namespace {

const QStringList kOptions{
    QStringLiteral("OptionM"), QStringLiteral("OptionF"),       QStringLiteral("Option1"),
    QStringLiteral("Option2"), QStringLiteral("Option3"),       QStringLiteral("Option5"),
    QStringLiteral("Option4"), QStringLiteral("Opt1professo"),  QStringLiteral("Opt2professo"),
    QStringLiteral("Optsede"), QStringLiteral("Optcongregacao")};

// A list of digits only: a day takes two, a year four.
void digitsOnly(QComboBox* list, int digits) {
    list->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), list));
}

// Day, month and year lists and the picker that shows the same date, side by side.
QWidget* dateRow(QWidget* parent, const QString& day, const QString& month, const QString& year,
                 const QString& picker, const QString& caption, DateRange range) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QComboBox* dayList = namedCombo(row, day, true);
    dayList->setMinimumWidth(64);
    digitsOnly(dayList, 2);
    QComboBox* monthList = namedCombo(row, month, true);
    monthList->setMinimumWidth(130);
    QComboBox* yearList = namedCombo(row, year, true);
    yearList->setMinimumWidth(80);
    digitsOnly(yearList, 4);
    layout->addWidget(dayList);
    layout->addWidget(monthList);
    layout->addWidget(yearList);
    layout->addWidget(namedDatePicker(row, picker, caption, range));
    layout->addStretch();
    return row;
}

// A titled group of option buttons, with any extra control after them.
QGroupBox* optionGroup(QWidget* parent, const QString& name, const QString& title,
                       const std::vector<std::pair<QString, QString>>& options,
                       const std::function<QWidget*(QWidget*)>& extra = nullptr) {
    QGroupBox* group = namedGroup(parent, name, title);
    auto* layout = new QHBoxLayout(group);
    for (const auto& [option, caption] : options) {
        layout->addWidget(namedOption(group, option, caption));
    }
    if (extra) {
        layout->addWidget(extra(group), 1);
    }
    // The options keep their own width, so a click on one lands on its caption.
    layout->addStretch();
    return group;
}

// The internal societies the member belongs to: one check box each, in one line beside the
// date of admission, so the form keeps its height.
QWidget* societyBoxes(QWidget* parent) {
    QFrame* row = namedFrame(parent, QStringLiteral("FrameSociedades"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Sociedades:"), row));
    for (const QString& society : societyNames()) {
        auto* box = new QCheckBox(society, row);
        box->setObjectName(societyCheckBox(society));
        layout->addWidget(box);
    }
    layout->addStretch();
    return row;
}

// The loaded member's movements, newest first: a read-only list beside the member list,
// so the form grows no taller.
void addHistoryList(QWidget* window) {
    auto* members = window->findChild<RowList*>(QStringLiteral("LstMembros"));
    auto* outer = qobject_cast<QBoxLayout*>(window->layout());
    const int at = outer == nullptr || members == nullptr ? -1 : outer->indexOf(members);
    if (at < 0) {
        return;
    }
    auto* box = namedGroup(window, QStringLiteral("FrameHistorico"),
                           QStringLiteral("Movimentações do membro"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(4, 2, 4, 4);
    RowList* list = namedList(box, QStringLiteral("LstHistorico"), 4);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setColumnWidth(0, 170);
    list->setColumnWidth(1, 78);
    list->setColumnWidth(2, 40);
    inside->addWidget(list);
    box->setFixedWidth(430);
    const int stretch = outer->stretch(at);
    delete outer->takeAt(at);
    auto* row = new QHBoxLayout;
    row->addWidget(members, 1);
    row->addWidget(box);
    outer->insertLayout(at, row, stretch);
}

QWidget* memberFields(QWidget* window) {
    auto* panel = namedFrame(window, QStringLiteral("FrameCampos"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Four caption/field pairs a row; span counts pairs.
    const auto place = [grid](QWidget* caption, QWidget* field, int row, int pair, int span) {
        if (caption != nullptr) {
            grid->addWidget(caption, row, pair * 2);
        }
        grid->addWidget(field, row, pair * 2 + 1, 1, span * 2 - 1);
    };
    const auto label = [panel](const QString& text, QWidget* buddy,
                               const QString& name = QString()) {
        QLabel* caption = namedLabel(panel, name, text);
        caption->setBuddy(buddy);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return caption;
    };
    const auto edit = [panel](const QString& name) { return namedLineEdit(panel, name); };

    QComboBox* name = namedCombo(panel, QStringLiteral("CbMembro"), true);
    // Thousands of names: the box's width is not measured on them.
    name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    name->setMinimumContentsLength(30);
    place(label(QStringLiteral("Nome"), name), name, 0, 0, 2);
    QLineEdit* roll = edit(QStringLiteral("txtregistro"));
    place(label(QStringLiteral("Registro n."), roll), roll, 0, 2, 1);
    DateInput* registered =
        namedDatePicker(panel, QStringLiteral("DTPCadastro"), QStringLiteral("Data"));
    place(label(QStringLiteral("Data"), registered), registered, 0, 3, 1);

    QWidget* birth = dateRow(panel, QStringLiteral("Cbdia1"), QStringLiteral("CBMes1"),
                             QStringLiteral("CBAno1"), QStringLiteral("DTPicker"),
                             QStringLiteral("Nascimento"), DateRange::birth(QDate::currentDate()));
    place(label(QStringLiteral("Nascimento"), birth), birth, 1, 0, 2);
    grid->addWidget(optionGroup(panel, QStringLiteral("FrameSexo"), QStringLiteral("Sexo"),
                                {{QStringLiteral("OptionM"), QStringLiteral("Masculino")},
                                 {QStringLiteral("OptionF"), QStringLiteral("Feminino")}}),
                    1, 4, 1, 4);

    QLineEdit* father = edit(QStringLiteral("txtpai"));
    place(label(QStringLiteral("Pai"), father), father, 2, 0, 2);
    QLineEdit* mother = edit(QStringLiteral("txtmae"));
    place(label(QStringLiteral("Mãe"), mother), mother, 2, 2, 2);

    grid->addWidget(
        optionGroup(panel, QStringLiteral("FrameEstadoCivil"), QStringLiteral("Estado Civil"),
                    {{QStringLiteral("Option1"), QStringLiteral("Casado")},
                     {QStringLiteral("Option2"), QStringLiteral("Solteiro")},
                     {QStringLiteral("Option3"), QStringLiteral("Outro")}},
                    [](QWidget* group) { return namedLineEdit(group, QStringLiteral("Text2")); }),
        3, 0, 1, 4);
    QLineEdit* spouse = edit(QStringLiteral("txtconjuge"));
    place(label(QStringLiteral("Conjuge"), spouse, QStringLiteral("LblConjuge")), spouse, 3, 2, 2);
    QWidget* wedding = dateRow(panel, QStringLiteral("CBDia2"), QStringLiteral("CBMes2"),
                               QStringLiteral("CBAno2"), QStringLiteral("DTPicker2"),
                               QStringLiteral("Data de Casamento"), DateRange::anyDay());
    place(label(QStringLiteral("Data  de Casamento"), wedding, QStringLiteral("LblCasamento")),
          wedding, 4, 0, 2);

    QLineEdit* street = edit(QStringLiteral("txtrua"));
    place(label(QStringLiteral("Endereço"), street), street, 5, 0, 2);
    QLineEdit* district = edit(QStringLiteral("txtbairro"));
    place(label(QStringLiteral("Bairro"), district), district, 5, 2, 1);
    QLineEdit* town = edit(QStringLiteral("txtcidade"));
    place(label(QStringLiteral("Cidade"), town), town, 5, 3, 1);

    QLineEdit* phone = edit(QStringLiteral("txttelefone"));
    place(label(QStringLiteral("Telefone"), phone), phone, 6, 0, 1);
    QLineEdit* mobile = edit(QStringLiteral("txtcelular"));
    place(label(QStringLiteral("Celular"), mobile), mobile, 6, 1, 1);
    QLineEdit* email = edit(QStringLiteral("txtemail"));
    place(label(QStringLiteral("Email"), email), email, 6, 2, 2);

    QLineEdit* occupation = edit(QStringLiteral("txtprofissão"));
    place(label(QStringLiteral("Profissão"), occupation), occupation, 7, 0, 2);
    grid->addWidget(optionGroup(panel, QStringLiteral("FrameInstrucao"), QString(),
                                {{QStringLiteral("Option5"), QStringLiteral("Alfabetizado")},
                                 {QStringLiteral("Option4"), QStringLiteral("Não Alfabetizado")}}),
                    7, 4, 1, 4);

    QLineEdit* nationality = edit(QStringLiteral("txtNacionalidade"));
    place(label(QStringLiteral("Nacionalidade"), nationality), nationality, 8, 0, 1);
    QLineEdit* birthplace = edit(QStringLiteral("txtnaturalidade"));
    place(label(QStringLiteral("Naturalidade"), birthplace), birthplace, 8, 1, 1);
    QLineEdit* minute = edit(QStringLiteral("txtataarrolamento"));
    place(label(QStringLiteral("Ata de arrolamento do membro"), minute), minute, 8, 2, 2);

    grid->addWidget(
        optionGroup(panel, QStringLiteral("FrameProfesso"), QStringLiteral("Membro Professo?"),
                    {{QStringLiteral("Opt1professo"), QStringLiteral("Sim")},
                     {QStringLiteral("Opt2professo"), QStringLiteral("Não")}}),
        9, 0, 1, 4);
    grid->addWidget(
        optionGroup(panel, QStringLiteral("FrameCongrega"), QStringLiteral("Onde congrega?"),
                    {{QStringLiteral("Optsede"), QStringLiteral("Sede")},
                     {QStringLiteral("Optcongregacao"), QStringLiteral("Congregação")}},
                    [](QWidget* group) {
                        return namedCombo(group, QStringLiteral("CBCongregacao"), true);
                    }),
        9, 4, 1, 4);
    QComboBox* admission = namedCombo(panel, QStringLiteral("CBFormaAdmissao"), false);
    place(label(QStringLiteral("Forma de admissão:"), admission), admission, 10, 0, 2);
    DateInput* admitted =
        namedDatePicker(panel, QStringLiteral("DTAdmissao"), QStringLiteral("Data de admissão"));
    place(label(QStringLiteral("Data de admissão:"), admitted), admitted, 10, 2, 1);
    grid->addWidget(societyBoxes(panel), 10, 6, 1, 2);
    for (int pair = 0; pair < 4; ++pair) {
        grid->setColumnStretch(pair * 2 + 1, 1);
    }
    return panel;
}

}  // namespace

MembrosWindow::MembrosWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrCadMembros>(session.context()), &memberFields, session,
                     parent) {
    resize(1060, 700);
    addHistoryList(this);
    // A typed text that happens to equal an entry is not a choice from the drop-down:
    // leaving the box must not load the member of that name, nor move the focus on.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (combo->lineEdit() != nullptr) {
            disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
        }
    }
    wireMemberEvents();
    addMemberPhotoGroup(this, binder(), members(), session);
}

UsrCadMembros& MembrosWindow::members() {
    return static_cast<UsrCadMembros&>(screen());
}

void MembrosWindow::wireMemberEvents() {
    UsrCadMembros& screen = members();
    FormBinder& bind = binder();
    bind.onActivated(QStringLiteral("CbMembro"), QStringLiteral("CBMembro_Click"),
                     [&screen] { screen.CBMembro_Click(); });
    bind.onActivated(QStringLiteral("Cbdia1"), QStringLiteral("Cbdia1_Click"),
                     [&screen] { screen.Cbdia1_Click(); });
    bind.onActivated(QStringLiteral("CBMes1"), QStringLiteral("CBMes1_Click"),
                     [&screen] { screen.CBMes1_Click(); });
    bind.onActivated(QStringLiteral("CBAno1"), QStringLiteral("CBAno1_Change"),
                     [&screen] { screen.CBAno1_Click(); });
    for (const QString& list :
         {QStringLiteral("Cbdia1"), QStringLiteral("CBMes1"), QStringLiteral("CBAno1")}) {
        bind.onTextEdited(list, list + QStringLiteral("_Change"),
                          [&screen] { screen.birthListEdited(); });
    }
    for (const QString& list :
         {QStringLiteral("CBDia2"), QStringLiteral("CBMes2"), QStringLiteral("CBAno2")}) {
        bind.onActivated(list, list + QStringLiteral("_Click"),
                         [&screen] { screen.weddingListChosen(); });
        bind.onTextEdited(list, list + QStringLiteral("_Change"),
                          [&screen] { screen.weddingListChosen(); });
    }
    bind.onDateChanged(QStringLiteral("DTPicker"), QStringLiteral("DTPicker_Change"),
                       [&screen] { screen.DTPicker_Change(); });
    bind.onDateChanged(QStringLiteral("DTPicker2"), QStringLiteral("DTPicker2_Change"),
                       [&screen] { screen.DTPicker2_Change(); });
    for (const QString& option : kOptions) {
        bind.onClicked(option, option + QStringLiteral("_Click"),
                       [&screen, option] { screen.optionClicked(option); });
    }
}

}  // namespace velorina
