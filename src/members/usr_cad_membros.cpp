#include "members/usr_cad_membros.h"

#include "cards/member_photo_box.h"
#include "communication/member_consent_fields.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "members/member_day_code.h"
#include "members/member_history.h"
#include "members/member_history_list.h"
#include "members/member_offices.h"
#include "members/name_box_entries.h"
#include "registers/field_kind.h"
#include "registers/register_number.h"
#include "registers/stored_number_format.h"
#include "societies/member_societies.h"
#include "societies/society_roll.h"
#include "sundayschool/school_member_ties.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace velorina {
namespace {

// Controls.
const QString kList = QStringLiteral("LstMembros");
const QString kIncludeFormer = QStringLiteral("ChkInativos");
const QString kName = QStringLiteral("CbMembro");
const QString kDay1 = QStringLiteral("Cbdia1");
const QString kMonth1 = QStringLiteral("CBMes1");
const QString kYear1 = QStringLiteral("CBAno1");
const QString kPicker1 = QStringLiteral("DTPicker");
const QString kDay2 = QStringLiteral("CBDia2");
const QString kMonth2 = QStringLiteral("CBMes2");
const QString kYear2 = QStringLiteral("CBAno2");
const QString kPicker2 = QStringLiteral("DTPicker2");
const QString kWeddingLabel = QStringLiteral("LblCasamento");
const QString kSpouseLabel = QStringLiteral("LblConjuge");
const QString kSpouse = QStringLiteral("txtconjuge");
const QString kFather = QStringLiteral("txtpai");
const QString kMother = QStringLiteral("txtmae");
const QString kMarried = QStringLiteral("Option1");
const QString kSingle = QStringLiteral("Option2");
const QString kOther = QStringLiteral("Option3");
const QString kStatus = QStringLiteral("Text2");
const QString kStreet = QStringLiteral("txtrua");
const QString kDistrict = QStringLiteral("txtbairro");
const QString kTown = QStringLiteral("txtcidade");
const QString kPhone = QStringLiteral("txttelefone");
const QString kMobile = QStringLiteral("txtcelular");
const QString kEmail = QStringLiteral("txtemail");
const QString kOccupation = QStringLiteral("txtprofissão");
const QString kLiterate = QStringLiteral("Option5");
const QString kNotLiterate = QStringLiteral("Option4");
const QString kNationality = QStringLiteral("txtNacionalidade");
const QString kBirthplace = QStringLiteral("txtnaturalidade");
const QString kMale = QStringLiteral("OptionM");
const QString kFemale = QStringLiteral("OptionF");
const QString kCommunicant = QStringLiteral("Opt1professo");
const QString kNotCommunicant = QStringLiteral("Opt2professo");
const QString kMainChurch = QStringLiteral("Optsede");
const QString kCongregation = QStringLiteral("Optcongregacao");
const QString kCongregations = QStringLiteral("CBCongregacao");
const QString kRegistrationDate = QStringLiteral("DTPCadastro");
const QString kRollNumber = QStringLiteral("txtregistro");
const QString kMinute = QStringLiteral("txtataarrolamento");
const QString kAdmissionForm = QStringLiteral("CBFormaAdmissao");
const QString kAdmissionDate = QStringLiteral("DTAdmissao");

// How a member came into the church. "JÁ ERA MEMBRO" marks the members typed in when the
// roll is first entered: they are on the roll, but their registration is no admission.
const QStringList kAdmissionForms{
    QStringLiteral("PROFISSÃO DE FÉ"), QStringLiteral("PROFISSÃO DE FÉ E BATISMO"),
    QStringLiteral("BATISMO"),         QStringLiteral("TRANSFERÊNCIA"),
    QStringLiteral("JURISDIÇÃO"),      QStringLiteral("JURISDIÇÃO EX-OFÍCIO"),
    QStringLiteral("RESTAURAÇÃO"),     QStringLiteral("DESIGNAÇÃO PRESBITERIAL"),
    QStringLiteral("JÁ ERA MEMBRO")};

const QStringList kMaritalGroup{kMarried, kSingle, kOther};
const QStringList kLiteracyGroup{kLiterate, kNotLiterate};
const QStringList kSexGroup{kMale, kFemale};
const QStringList kCommunicantGroup{kCommunicant, kNotCommunicant};
const QStringList kAttendanceGroup{kMainChurch, kCongregation};

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");

// Where the date pickers' texts come from and go to.
const QString kPickerForm = QStringLiteral("dd/MM/yyyy");

std::vector<RegisterColumn> memberColumns() {
    const auto column = [](const char16_t* caption, const char16_t* stored) {
        return RegisterColumn{QString::fromUtf16(caption), QString::fromUtf16(stored), QString(),
                              false};
    };
    const auto unnamed = [](const char16_t* stored) {
        return RegisterColumn{QString(), QString::fromUtf16(stored), QString(), true};
    };
    std::vector<RegisterColumn> columns{
        column(u"Codigo", u"codigo"),
        column(u"NOME DO MEMBRO", u"Membro"),
        column(u"DIA1", u"Dia1"),
        column(u"MES1", u"Mes1"),
        column(u"ANO1", u"Ano1"),
        column(u"PAI", u"Pai"),
        column(u"MAE", u"Mae"),
        column(u"EST. CIVIL", u"Ecivil"),
        column(u"RUA", u"Rua"),
        column(u"BAIRRO", u"bairro"),
        column(u"CIDADE", u"CIDADE"),
        column(u"FONE", u"Telefone"),
        column(u"CELULAR", u"Celular"),
        column(u"EMAIL", u"Email"),
        column(u"PROFISSÃO", u"profissão"),
        column(u"INSTRUÇÃO", u"alfabetizacao"),
        column(u"NACION", u"Nacionalidade"),
        column(u"PROFESSO", u"Professo"),
        column(u"CONGREGAÇÃO", u"OndeCongrega"),
        column(u"DATACAD", u"dataCadastro"),
        column(u"REGISTRO", u"registro"),
        column(u"NATURALIDADE", u"Naturalidade"),
        column(u"ATA", u"AtaArrolamento"),
        column(u"sexo", u"Sexo"),
        // Whether the member is on the active roll: a former member is only looked at.
        unnamed(u"Ativo"),
        unnamed(u""),
        unnamed(u"Conjuge"),
        unnamed(u"Dia2"),
        unnamed(u"Mes2"),
        unnamed(u"Ano2"),
        unnamed(u""),
        unnamed(u""),
        // The phones as stored, for Load member: the shown ones are formatted.
        unnamed(u"Telefone"),
        unnamed(u"Celular"),
        column(u"FORMA DE ADMISSÃO", u"FormaAdmissao"),
        column(u"DATA DE ADMISSÃO", u"DataAdmissao"),
    };
    columns[11].display = &memberPhoneDisplay;
    columns[12].display = &memberPhoneDisplay;
    return columns;
}

RegisterButtons memberButtons() {
    return {QStringLiteral("cmdCadMembro"), QStringLiteral("cmdAlterarMembro"),
            QStringLiteral("Excluir"), QStringLiteral("Cmdlimpar")};
}

// Positions of the member list that Load member reads.
enum ListPosition : int {
    kPosName = 1,
    kPosDay1 = 2,
    kPosMonth1 = 3,
    kPosYear1 = 4,
    kPosFather = 5,
    kPosMother = 6,
    kPosStatus = 7,
    kPosStreet = 8,
    kPosDistrict = 9,
    kPosTown = 10,
    kPosPhone = 11,
    kPosMobile = 12,
    kPosEmail = 13,
    kPosOccupation = 14,
    kPosLiteracy = 15,
    kPosNationality = 16,
    kPosCommunicant = 17,
    kPosAttends = 18,
    kPosRegistered = 19,
    kPosRollNumber = 20,
    kPosBirthplace = 21,
    kPosMinute = 22,
    kPosSex = 23,
    kPosActive = 24,
    kPosSpouse = 26,
    kPosDay2 = 27,
    kPosMonth2 = 28,
    kPosYear2 = 29,
    kPosStoredPhone = 32,
    kPosStoredMobile = 33,
    kPosAdmissionForm = 34,
    kPosAdmissionDate = 35,
};

// A text written to the register is never null.
QString written(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

QString memberPhoneDisplay(const QString& stored) {
    const bool mobile =
        stored.size() == 11 &&
        std::all_of(stored.begin(), stored.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return formatStoredNumber(stored, mobile ? kMobileDisplayPattern : kPhoneDisplayPattern);
}

UsrCadMembros::UsrCadMembros(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrCadMembros"), context, QStringLiteral("TBMembros"), kList,
                     memberColumns(), memberButtons()),
      numbering_(context.store) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro do Membro"));
    form_.setText(kWeddingLabel, QStringLiteral("Data  de Casamento"));
    form_.setText(kSpouseLabel, QStringLiteral("Conjuge"));
    showMarried(false);
    showStatusText(false);
    showCongregationList(false);
    form_[kAdmissionForm].items = kAdmissionForms;
    setUpHistoryList(form_);
    form_.setText(kIncludeFormer, QStringLiteral("Incluir inativos"));
    for (const QStringList* group :
         {&kMaritalGroup, &kLiteracyGroup, &kSexGroup, &kCommunicantGroup, &kAttendanceGroup}) {
        checkOption(*group, QString());
    }
}

// ---- Opening --------------------------------------------------------------------------

void UsrCadMembros::Form_Load() {
    SchemaUpgrade(context_.store).AtualizaMembros();
    SchemaUpgrade(context_.store).AtualizaMovimentos();
    SchemaUpgrade(context_.store).AtualizaSociedades();
    SchemaUpgrade(context_.store).AtualizaComunicacao();
    SchemaUpgrade(context_.store).AtualizaAtas();
    form_.setText(kNationality, QStringLiteral("BRASILEIRA"));
    form_.setText(kPhone, fieldMask(FieldKind::FullPhone));
    form_.setText(kMobile, fieldMask(FieldKind::FullMobile));
    setButtons(true, false, false);
    clearPhotoBox(form_);
    // The birth and wedding pickers show what their lists show: nothing yet.
    setPicker(kRegistrationDate, context_.today());
    setPicker(kAdmissionDate, context_.today());
    setPicker(kPicker1, QDate());
    setPicker(kPicker2, QDate());
    drawRollNumber();
    trap(QStringLiteral("form_load"), [this] { fillLookups(); });
    checkOption(kAttendanceGroup, QString());
    LoadMembros();
}

void UsrCadMembros::fillLookups() {
    DataStore& store = context_.store;
    const auto fill = [&](const QString& sql, const QString& column,
                          const QStringList& lists) -> QStringList {
        QStringList items;
        store.AbreDB();
        store.openRecordSet(sql, CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            items << rs.text(column);
        }
        store.FechaDB();
        for (const QString& list : lists) {
            form_[list].items = items;
            form_[list].currentIndex = items.indexOf(form_.text(list));
        }
        return items;
    };
    fill(QStringLiteral("Select * from TBcongregacoes"), QStringLiteral("Congregacao"),
         {kCongregations});
    fill(QStringLiteral("Select Dia,Codigo from TBdias"), QStringLiteral("Dia"), {kDay1, kDay2});

    months_.clear();
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBmeses"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        months_.emplace_back(rs.value(QStringLiteral("Codigo")).toInt(),
                             rs.text(QStringLiteral("meses")));
    }
    store.FechaDB();
    QStringList monthItems;
    for (const auto& month : months_) {
        monthItems << month.second;
    }
    for (const QString& list : {kMonth1, kMonth2}) {
        form_[list].items = monthItems;
        form_[list].currentIndex = monthItems.indexOf(form_.text(list));
    }
    fill(QStringLiteral("Select * from TBAnos"), QStringLiteral("ano"), {kYear1, kYear2});
}

