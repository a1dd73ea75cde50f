/*
 * Builds the member register window. memberFields lays out the titled sections of fields and is
 * handed to RegisterWindow. The constructor then moves the member list into a row with a movements
 * list, puts an "Incluir inativos" box in the button row and adds the photo group beside the
 * movements. Controls are found and bound by object name, so a name in memberFields and its
 * binding in wireMemberEvents must change together. The photo group looks for the movements group,
 * so addHistoryList must run before addMemberPhotoGroup.
 */
#include "ui/membros_window.h"

#include "communication/member_consent_fields.h"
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

// Every option button that memberFields builds is listed here: the 11 names of its five option
// rows. An option left out of this list never reaches optionClicked.
const QStringList kOptions{
    QStringLiteral("OptionM"), QStringLiteral("OptionF"),       QStringLiteral("Option1"),
    QStringLiteral("Option2"), QStringLiteral("Option3"),       QStringLiteral("Option5"),
    QStringLiteral("Option4"), QStringLiteral("Opt1professo"),  QStringLiteral("Opt2professo"),
    QStringLiteral("Optsede"), QStringLiteral("Optcongregacao")};

// A list of digits only: a day takes two, a year four.
void digitsOnly(QComboBox* list, int digits) {
    // The pattern allows from zero to the given number of digits. With 2, "7" and "07" are
    // accepted, while "123" and "a" are refused, and an empty box stays allowed.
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
    // The picker's range is set by the caller: a birth range for Nascimento and any day for the
    // wedding.
    layout->addWidget(namedDatePicker(row, picker, caption, range));
    layout->addStretch();
    return row;
}

// A row of option buttons after their caption, with any extra control after them. The
// options keep their own width, so a click on one lands on its caption.
QFrame* optionRow(QWidget* parent, const QString& name, const QString& caption,
                  const std::vector<std::pair<QString, QString>>& options,
                  const std::function<QWidget*(QFrame*)>& extra = nullptr) {
    QFrame* row = namedFrame(parent, name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) {
        layout->addWidget(new QLabel(caption, row));
    }
    for (const auto& [option, text] : options) {
        layout->addWidget(namedOption(row, option, text));
    }
    // An extra control takes the rest of the row. Without one, a trailing stretch keeps the
    // options packed to the left.
    if (extra) {
        layout->addWidget(extra(row), 1);
    } else {
        layout->addStretch();
    }
    return row;
}

