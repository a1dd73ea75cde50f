#include "members/usr_cad_membros.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "members/member_day_code.h"
#include "registers/field_kind.h"
#include "registers/stored_number_format.h"

#include <algorithm>

namespace velorina {
namespace {

// Controls.
const QString kList = QStringLiteral("LstMembros");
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
        unnamed(u""),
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
    kPosSpouse = 26,
    kPosDay2 = 27,
    kPosMonth2 = 28,
    kPosYear2 = 29,
    kPosStoredPhone = 32,
    kPosStoredMobile = 33,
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
    for (const QStringList* group :
         {&kMaritalGroup, &kLiteracyGroup, &kSexGroup, &kCommunicantGroup, &kAttendanceGroup}) {
        checkOption(*group, QString());
    }
}

// ---- Opening --------------------------------------------------------------------------

void UsrCadMembros::Form_Load() {
    SchemaUpgrade(context_.store).AtualizaMembros();
    form_.setText(kNationality, QStringLiteral("BRASILEIRA"));
    form_.setText(kPhone, fieldMask(FieldKind::FullPhone));
    form_.setText(kMobile, fieldMask(FieldKind::FullMobile));
    setButtons(true, false, false);
    const QDate today = context_.today();
    setPicker(kRegistrationDate, today);
    setPicker(kPicker1, today);
    setPicker(kPicker2, today);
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
    trap(QStringLiteral("LoadNumeracao"), [this] { numbering_.LoadNumeracao(); });
    trap(QStringLiteral("apuranumeracao"),
         [this] { form_.setText(kRollNumber, numbering_.apuranumeracao()); });
}

// ---- Member list and name box ---------------------------------------------------------

// Fills the member list and the name box's drop-down (with the codes in step) with the
// active members, in record order, from one reading of the register.
void UsrCadMembros::LoadMembros() {
    trap(QStringLiteral("LoadMembros"), [this] {
        QStringList names;
        std::vector<qint64> codes;
        loadList(activeMembersSelect(), [&names, &codes](const RecordSet& rs) {
            names << rs.text(QStringLiteral("Membro"));
            codes.push_back(rs.value(QStringLiteral("codigo")).toLongLong());
        });
        ControlState& box = form_[kName];
        box.items = std::move(names);
        box.currentIndex = -1;
        nameCodes_ = std::move(codes);
    });
}

// The columns the member list shows, of the active members.
QString UsrCadMembros::activeMembersSelect() const {
    QStringList stored;
    for (const RegisterColumn& column : columns()) {
        if (!column.stored.isEmpty()) {
            stored << column.stored;
        }
    }
    return QStringLiteral("Select %1 from TBMembros where Ativo = 'SIM'").arg(stored.join(u", "));
}

void UsrCadMembros::CBMembro_Click() {
    trap(QStringLiteral("CBMembro_Click"), [this] {
        const QString name = form_.text(kName);
        setPicker(kPicker2, context_.today());
        trap(QStringLiteral("LoadMembrosClick"), [this, &name] {
            loadList(activeMembersSelect() + QStringLiteral(" and Membro = ? order by Codigo"),
                     nullptr, {name});
        });
        // A typed name that no active member has loads nothing: the screen stays as it was.
        if (form_[kList].rows.empty()) {
            return;
        }
        form_[kList].selectedRow = 0;
        VerMembro();
        setButtons(false, true, {});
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

// Load member: the list's selected row into the fields, in editing mode.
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
        holdKey(code);
        setButtons(false, true, true);

        form_.setText(kName, cell(kPosName));
        setListText(kMonth1, cell(kPosMonth1));
        setListText(kYear1, cell(kPosYear1));
        setListText(kDay1, cell(kPosDay1));
        form_.setText(kFather, cell(kPosFather));
        form_.setText(kMother, cell(kPosMother));
        const QString status = cell(kPosStatus);
        form_.setText(kStatus, status);
        // Tested in this order: a stored "CASADA" ends with Other chosen and shown.
        if (status == u"CASADA" || status == u"CASADO") {
            Option1_Click();
        }
        if (status == u"SOLTEIRO") {
            Option2_Click();
        }
        if (status != u"CASADO" && status != u"SOLTEIRO") {
            Option3_Click();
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
        } else {
            checkOption(kAttendanceGroup, kCongregation);
            showCongregationList(true);
            setListText(kCongregations, cell(kPosAttends));
        }
        const QDate registered = parseShortDate(cell(kPosRegistered));
        if (registered.isValid()) {
            setPicker(kRegistrationDate, registered);
        }
        form_.setText(kRollNumber, cell(kPosRollNumber));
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

        const int birthMonth = monthNumber(cell(kPosMonth1));
        const QDate birth(cell(kPosYear1).toInt(), birthMonth, cell(kPosDay1).toInt());
        if (birth.isValid()) {
            setPicker(kPicker1, birth);
        }
        if (!cell(kPosDay2).isEmpty()) {
            const QDate wedding(cell(kPosYear2).toInt(), monthNumberStartingWith(cell(kPosMonth2)),
                                cell(kPosDay2).toInt());
            if (wedding.isValid()) {
                setPicker(kPicker2, wedding);
            }
        }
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

// Whether a member of the typed name, mother and birth day, month and year is stored
// already, of any standing. The name is bound as a value, so apostrophes, "%" and "_" in
// it are only themselves.
std::optional<bool> UsrCadMembros::sameMemberStored() {
    bool found = false;
    const QString name = form_.text(kName);
    const bool read = trap(QStringLiteral("LoadConfereNome"), [&] {
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBMembros where Membro = ?"),
                            CursorUse::List, {name});
        for (RecordSet& rs = store.rs(); !rs.eof() && !found; rs.moveNext()) {
            found = rs.text(QStringLiteral("Membro")) == name &&
                    rs.text(QStringLiteral("Mae")) == form_.text(kMother) &&
                    rs.text(QStringLiteral("Dia1")) == form_.text(kDay1) &&
                    rs.text(QStringLiteral("Mes1")) == form_.text(kMonth1) &&
                    rs.text(QStringLiteral("Ano1")) == form_.text(kYear1);
        }
        store.FechaDB();
    });
    return read ? std::optional<bool>(found) : std::nullopt;
}

void UsrCadMembros::Cadastrar_Click() {
    trap(QStringLiteral("cmdCadMembro_Click"), [this] {
        if (form_.text(kName).trimmed().isEmpty()) {
            refuse(QStringLiteral("Você deve informar o nome do Membro!"), kName);
            return;
        }
        const std::optional<bool> sameStored = sameMemberStored();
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
        // The lists and the picker show one date; a day the month does not have (31 of
        // FEVEREIRO typed by hand) is no date.
        const std::optional<QDate> birth =
            listsDate(form_.text(kDay1), form_.text(kMonth1), form_.text(kYear1));
        if (!birth) {
            refuse(QStringLiteral("Você deve informar a data de nascimento do membro!"), kDay1);
            return;
        }
        setPicker(kPicker1, *birth);
        pickerToLists(kPicker1, kDay1, kMonth1, kYear1);

        // The member and the counter's step are one write: both are kept or neither.
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("TBMembros"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeMember(rs, true);
        rs.setField(QStringLiteral("Transferido"), kNo);
        rs.setField(QStringLiteral("excluido"), kNo);
        rs.setField(QStringLiteral("Ativo"), kYes);
        rs.setField(QStringLiteral("contagem"), QStringLiteral("1"));
        rs.setField(QStringLiteral("falecido"), QStringLiteral("0"));
        rs.setField(QStringLiteral("disciplina"), QStringLiteral("0"));
        rs.update();
        numbering_.issue(form_.text(kRollNumber));
        store.FechaDB();

        const QString name = form_.text(kName);
        context_.prompt.tell(
            QStringLiteral("Cadastro de ") + name + QStringLiteral(" efetuado com sucesso"),
            MessageIcon::Exclamation);
        showCongregationList(false);
        Limpar();
        setPicker(kPicker1, context_.today());
        LoadMembros();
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
        // The stored birth date is the one the lists and the picker show.
        const std::optional<QDate> birth =
            listsDate(form_.text(kDay1), form_.text(kMonth1), form_.text(kYear1));
        if (birth) {
            setPicker(kPicker1, *birth);
        }
        pickerToLists(kPicker1, kDay1, kMonth1, kYear1);

        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                            CursorUse::Lookup, {*heldKey()});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            writeMember(rs, false);
            rs.update();
        }
        store.FechaDB();
        context_.prompt.tell(QStringLiteral("Alteração cadastral de ") + form_.text(kName) +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        showCongregationList(false);
        checkOption(kLiteracyGroup, QString());
        Limpar();
        drawRollNumber();
        setPicker(kPicker1, context_.today());
        LoadMembros();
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
        const bool yes =
            context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir este Membro?"));
        if (yes) {
            context_.store.deleteFirstMatch(
                QStringLiteral("Select * from TBMembros where codigo = ?"), {*heldKey()});
            context_.prompt.tell(QStringLiteral("Exclusão efetuada com sucesso"),
                                 MessageIcon::Exclamation);
            LoadMembros();
        }
        setButtons(true, false, false);
        Limpar();
        // New-member mode proposes the next number again.
        drawRollNumber();
    });
}

void UsrCadMembros::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] {
        Limpar();
        for (const QStringList* group : {&kMaritalGroup, &kCommunicantGroup, &kAttendanceGroup}) {
            checkOption(*group, QString());
        }
        showCongregationList(false);
        drawRollNumber();
        // New-member mode: with no member loaded there is nothing to delete either.
        setButtons(true, false, false);
        showMarried(false);
    });
}