void UsrCadMembros::drawRollNumber() {
    // A counter that could not be read (the file in use by another station) has been told
    // of; nothing is proposed from it.
    if (!trap(QStringLiteral("LoadNumeracao"), [this] { numbering_.LoadNumeracao(); })) {
        return;
    }
    trap(QStringLiteral("apuranumeracao"),
         [this] { form_.setText(kRollNumber, numbering_.apuranumeracao()); });
}

// ---- Member list and name box ---------------------------------------------------------

// Fills the member list with the active members, in record order, and the name box's
// drop-down from the same rows.
void UsrCadMembros::LoadMembros() {
    trap(QStringLiteral("LoadMembros"), [this] {
        loadList(listedMembersSelect(), nullptr);
        fullList_.reset();
        showNameEntries();
    });
}

// The name box offers every member of the full list, in record order (the order of their
// codes) whatever order the list is sorted in.
void UsrCadMembros::showNameEntries() {
    const ListRows& rows = form_[kList].rows;
    std::vector<quint32> order;
    if (listSortColumn() >= 0) {
        std::vector<std::pair<qint64, quint32>> codes;
        codes.reserve(rows.size());
        QString codeText;  // reused: reading each row's code makes no string
        for (size_t row = 0; row < rows.size(); ++row) {
            rows.cellInto(row, 0, codeText);
            codes.emplace_back(codeText.toLongLong(), static_cast<quint32>(row));
        }
        std::sort(codes.begin(), codes.end());
        order.reserve(codes.size());
        for (const auto& [code, row] : codes) {
            order.push_back(row);
        }
    }
    NameBoxEntries::Columns columns;
    columns.name = kPosName;
    columns.marks = {kPosRollNumber, kPosDay1, kPosMonth1, kPosYear1};
    nameEntries_ = std::make_shared<const NameBoxEntries>(rows, std::move(order), columns);
    ControlState& box = form_[kName];
    box.entries = nameEntries_;
    box.currentIndex = -1;
}