// The internal societies the member belongs to: one check box each, in one line.
QWidget* societyBoxes(QWidget* parent) {
    QFrame* row = namedFrame(parent, QStringLiteral("FrameSociedades"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Sociedades:"), row));
    for (const QString& society : societyNames()) {
        auto* box = new QCheckBox(society, row);
        // Each box is named by societyCheckBox from the society's name, not by a fixed string.
        box->setObjectName(societyCheckBox(society));
        layout->addWidget(box);
    }
    layout->addStretch();
    return row;
}

// "Aceita receber mensagens": by e-mail, by WhatsApp, and since when; one line high, beside
// the e-mail, so the form keeps its size.
QWidget* consentBox(QWidget* parent) {
    QFrame* group = namedFrame(parent, QStringLiteral("FrameMensagens"));
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Aceita receber mensagens:"), group));
    for (const auto& [name, caption] :
         {std::pair{kConsentEmailBox, QStringLiteral("E-mail")},
          std::pair{kConsentWhatsAppBox, QStringLiteral("WhatsApp")}}) {
        auto* box = new QCheckBox(caption, group);
        box->setObjectName(name);
        layout->addWidget(box);
    }
    // The date label has stretch 1 and takes whatever room the two boxes leave on the line.
    layout->addWidget(namedLabel(group, kConsentDateLabel, QString()), 1);
    return group;
}

// The loaded member's movements, newest first: a read-only list beside the member list,
// so the form grows no taller.
void addHistoryList(QWidget* window) {
    auto* members = window->findChild<RowList*>(QStringLiteral("LstMembros"));
    auto* outer = qobject_cast<QBoxLayout*>(window->layout());
    // The member list must sit directly in the window's top box layout. Otherwise nothing is
    // added, no FrameHistorico exists, and the photo group falls back to the end of the window.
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
    // These widths are fixed for the first three columns; any column after them keeps its default
    // width.
    list->setColumnWidth(0, 170);
    list->setColumnWidth(1, 78);
    list->setColumnWidth(2, 40);
    inside->addWidget(list);
    box->setFixedWidth(430);
    // The list's place is swapped for a row at the same index with the same stretch. Deleting the
    // layout item taken out leaves the list widget alive, and the list then takes stretch 1 beside
    // the history group, which is fixed at 430 pixels wide.
    const int stretch = outer->stretch(at);
    delete outer->takeAt(at);
    auto* row = new QHBoxLayout;
    row->addWidget(members, 1);
    row->addWidget(box);
    outer->insertLayout(at, row, stretch);
}

// One titled section of the form: caption/field pairs on a grid, and whole rows of
// options. A new group of inputs is a new section.
class FormSection {
  public:
    // The panel must already have a layout, since the group is added to it at once. memberFields
    // gives the panel its QVBoxLayout before building any section.
    FormSection(QWidget* panel, const QString& name, const QString& title)
        : group_(namedGroup(panel, name, title)), grid_(new QGridLayout(group_)) {
        grid_->setContentsMargins(6, 2, 6, 4);
        grid_->setVerticalSpacing(4);
        panel->layout()->addWidget(group_);
    }

    QWidget* parent() const { return group_; }

    // A caption and its field at a grid row; column counts pairs, span counts pairs.
    void pair(const QString& caption, QWidget* field, int row, int column, int span = 1,
              const QString& captionName = QString()) {
        QLabel* label = namedLabel(group_, captionName, caption);
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(label, row, column * 2);
        grid_->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
        stretch(column, span);
    }

    // A control with no caption of its own over the given pairs.
    void whole(QWidget* control, int row, int column, int span) {
        // A captionless control starts in its pair's caption column. whole(…, 1, 2, 2) covers
        // columns 4 to 7.
        grid_->addWidget(control, row, column * 2, 1, span * 2);
        stretch(column, span);
    }

  private:
    void stretch(int column, int span) {
        // Only the field columns of the covered pairs stretch, so captions keep their width
        // however wide the window is.
        for (int pair = column; pair < column + span; ++pair) {
            grid_->setColumnStretch(pair * 2 + 1, 1);
        }
    }

    QGroupBox* group_;
    QGridLayout* grid_;
};

// "Incluir inativos", at the start of the buttons' row: the list then shows former members
// too, to be looked at.
void addFormerMembersFilter(QWidget* window) {
    // FrameBotoes must have a box layout. Otherwise the filter box is not created at all.
    auto* buttons = window->findChild<QFrame*>(QStringLiteral("FrameBotoes"));
    auto* row = buttons == nullptr ? nullptr : qobject_cast<QBoxLayout*>(buttons->layout());
    if (row == nullptr) {
        return;
    }
    auto* filter = new QCheckBox(QStringLiteral("Incluir inativos"), buttons);
    filter->setObjectName(QStringLiteral("ChkInativos"));
    // Index 0 puts the filter before every existing button in the row.
    row->insertWidget(0, filter);
}

// This builder receives the window and builds every section into one frame. The sections stack in
// the order they are created here.
QWidget* memberFields(QWidget* window) {
    auto* panel = namedFrame(window, QStringLiteral("FrameCampos"));
    auto* sections = new QVBoxLayout(panel);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(4);

    FormSection member(panel, QStringLiteral("FrameMembro"), QStringLiteral("Membro"));
    QWidget* at = member.parent();
    QComboBox* name = namedCombo(at, QStringLiteral("CbMembro"), true);
    // Thousands of names: the box's width is not measured on them.
    name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the width measured on contents turned off, the box is sized to about 30 characters.
    name->setMinimumContentsLength(30);
    member.pair(QStringLiteral("Nome"), name, 0, 0, 2);
    member.pair(QStringLiteral("Registro n."), namedLineEdit(at, QStringLiteral("txtregistro")), 0,
                2);
    member.pair(QStringLiteral("Data"),
                namedDatePicker(at, QStringLiteral("DTPCadastro"), QStringLiteral("Data")), 0, 3);
    // Birth dates are limited by DateRange::birth over the current date, while the wedding date
    // below takes any day.
    member.pair(QStringLiteral("Nascimento"),
                dateRow(at, QStringLiteral("Cbdia1"), QStringLiteral("CBMes1"),
                        QStringLiteral("CBAno1"), QStringLiteral("DTPicker"),
                        QStringLiteral("Nascimento"), DateRange::birth(QDate::currentDate())),
                1, 0, 2);
    member.whole(optionRow(at, QStringLiteral("FrameSexo"), QStringLiteral("Sexo:"),
                           {{QStringLiteral("OptionM"), QStringLiteral("Masculino")},
                            {QStringLiteral("OptionF"), QStringLiteral("Feminino")}}),
                 1, 2, 2);

    FormSection family(panel, QStringLiteral("FrameFamilia"), QStringLiteral("Família"));
    at = family.parent();
    family.pair(QStringLiteral("Pai"), namedLineEdit(at, QStringLiteral("txtpai")), 0, 0, 2);
    family.pair(QStringLiteral("Mãe"), namedLineEdit(at, QStringLiteral("txtmae")), 0, 2, 2);
    family.whole(optionRow(at, QStringLiteral("FrameEstadoCivil"), QStringLiteral("Estado Civil:"),
                           {{QStringLiteral("Option1"), QStringLiteral("Casado")},
                            {QStringLiteral("Option2"), QStringLiteral("Solteiro")},
                            {QStringLiteral("Option3"), QStringLiteral("Outro")}},
                           [](QFrame* row) { return namedLineEdit(row, QStringLiteral("Text2")); }),
                 1, 0, 2);
    // The spouse and wedding captions get names of their own, LblConjuge and LblCasamento, where
    // the other captions pass an empty name.
    family.pair(QStringLiteral("Conjuge"), namedLineEdit(at, QStringLiteral("txtconjuge")), 1, 2, 2,
                QStringLiteral("LblConjuge"));
    family.pair(QStringLiteral("Data  de Casamento"),
                dateRow(at, QStringLiteral("CBDia2"), QStringLiteral("CBMes2"),
                        QStringLiteral("CBAno2"), QStringLiteral("DTPicker2"),
                        QStringLiteral("Data de Casamento"), DateRange::anyDay()),
                2, 0, 2, QStringLiteral("LblCasamento"));

    FormSection contact(panel, QStringLiteral("FrameContato"),
                        QStringLiteral("Endereço e contato"));
    at = contact.parent();
    contact.pair(QStringLiteral("Endereço"), namedLineEdit(at, QStringLiteral("txtrua")), 0, 0, 2);
    contact.pair(QStringLiteral("Bairro"), namedLineEdit(at, QStringLiteral("txtbairro")), 0, 2);
    contact.pair(QStringLiteral("Cidade"), namedLineEdit(at, QStringLiteral("txtcidade")), 0, 3);
    contact.pair(QStringLiteral("Telefone"), namedLineEdit(at, QStringLiteral("txttelefone")), 1,
                 0);
    contact.pair(QStringLiteral("Celular"), namedLineEdit(at, QStringLiteral("txtcelular")), 1, 1);
    contact.pair(QStringLiteral("Email"), namedLineEdit(at, QStringLiteral("txtemail")), 1, 2, 2);

    FormSection personal(panel, QStringLiteral("FramePessoais"), QStringLiteral("Dados pessoais"));
    at = personal.parent();
    personal.pair(QStringLiteral("Profissão"), namedLineEdit(at, QStringLiteral("txtprofissão")), 0,
                  0, 2);
    personal.whole(optionRow(at, QStringLiteral("FrameInstrucao"), QString(),
                             {{QStringLiteral("Option5"), QStringLiteral("Alfabetizado")},
                              {QStringLiteral("Option4"), QStringLiteral("Não Alfabetizado")}}),
                   0, 2, 2);
    personal.pair(QStringLiteral("Nacionalidade"),
                  namedLineEdit(at, QStringLiteral("txtNacionalidade")), 1, 0);
    personal.pair(QStringLiteral("Naturalidade"),
                  namedLineEdit(at, QStringLiteral("txtnaturalidade")), 1, 1);
    // The consent to messages takes the free half of this line, so that the form keeps to the
    // height of a 1366×768 screen.
    personal.whole(consentBox(at), 1, 2, 2);

    FormSection roll(panel, QStringLiteral("FrameRol"), QStringLiteral("Rol da igreja"));
    at = roll.parent();
    roll.pair(QStringLiteral("Ata de arrolamento do membro"),
              namedLineEdit(at, QStringLiteral("txtataarrolamento")), 0, 0);
    roll.pair(QStringLiteral("Forma de admissão:"),
              namedCombo(at, QStringLiteral("CBFormaAdmissao"), false), 0, 1, 2);
    roll.pair(QStringLiteral("Data de admissão:"),
              namedDatePicker(at, QStringLiteral("DTAdmissao"), QStringLiteral("Data de admissão")),
              0, 3);
    // Professo takes the first pair of row 1, and the congregation row takes the other three.
    roll.whole(optionRow(at, QStringLiteral("FrameProfesso"), QStringLiteral("Membro Professo?"),
                         {{QStringLiteral("Opt1professo"), QStringLiteral("Sim")},
                          {QStringLiteral("Opt2professo"), QStringLiteral("Não")}}),
               1, 0, 1);
    roll.whole(optionRow(at, QStringLiteral("FrameCongrega"), QStringLiteral("Onde congrega?"),
                         {{QStringLiteral("Optsede"), QStringLiteral("Sede")},
                          {QStringLiteral("Optcongregacao"), QStringLiteral("Congregação")}},
                         [](QFrame* row) {
                             return namedCombo(row, QStringLiteral("CBCongregacao"), true);
                         }),
               1, 1, 3);
    // The society boxes cover all four pairs, the whole width of row 2.
    roll.whole(societyBoxes(at), 2, 0, 4);
    return panel;
}

}  // namespace

// The constructor body searches for LstMembros, FrameBotoes and the combo boxes, so they must
// already exist when it runs.
MembrosWindow::MembrosWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrCadMembros>(session.context()), &memberFields, session,
                     parent) {
    resize(1060, 700);
    addHistoryList(this);
    addFormerMembersFilter(this);
    // A typed text that happens to equal an entry is not a choice from the drop-down:
    // leaving the box must not load the member of that name, nor move the focus on.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (combo->lineEdit() != nullptr) {
            disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
        }
    }
    // The events are bound after the disconnect loop, so the combo bindings made here are not
    // swept away by it.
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
    // Choosing a year is bound under the name CBAno1_Change but calls CBAno1_Click.
    bind.onActivated(QStringLiteral("CBAno1"), QStringLiteral("CBAno1_Change"),
                     [&screen] { screen.CBAno1_Click(); });
    // Typing in any of the three birth lists reaches the same handler, birthListEdited.
    for (const QString& list :
         {QStringLiteral("Cbdia1"), QStringLiteral("CBMes1"), QStringLiteral("CBAno1")}) {
        bind.onTextEdited(list, list + QStringLiteral("_Change"),
                          [&screen] { screen.birthListEdited(); });
    }
    // Choosing or typing in a wedding list both reach weddingListChosen.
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
    // A typed text that is no date changes no date when the box already showed none: the
    // lists follow it as the box is left all the same.
    for (const QString& picker : {QStringLiteral("DTPicker"), QStringLiteral("DTPicker2")}) {
        // The picker's name is copied into each handler, so datePickerLeft is told which of the
        // two pickers was left.
        bind.onFocusLost(picker, picker + QStringLiteral("_LostFocus"),
                         [&screen, picker] { screen.datePickerLeft(picker); });
    }
    bind.onClicked(QStringLiteral("ChkInativos"), QStringLiteral("ChkInativos_Click"),
                   [&screen] { screen.includeFormerClicked(); });
    // The option's name is passed along, so optionClicked is the one handler for all option
    // buttons.
    for (const QString& option : kOptions) {
        bind.onClicked(option, option + QStringLiteral("_Click"),
                       [&screen, option] { screen.optionClicked(option); });
    }
}

}  // namespace velorina