// Empties the member's fields and lets go of the loaded member. The phone boxes show their
// masks again, as when the screen opened.
void UsrCadMembros::Limpar() {
    trap(QStringLiteral("Limpar"), [this] {
        holdKey(std::nullopt);
        form_[kList].selectedRow = -1;
        setListText(kName, QString());
        for (const QString& list : {kDay1, kMonth1, kYear1}) {
            setListText(list, QString());
        }
        for (const QString& field : {kFather, kMother, kStatus, kOccupation, kStreet, kDistrict,
                                     kTown, kEmail, kBirthplace, kSpouse, kRollNumber, kMinute}) {
            form_.setText(field, QString());
        }
        showStatusText(false);
        form_.setText(kPhone, fieldMask(FieldKind::FullPhone));
        form_.setText(kMobile, fieldMask(FieldKind::FullMobile));
        checkOption(kSexGroup, QString());
        setPicker(kRegistrationDate, context_.today());
    });
}

void UsrCadMembros::writeMember(RecordSet& rs, bool newMember) const {
    const auto set = [&rs](const QString& column, const QString& text) {
        rs.setField(column, written(text));
    };
    const auto field = [this](const QString& control) { return form_.text(control); };
    // A phone box left empty is stored as its mask, however it came to be empty.
    const auto phone = [&field](const QString& control, FieldKind kind) {
        const QString text = field(control);
        return text.isEmpty() ? fieldMask(kind) : text;
    };
    const auto checked = [this](const QString& option) { return form_.at(option).checked; };

    set(QStringLiteral("Membro"), field(kName));
    set(QStringLiteral("Dia1"), field(kDay1));
    set(QStringLiteral("Mes1"), field(kMonth1));
    set(QStringLiteral("Ano1"), field(kYear1));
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
    set(QStringLiteral("nd"), memberDayCode(field(kDay1)));
    set(QStringLiteral("nd2"), QString());
    set(QStringLiteral("Conjuge"), field(kSpouse));
    // The wedding date belongs to the married: anyone else keeps what is stored (a new
    // member stores none).
    if (checked(kMarried)) {
        set(QStringLiteral("Dia2"), field(kDay2));
        set(QStringLiteral("Mes2"), field(kMonth2));
        set(QStringLiteral("Ano2"), field(kYear2));
    } else if (newMember) {
        for (const QString& column :
             {QStringLiteral("Dia2"), QStringLiteral("Mes2"), QStringLiteral("Ano2")}) {
            set(column, QString());
        }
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

std::optional<QDate> UsrCadMembros::listsDate(const QString& day, const QString& month,
                                              const QString& year) const {
    bool dayOk = false;
    bool yearOk = false;
    const int d = day.toInt(&dayOk);
    const int y = year.toInt(&yearOk);
    const int m = monthNumber(month);
    const QDate date(y, m, d);
    if (!dayOk || !yearOk || m == 0 || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

void UsrCadMembros::pickerToLists(const QString& picker, const QString& day, const QString& month,
                                  const QString& year) {
    const QDate date = pickerDate(picker);
    if (!date.isValid()) {
        return;
    }
    setListText(day, QString::number(date.day()));
    setListText(month, monthName(date.month()));
    setListText(year, QString::number(date.year()));
    if (day == kDay1) {
        form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
    }
}

// The picker takes what the lists show; a list still empty keeps the picker's own part.
void UsrCadMembros::listsToPicker(const QString& day, const QString& month, const QString& year,
                                  const QString& picker) {
    if (day == kDay1) {
        form_.setText(QStringLiteral("TXTND"), memberDayCode(form_.text(kDay1)));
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
    int m = monthNumber(form_.text(month));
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