void UsrCadMembros::showMemberChange(qint64 code) {
    trap(QStringLiteral("LoadMembros"), [this, code] {
        restoreFullList();
        const std::optional<QStringList> row =
            readListRow(listedMembersSelect() + QStringLiteral(" and codigo = ?"), {code});
        putListRow(code, row);
        showNameEntries();
    });
}

void UsrCadMembros::restoreFullList() {
    if (!fullList_) {
        return;
    }
    FullList full = std::move(*fullList_);
    fullList_.reset();
    form_[kList].setRows(std::move(full.rows));
    if (full.sortColumn != listSortColumn() || full.sortAscending != listSortAscending()) {
        resortList();
    }
}

// The columns the member list shows, of the members it lists: the active ones, and the
// former ones too while "Incluir inativos" is checked.
QString UsrCadMembros::listedMembersSelect() const {
    return membersSelect() + (form_.at(kIncludeFormer).checked
                                  ? QStringLiteral(" where Codigo is not null")
                                  : QStringLiteral(" where Ativo = 'SIM'"));
}

// "Incluir inativos" checked or unchecked: the list and the name box list the members it
// asks for, and the fields are cleared, since the member shown may no longer be listed.
void UsrCadMembros::includeFormerClicked() {
    trap(QStringLiteral("ChkInativos_Click"), [this] {
        Limpar();
        setButtons(true, false, false);
        LoadMembros();
    });
}

// The columns the member list shows, of every member.
QString UsrCadMembros::membersSelect() const {
    QStringList stored;
    for (const RegisterColumn& column : columns()) {
        if (!column.stored.isEmpty() && !stored.contains(column.stored, Qt::CaseInsensitive)) {
            stored << column.stored;
        }
    }
    return QStringLiteral("Select %1 from TBMembros").arg(stored.join(u", "));
}

void UsrCadMembros::CBMembro_Click() {
    trap(QStringLiteral("CBMembro_Click"), [this] {
        const ControlState& box = form_[kName];
        // The entry chosen names its member by code; a typed name, the first member of it.
        QString name = box.text.trimmed();
        std::optional<qint64> code;
        const int index = box.currentIndex;
        if (nameEntries_ && box.entries == nameEntries_ && index >= 0 &&
            index < nameEntries_->size() && nameEntries_->text(index) == box.text) {
            name = nameEntries_->name(index);
            code = nameEntries_->code(index);
        }
        trap(QStringLiteral("LoadMembrosClick"), [this, &name] {
            if (!fullList_) {
                fullList_ =
                    FullList{std::move(form_[kList].rows), listSortColumn(), listSortAscending()};
            }
            loadList(listedMembersSelect() + QStringLiteral(" and Membro = ? order by Codigo"),
                     nullptr, {name});
        });
        // A typed name that no active member has loads nothing: the screen stays as it was.
        ControlState& list = form_[kList];
        if (list.rows.empty()) {
            return;
        }
        list.selectedRow = 0;
        const QString codeText = code ? QString::number(*code) : QString();
        for (size_t row = 0; code && row < list.rows.size(); ++row) {
            if (list.rows.cellEquals(row, 0, codeText)) {
                list.selectedRow = static_cast<int>(row);
            }
        }
        VerMembro();
    });
}

void UsrCadMembros::listRowChosen() {
    trap(QStringLiteral("LstMembros_ItemClick"), [this] {
        if (form_[kSingle].checked || form_[kOther].checked) {
            showMarried(false);
            showStatusText(false);
        }
        VerMembro();
    });
}

// Load member: the list's selected row into the fields, in editing mode. Every input is
// set from that row alone: what the row leaves empty (a date, the marital status, the
// literacy) shows empty, never what the previous member had.
void UsrCadMembros::VerMembro() {
    trap(QStringLiteral("VerMembro"), [this] {
        for (const QString& list : {kDay2, kMonth2, kYear2}) {
            setListText(list, QString());
        }
        const ControlState& list = form_[kList];
        if (list.selectedRow < 0 || list.selectedRow >= static_cast<int>(list.rows.size())) {
            return;
        }
        const QStringList row = list.rows.at(static_cast<size_t>(list.selectedRow));
        const auto cell = [&row](int position) { return row.value(position); };
        bool isCode = false;
        const qint64 code = cell(0).toLongLong(&isCode);
        if (!isCode) {
            return;
        }
        clearInputs();
        checkOption(kLiteracyGroup, QString());
        holdKey(code);
        rememberSelectedRow();
        // A former member is shown with his history; his standing changes only through
        // the movements, so neither Alter nor Delete acts on him here.
        const bool former = cell(kPosActive).trimmed() != kYes;
        setButtons(false, !former, !former);
        showMemberHistory(form_, context_.store, code);
        showStoredPhoto(code);

        form_.setText(kName, cell(kPosName));
        setListText(kMonth1, cell(kPosMonth1));
        setListText(kYear1, cell(kPosYear1));
        setListText(kDay1, cell(kPosDay1));
        form_.setText(kFather, cell(kPosFather));
        form_.setText(kMother, cell(kPosMother));
        const QString status = cell(kPosStatus);
        // Tested in this order: a stored "CASADA" ends with Other chosen and shown; an
        // empty status chooses nothing.
        if (status == u"CASADA" || status == u"CASADO") {
            Option1_Click();
        }
        if (status == u"SOLTEIRO") {
            Option2_Click();
        }
        if (!status.isEmpty() && status != u"CASADO" && status != u"SOLTEIRO") {
            Option3_Click();
            form_.setText(kStatus, status);
        }
        form_.setText(kStreet, cell(kPosStreet));
        form_.setText(kDistrict, cell(kPosDistrict));
        form_.setText(kTown, cell(kPosTown));
        // The phones as stored, not as the list shows them, so Alter writes them back
        // unchanged unless they are edited.
        form_.setText(kPhone, cell(kPosStoredPhone));
        form_.setText(kMobile, cell(kPosStoredMobile));
        form_.setText(kEmail, cell(kPosEmail));
        form_.setText(kOccupation, cell(kPosOccupation));
        if (cell(kPosLiteracy) == u"ALFABETIZADO") {
            checkOption(kLiteracyGroup, kLiterate);
        } else if (cell(kPosLiteracy) == u"NÃO ALFABETIZADO") {
            checkOption(kLiteracyGroup, kNotLiterate);
        }
        form_.setText(kNationality, cell(kPosNationality));
        if (cell(kPosCommunicant) == kYes) {
            checkOption(kCommunicantGroup, kCommunicant);
        } else if (cell(kPosCommunicant) == kNo) {
            checkOption(kCommunicantGroup, kNotCommunicant);
        }
        if (cell(kPosAttends) == u"SEDE") {
            checkOption(kAttendanceGroup, kMainChurch);
            showCongregationList(false);
        } else if (!cell(kPosAttends).isEmpty()) {
            checkOption(kAttendanceGroup, kCongregation);
            showCongregationList(true);
            setListText(kCongregations, cell(kPosAttends));
        }
        // An empty or unreadable stored date shows empty and is written back empty.
        setPicker(kRegistrationDate, parseShortDate(cell(kPosRegistered)));
        form_.setText(kRollNumber, cell(kPosRollNumber));
        loadedRollNumber_ = form_.text(kRollNumber);
        form_.setText(kBirthplace, cell(kPosBirthplace));
        form_.setText(kMinute, cell(kPosMinute));
        if (cell(kPosSex) == u"M") {
            checkOption(kSexGroup, kMale);
        } else if (cell(kPosSex) == u"F") {
            checkOption(kSexGroup, kFemale);
        }
        form_.setText(kSpouse, cell(kPosSpouse));
        setListText(kDay2, cell(kPosDay2));
        setListText(kMonth2, cell(kPosMonth2));
        setListText(kYear2, cell(kPosYear2));
        setListText(kAdmissionForm, cell(kPosAdmissionForm));
        setPicker(kAdmissionDate, parseShortDate(cell(kPosAdmissionDate)));

        const QDate birth(cell(kPosYear1).toInt(), monthNumber(cell(kPosMonth1)),
                          cell(kPosDay1).toInt());
        setPicker(kPicker1, birth);
        const QDate wedding(cell(kPosYear2).toInt(), monthNumberStartingWith(cell(kPosMonth2)),
                            cell(kPosDay2).toInt());
        setPicker(kPicker2, cell(kPosDay2).isEmpty() ? QDate() : wedding);
        form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
        showMemberSocieties(form_, context_.store, code);
        showMemberConsent(form_, context_.store, code);
    });
}

// ---- Register, Alter, Delete, Clear ---------------------------------------------------

bool UsrCadMembros::refuse(const QString& message, const QString& focus) {
    context_.prompt.tell(message, MessageIcon::Exclamation);
    if (!focus.isEmpty()) {
        form_.setFocus(focus);
    }
    return true;
}

QString UsrCadMembros::requiredName() {
    const QString name = form_.text(kName).trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Você deve informar o nome do Membro!"), kName);
    }
    return name;
}

// Whether a member of this name and of the typed mother and birth day, month and year is
// stored already, of any standing. The members of the name found are shown in the list, so
// that the secretary sees whom the name belongs to. The name is bound as a value, so
// apostrophes, "%" and "_" in it are only themselves; blanks around a stored name do not
// hide it. Empty when the register could not be read (the user has been told why).
std::optional<bool> UsrCadMembros::sameMemberStored(const QString& name) {
    bool found = false;
    const bool read = trap(QStringLiteral("LoadConfereNome"), [&] {
        const QString select =
            membersSelect() + QStringLiteral(" where trim(Membro) = ? order by Codigo");
        const std::vector<QStringList> namesakes =
            readRows(select,
                     {QStringLiteral("Mae"), QStringLiteral("Dia1"), QStringLiteral("Mes1"),
                      QStringLiteral("Ano1")},
                     {name});
        if (namesakes.empty()) {
            return;
        }
        // A day typed "03" is the stored day 3.
        bool isDay = false;
        const int day = form_.text(kDay1).trimmed().toInt(&isDay);
        const QString typedDay = isDay ? QString::number(day) : form_.text(kDay1).trimmed();
        for (const QStringList& namesake : namesakes) {
            found = found || (namesake.value(0).trimmed() == form_.text(kMother).trimmed() &&
                              namesake.value(1).trimmed() == typedDay &&
                              namesake.value(2).compare(form_.text(kMonth1).trimmed(),
                                                        Qt::CaseInsensitive) == 0 &&
                              namesake.value(3).trimmed() == form_.text(kYear1).trimmed());
        }
        if (found) {
            loadList(select, nullptr, {name});
            form_[kList].selectedRow = -1;
        }
    });
    return read ? std::optional<bool>(found) : std::nullopt;
}

bool UsrCadMembros::readDates(ListedDate& birth, ListedDate& wedding) {
    const int thisYear = context_.today().year();
    birth = readListedDate(form_.text(kDay1), form_.text(kMonth1), form_.text(kYear1),
                           monthNumber(form_.text(kMonth1).trimmed()), thisYear,
                           QStringLiteral("Nascimento"));
    if (birth.state == ListedDate::State::Refused) {
        refuse(birth.message, kDay1);
        return false;
    }
    wedding = ListedDate{};
    const bool married = form_[kMarried].checked;
    if (married) {
        wedding = readListedDate(form_.text(kDay2), form_.text(kMonth2), form_.text(kYear2),
                                 monthNumber(form_.text(kMonth2).trimmed()), thisYear,
                                 QStringLiteral("Data de Casamento"));
        if (wedding.state == ListedDate::State::Refused) {
            refuse(wedding.message, kDay2);
            return false;
        }
    }
    // The lists and the pickers show the dates as they are stored.
    setPicker(kPicker1, birth.date);
    pickerToLists(kPicker1, kDay1, kMonth1, kYear1);
    if (married) {
        setPicker(kPicker2, wedding.date);
        pickerToLists(kPicker2, kDay2, kMonth2, kYear2);
    }
    return true;
}

bool UsrCadMembros::rollNumberAccepted() {
    if (readRollNumber(form_.text(kRollNumber))) {
        return true;
    }
    refuse(QStringLiteral("O número em \"Registro n.\" deve ser um número inteiro, sem letras "
                          "(por exemplo, 1.235)."),
           kRollNumber);
    return false;
}

void UsrCadMembros::Cadastrar_Click() {
    trap(QStringLiteral("cmdCadMembro_Click"), [this] {
        const QString name = requiredName();
        if (name.isEmpty()) {
            return;
        }
        const std::optional<bool> sameStored = sameMemberStored(name);
        if (!sameStored) {
            return;  // the register could not be read, and the user has been told why
        }
        if (*sameStored) {
            refuse(QStringLiteral("Já existe um membro cadastrado com este nome!"), kName);
            return;
        }
        if (!form_[kCommunicant].checked && !form_[kNotCommunicant].checked) {
            refuse(QStringLiteral("Você deve informar se o Membro é professo ou não!"));
            return;
        }
        if (!form_[kMale].checked && !form_[kFemale].checked) {
            refuse(QStringLiteral("Você deve informar se o Membro Masculino ou Feminino!"));
            return;
        }
        if (!form_[kMainChurch].checked && !form_[kCongregation].checked) {
            refuse(QStringLiteral("Você deve informar a Congregação do Membro!"));
            return;
        }
        if (!kAdmissionForms.contains(form_.text(kAdmissionForm).trimmed().toUpper())) {
            refuse(QStringLiteral("Você deve informar a forma de admissão do Membro!"),
                   kAdmissionForm);
            return;
        }
        for (const QString& list : {kDay1, kMonth1, kYear1}) {
            if (form_.text(list).trimmed().isEmpty()) {
                refuse(QStringLiteral("Você deve informar a data de nascimento do membro!"), list);
                return;
            }
        }
        ListedDate birth;
        ListedDate wedding;
        if (!readDates(birth, wedding) || !rollNumberAccepted()) {
            return;
        }

        // The member and the counter's step are one write: both are kept or neither. The
        // write begins as the file's one writer, so the number is taken from a counter that
        // no other station can move before the member is stored with it.
        DataStore& store = context_.store;
        WriteUnit unit(store);
        const QString shownNumber = form_.text(kRollNumber).trimmed();
        const QString rollNumber = numbering_.claim(shownNumber);
        // A set of no rows, to add the new one to without reading the others.
        store.openRecordSet(QStringLiteral("Select * from TBMembros where 0"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeMember(rs, true, birth, wedding);
        rs.setField(QStringLiteral("registro"), rollNumber);
        rs.setField(QStringLiteral("Transferido"), kNo);
        rs.setField(QStringLiteral("excluido"), kNo);
        rs.setField(QStringLiteral("Ativo"), kYes);
        rs.setField(QStringLiteral("contagem"), QStringLiteral("1"));
        rs.setField(QStringLiteral("falecido"), QStringLiteral("0"));
        rs.setField(QStringLiteral("disciplina"), QStringLiteral("0"));
        rs.update();
        const qint64 code = rs.value(QStringLiteral("codigo")).toLongLong();
        numbering_.issue(rollNumber);
        recordAdmissionHistory(store, code);
        writeSocietiesOf(store, code, checkedSocieties(form_));
        writeConsentOf(store, code, form_, context_.today());
        writeFormPhoto(form_, store.connection(), code);
        unit.commit();

        context_.prompt.tell(QStringLiteral("Cadastro de ") + name +
                                 QStringLiteral(" efetuado com sucesso") +
                                 numberTakenNotice(shownNumber, rollNumber),
                             MessageIcon::Exclamation);
        Limpar();
        showMemberChange(code);
        drawRollNumber();
    });
}

void UsrCadMembros::Alterar_Click() {
    trap(QStringLiteral("cmdAlterarMembro_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Membro que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        const QString name = requiredName();
        if (name.isEmpty()) {
            return;
        }
        ListedDate birth;
        ListedDate wedding;
        if (!readDates(birth, wedding)) {
            return;
        }
        // A stored roll number is written back as it is; one typed anew must be a number.
        if (form_.text(kRollNumber) != loadedRollNumber_ && !rollNumberAccepted()) {
            return;
        }

        const qint64 code = *heldKey();
        DataStore& store = context_.store;
        WriteUnit unit(store);
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        writeMember(rs, false, birth, wedding);
        rs.update();
        // A member registered before forms of admission were kept has none: his admission is
        // written only when the user gives its form.
        if (!form_.text(kAdmissionForm).trimmed().isEmpty()) {
            recordAdmissionHistory(store, code);
        }
        writeSocietiesOf(store, code, checkedSocieties(form_));
        writeConsentOf(store, code, form_, context_.today());
        writeFormPhoto(form_, store.connection(), code);
        unit.commit();
        context_.prompt.tell(QStringLiteral("Alteração cadastral de ") + name +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        checkOption(kLiteracyGroup, QString());
        Limpar();
        drawRollNumber();
        showMemberChange(code);
        setButtons(true, false, false);
    });
}

void UsrCadMembros::Excluir_Click() {
    trap(QStringLiteral("Excluir"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Membro que deseja excluir."),
                                 MessageIcon::Information);
            return;
        }
        // A member still in office would stay listed as an officer after being deleted.
        QString refusal = deletionRefusal(context_.store, *heldKey(), context_.today().year());
        if (refusal.isEmpty()) {
            refusal = societyDeletionRefusal(context_.store, *heldKey(), context_.today().year());
        }
        if (refusal.isEmpty()) {
            refusal = sundaySchoolDeletionRefusal(context_.store, *heldKey());
        }
        if (!refusal.isEmpty()) {
            context_.prompt.tell(refusal, MessageIcon::Exclamation);
            return;
        }
        const bool yes =
            context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir este Membro?"));
        if (yes) {
            const qint64 code = *heldKey();
            // A former student keeps the name on the school's history; the society
            // rows go with the member.
            keepFormerStudent(context_.store, code);
            if (!deleteMemberWithTies(context_.store, code)) {
                refuseHeldRow(HeldRow::Removed);
                return;
            }
            context_.prompt.tell(QStringLiteral("Exclusão efetuada com sucesso"),
                                 MessageIcon::Exclamation);
            showMemberChange(code);
        }
        setButtons(true, false, false);
        Limpar();
        // New-member mode proposes the next number again.
        drawRollNumber();
    });
}

void UsrCadMembros::reloadList(qint64 key) {
    showMemberChange(key);
}

void UsrCadMembros::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] {
        Limpar();
        drawRollNumber();
        // New-member mode: with no member loaded there is nothing to delete either.
        setButtons(true, false, false);
    });
}

// Lets go of the loaded member and gives a fresh form, so that nothing of one member is
// stored with the next. Only the nationality and the literacy choice stay, on purpose and
// in sight: most members of a church share them.
void UsrCadMembros::Limpar() {
    trap(QStringLiteral("Limpar"), [this] {
        holdKey(std::nullopt);
        loadedRollNumber_.clear();
        form_[kList].selectedRow = -1;
        clearInputs();
    });
}

// Every input of the member but nationality and literacy back to its fresh state: lists
// and boxes empty, the phone boxes showing their masks, no option chosen, the inputs that
// belong to a choice hidden, the birth and wedding pickers empty like their lists and the
// registration date today.
void UsrCadMembros::clearInputs() {
    setListText(kName, QString());
    for (const QString& list : {kDay1, kMonth1, kYear1, kDay2, kMonth2, kYear2, kCongregations}) {
        setListText(list, QString());
    }
    for (const QString& field : {kFather, kMother, kStatus, kOccupation, kStreet, kDistrict, kTown,
                                 kEmail, kBirthplace, kSpouse, kRollNumber, kMinute}) {
        form_.setText(field, QString());
    }
    form_.setText(QStringLiteral("TXTND"), QString());
    form_.setText(kPhone, fieldMask(FieldKind::FullPhone));
    form_.setText(kMobile, fieldMask(FieldKind::FullMobile));
    for (const QStringList* group :
         {&kMaritalGroup, &kSexGroup, &kCommunicantGroup, &kAttendanceGroup}) {
        checkOption(*group, QString());
    }
    showMarried(false);
    showStatusText(false);
    showCongregationList(false);
    setPicker(kPicker1, QDate());
    setPicker(kPicker2, QDate());
    setPicker(kRegistrationDate, context_.today());
    setListText(kAdmissionForm, QString());
    setPicker(kAdmissionDate, context_.today());
    showMemberSocieties(form_, context_.store, std::nullopt);
    showMemberConsent(form_, context_.store, std::nullopt);
    clearMemberHistory(form_);
    clearPhotoBox(form_);
}

void UsrCadMembros::showStoredPhoto(qint64 code) {
    DataStore& store = context_.store;
    store.AbreDB();
    showMemberPhoto(form_, store.connection(), code);
    store.FechaDB();
}

void UsrCadMembros::writeMember(RecordSet& rs, bool newMember, const ListedDate& birth,
                                const ListedDate& wedding) const {
    const auto set = [&rs](const QString& column, const QString& text) {
        rs.setField(column, written(text));
    };
    // What a box shows, without blanks around it.
    const auto field = [this](const QString& control) { return form_.text(control).trimmed(); };
    // A phone box left empty is stored as its mask, however it came to be empty.
    const auto phone = [&field](const QString& control, FieldKind kind) {
        const QString text = field(control);
        return text.isEmpty() ? fieldMask(kind) : text;
    };
    const auto checked = [this](const QString& option) { return form_.at(option).checked; };
    // A date as its three stored texts: day without a leading zero, the month's name in
    // upper case, the four-digit year; three empty texts for no date.
    const auto setDate = [&](const ListedDate& date, const QString& dayColumn,
                             const QString& monthColumn, const QString& yearColumn) {
        const bool whole = date.state == ListedDate::State::Whole;
        set(dayColumn, whole ? QString::number(date.date.day()) : QString());
        set(monthColumn, whole ? monthName(date.date.month()).toUpper() : QString());
        set(yearColumn, whole ? QString::number(date.date.year()) : QString());
    };

    set(QStringLiteral("Membro"), field(kName));
    setDate(birth, QStringLiteral("Dia1"), QStringLiteral("Mes1"), QStringLiteral("Ano1"));
    set(QStringLiteral("Pai"), field(kFather));
    set(QStringLiteral("Mae"), field(kMother));
    if (checked(kMarried)) {
        set(QStringLiteral("Ecivil"), QStringLiteral("CASADO"));
    } else if (checked(kSingle)) {
        set(QStringLiteral("Ecivil"), QStringLiteral("SOLTEIRO"));
    } else if (checked(kOther)) {
        set(QStringLiteral("Ecivil"), field(kStatus));
    }
    set(QStringLiteral("Rua"), field(kStreet));
    set(QStringLiteral("bairro"), field(kDistrict));
    set(QStringLiteral("CIDADE"), field(kTown));
    set(QStringLiteral("Telefone"), phone(kPhone, FieldKind::FullPhone));
    set(QStringLiteral("Celular"), phone(kMobile, FieldKind::FullMobile));
    set(QStringLiteral("Email"), field(kEmail));
    set(QStringLiteral("profissão"), field(kOccupation));
    if (checked(kLiterate)) {
        set(QStringLiteral("alfabetizacao"), QStringLiteral("ALFABETIZADO"));
    } else if (checked(kNotLiterate)) {
        set(QStringLiteral("alfabetizacao"), QStringLiteral("NÃO ALFABETIZADO"));
    }
    set(QStringLiteral("Nacionalidade"), field(kNationality));
    set(QStringLiteral("Naturalidade"), field(kBirthplace));
    if (checked(kCommunicant)) {
        set(QStringLiteral("Professo"), kYes);
    } else if (checked(kNotCommunicant)) {
        set(QStringLiteral("Professo"), kNo);
    }
    if (checked(kMainChurch)) {
        set(QStringLiteral("OndeCongrega"), QStringLiteral("SEDE"));
    } else if (checked(kCongregation)) {
        set(QStringLiteral("OndeCongrega"), field(kCongregations));
    }
    set(QStringLiteral("dataCadastro"), field(kRegistrationDate));
    set(QStringLiteral("registro"), field(kRollNumber));
    if (checked(kMale)) {
        set(QStringLiteral("Sexo"), QStringLiteral("M"));
    } else if (checked(kFemale)) {
        set(QStringLiteral("Sexo"), QStringLiteral("F"));
    }
    set(QStringLiteral("AtaArrolamento"), field(kMinute));
    // A new member's date of admission is the registration date unless another was given; a
    // stored member's is the one shown, so a member without one keeps none.
    const QString admitted = field(kAdmissionDate);
    set(QStringLiteral("FormaAdmissao"), field(kAdmissionForm).toUpper());
    set(QStringLiteral("DataAdmissao"),
        admitted.isEmpty() && newMember ? field(kRegistrationDate) : admitted);
    set(QStringLiteral("nd"), birth.state == ListedDate::State::Whole
                                  ? memberDayCode(QString::number(birth.date.day()))
                                  : QString());
    set(QStringLiteral("nd2"), QString());
    // The spouse and the wedding date belong to the married, the only ones who see them:
    // anyone else keeps what is stored (a new member stores none).
    if (checked(kMarried)) {
        set(QStringLiteral("Conjuge"), field(kSpouse));
        setDate(wedding, QStringLiteral("Dia2"), QStringLiteral("Mes2"), QStringLiteral("Ano2"));
    } else if (newMember) {
        set(QStringLiteral("Conjuge"), QString());
        setDate(ListedDate{}, QStringLiteral("Dia2"), QStringLiteral("Mes2"),
                QStringLiteral("Ano2"));
    }
}

// ---- Dates ----------------------------------------------------------------------------

void UsrCadMembros::Cbdia1_Click() {
    trap(QStringLiteral("Cbdia1_Click"), [this] {
        listsToPicker(kDay1, kMonth1, kYear1, kPicker1);
        form_.setFocus(kMonth1);
    });
}

void UsrCadMembros::CBMes1_Click() {
    trap(QStringLiteral("CBMes1_Click"), [this] {
        listsToPicker(kDay1, kMonth1, kYear1, kPicker1);
        form_.setFocus(kYear1);
    });
}

void UsrCadMembros::CBAno1_Click() {
    trap(QStringLiteral("CBAno1_Change"),
         [this] { listsToPicker(kDay1, kMonth1, kYear1, kPicker1); });
}

void UsrCadMembros::birthListEdited() {
    trap(QStringLiteral("Cbdia1_Change"),
         [this] { listsToPicker(kDay1, kMonth1, kYear1, kPicker1); });
}

void UsrCadMembros::weddingListChosen() {
    trap(QStringLiteral("DTPicker2_Change"),
         [this] { listsToPicker(kDay2, kMonth2, kYear2, kPicker2); });
}

void UsrCadMembros::DTPicker_Change() {
    trap(QStringLiteral("DTPicker_Change"),
         [this] { pickerToLists(kPicker1, kDay1, kMonth1, kYear1); });
}

void UsrCadMembros::DTPicker2_Change() {
    trap(QStringLiteral("DTPicker2_Change"),
         [this] { pickerToLists(kPicker2, kDay2, kMonth2, kYear2); });
}

// A date box left holding a typed text that is no date: its lists show that text's parts.
// (A date that changed has already reached them through its change.)
void UsrCadMembros::datePickerLeft(const QString& picker) {
    trap(picker + QStringLiteral("_LostFocus"), [this, &picker] {
        if (form_.text(picker).isEmpty() || pickerDate(picker).isValid()) {
            return;
        }
        if (picker == kPicker1) {
            pickerToLists(kPicker1, kDay1, kMonth1, kYear1);
        } else if (picker == kPicker2) {
            pickerToLists(kPicker2, kDay2, kMonth2, kYear2);
        }
    });
}

QString UsrCadMembros::monthName(int number) const {
    for (const auto& [code, name] : months_) {
        if (code == number) {
            return name;
        }
    }
    return QString();
}

int UsrCadMembros::monthNumber(const QString& name) const {
    for (const auto& [code, month] : months_) {
        if (month.compare(name, Qt::CaseInsensitive) == 0) {
            return code;
        }
    }
    return 0;
}

int UsrCadMembros::monthNumberStartingWith(const QString& prefix) const {
    for (const auto& [code, month] : months_) {
        if (month.startsWith(prefix, Qt::CaseInsensitive)) {
            return code;
        }
    }
    return 0;
}

// The lists take the picker's date; a picker emptied empties them. A typed text that is no
// date (31/02/2020) is shown by the lists part by part, as far as its parts read as a day,
// a month and a four-digit year, so the lists never keep the date shown before it.
void UsrCadMembros::pickerToLists(const QString& picker, const QString& day, const QString& month,
                                  const QString& year) {
    const QDate date = pickerDate(picker);
    if (!date.isValid()) {
        const QStringList parts = form_.text(picker).split(u'/');
        const auto part = [&parts](int index, int first, int last) {
            bool number = false;
            const int value = parts.value(index).toInt(&number);
            return number && value >= first && value <= last ? value : 0;
        };
        const bool whole = parts.size() == 3;
        const int dayNumber = whole ? part(0, 1, 31) : 0;
        const int monthNumber = whole ? part(1, 1, 12) : 0;
        const bool fullYear = whole && parts.at(2).size() == 4 && part(2, 1, 9999) > 0;
        setListText(day, dayNumber > 0 ? QString::number(dayNumber) : QString());
        setListText(month, monthNumber > 0 ? monthName(monthNumber) : QString());
        setListText(year, fullYear ? parts.at(2) : QString());
        if (day == kDay1) {
            form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
        }
        return;
    }
    setListText(day, QString::number(date.day()));
    setListText(month, monthName(date.month()));
    setListText(year, QString::number(date.year()));
    if (day == kDay1) {
        form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
    }
}

// The picker takes what the lists show; a list still empty keeps the picker's own part,
// and with all three empty the picker shows no date either.
void UsrCadMembros::listsToPicker(const QString& day, const QString& month, const QString& year,
                                  const QString& picker) {
    if (day == kDay1) {
        form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
    }
    if (form_.text(day).trimmed().isEmpty() && form_.text(month).trimmed().isEmpty() &&
        form_.text(year).trimmed().isEmpty()) {
        setPicker(picker, QDate());
        return;
    }
    const QDate shown = pickerDate(picker);
    const QDate base = shown.isValid() ? shown : context_.today();
    bool ok = false;
    int d = form_.text(day).toInt(&ok);
    if (!ok) {
        d = base.day();
    }
    int y = form_.text(year).toInt(&ok);
    if (!ok) {
        y = base.year();
    }
    // A month still being typed ("ABR") stands for the month it begins.
    const QString monthText = form_.text(month).trimmed();
    int m = monthNumber(monthText);
    if (m == 0 && !monthText.isEmpty()) {
        m = monthNumberStartingWith(monthText);
    }
    if (m == 0) {
        m = base.month();
    }
    const QDate date(y, m, d);
    if (date.isValid()) {
        setPicker(picker, date);
    }
}

void UsrCadMembros::setListText(const QString& list, const QString& text) {
    ControlState& state = form_[list];
    state.text = text;
    state.currentIndex = state.items.indexOf(text);
}

void UsrCadMembros::setPicker(const QString& picker, const QDate& date) {
    form_.setText(picker, date.toString(kPickerForm));
}

QDate UsrCadMembros::pickerDate(const QString& picker) const {
    return QDate::fromString(form_.text(picker), kPickerForm);
}

// ---- Options --------------------------------------------------------------------------

void UsrCadMembros::showMarried(bool married) {
    for (const QString& control :
         {kWeddingLabel, kPicker2, kDay2, kMonth2, kYear2, kSpouseLabel, kSpouse}) {
        form_.setVisible(control, married);
    }
}

void UsrCadMembros::showStatusText(bool shown) {
    form_.setVisible(kStatus, shown);
}

void UsrCadMembros::showCongregationList(bool shown) {
    form_.setVisible(kCongregations, shown);
}

void UsrCadMembros::optionClicked(const QString& option) {
    if (option == kMarried) {
        Option1_Click();
    } else if (option == kSingle) {
        Option2_Click();
    } else if (option == kOther) {
        Option3_Click();
    } else if (option == kMainChurch) {
        Optsede_Click();
    } else if (option == kCongregation) {
        Optcongregacao_Click();
    } else {
        for (const QStringList* group : {&kLiteracyGroup, &kSexGroup, &kCommunicantGroup}) {
            if (group->contains(option)) {
                checkOption(*group, option);
            }
        }
    }
}

void UsrCadMembros::Option1_Click() {
    trap(QStringLiteral("Option1_Click"), [this] {
        checkOption(kMaritalGroup, kMarried);
        showMarried(true);
        showStatusText(false);
    });
}

void UsrCadMembros::Option2_Click() {
    checkOption(kMaritalGroup, kSingle);
    showMarried(false);
    showStatusText(false);
}

void UsrCadMembros::Option3_Click() {
    trap(QStringLiteral("Option3_Click"), [this] {
        checkOption(kMaritalGroup, kOther);
        showMarried(false);
        showStatusText(true);
    });
}

void UsrCadMembros::Optsede_Click() {
    checkOption(kAttendanceGroup, kMainChurch);
    showCongregationList(false);
}

void UsrCadMembros::Optcongregacao_Click() {
    trap(QStringLiteral("Optcongregacao_Click"), [this] {
        checkOption(kAttendanceGroup, kCongregation);
        showCongregationList(true);
        form_.setFocus(kCongregations);
    });
}

}  // namespace velorina
