#include "registers/usr_cad_oficiais.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/text_compare.h"
#include "data/write_unit.h"
#include "registers/minute_entries.h"

namespace velorina {
namespace {

const QString kName = QStringLiteral("CbMembro");
const QString kKey = QStringLiteral("cbcodigo");
const QString kList = QStringLiteral("LstOficiais");
const QString kElder = QStringLiteral("OptPresbitero");
const QString kDeacon = QStringLiteral("OptDiacono");
const QString kActive = QStringLiteral("OptionAtivo");
const QString kInactive = QStringLiteral("OptionInativo");
const QString kInvestiture = QStringLiteral("DtpInvestidura");
const QString kStart = QStringLiteral("DtpInicio");
const QString kEnd = QStringLiteral("Dtpfinal");
const QString kMinute = QStringLiteral("txtata");
const QString kPlace = QStringLiteral("txtcongrega");
const QString kKeptNote = QStringLiteral("LblDatasMantidas");
const QStringList kOfficeChoice{kElder, kDeacon};
const QStringList kActiveChoice{kActive, kInactive};

// A term proposed for a new officer ends this many days after it starts.
constexpr qint64 kTermDays = 1823;

// Column positions in TBOficiais; the table keeps this order.
enum Position {
    Membro = 1,
    CargoOficial,
    DataInvestidura,
    DataInicial,
    DataFinal,
    Ata,
    Ativo,
    OndeCongrega
};

// The list's columns; beside the stored ones, the roll number of the officer's member,
// which tells namesakes apart, and the member's code (hidden).
enum ListColumn { RollColumn = 9, MemberCodeColumn = 10 };

std::vector<RegisterColumn> officerColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("codigo"), kKey},
        {QStringLiteral("NOME DO MEMBRO"), QStringLiteral("Membro"), kName},
        {QStringLiteral("CARGO"), QStringLiteral("CargoOficial"), QString()},
        {QStringLiteral("DATA INVEST."), QStringLiteral("DataInvestidura"), QString()},
        {QStringLiteral("INÍCIO"), QStringLiteral("DataInicial"), QString()},
        {QStringLiteral("FINAL"), QStringLiteral("DataFinal"), QString()},
        {QStringLiteral("ATA"), QStringLiteral("ata"), kMinute},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), QString()},
        {QStringLiteral("CONGREGA"), QStringLiteral("OndeCongrega"), kPlace},
        {QStringLiteral("ROL"), QString(), QString()},
        {QStringLiteral("CodigoMembro"), QStringLiteral("CodigoMembro"), QString(), true},
    };
}

}  // namespace

UsrCadOficiais::UsrCadOficiais(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrCadOficiais"), context, QStringLiteral("TBOficiais"), kList,
                     officerColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Cadastro de Oficiais"));
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
    form_.setText(kKeptNote, QStringLiteral("Datas mantidas do último cadastro"));
    form_.setVisible(kKeptNote, false);
}

void UsrCadOficiais::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        LoadOficiais();
        proposeTerm();
        const std::vector<MemberFacts> members =
            readMemberFacts(context_.store, QStringLiteral("Ativo = ? and Sexo like ?"),
                            {QStringLiteral("SIM"), QStringLiteral("M%")});
        members_ = memberEntries(members);
        setItems(kName, entryLabels(members_));
        // The officers are elected by the general assembly.
        setItems(kMinute,
                 recordedMinuteEntries(context_.store, QStringLiteral("ASSEMBLEIA GERAL")));
    });
}

// A new term starts today and ends kTermDays later.
void UsrCadOficiais::proposeTerm() {
    const QDate today = context_.today();
    form_.setText(kInvestiture, formatShortDate(today));
    form_.setText(kStart, formatShortDate(today));
    form_.setText(kEnd, formatShortDate(today.addDays(kTermDays)));
}

void UsrCadOficiais::LoadOficiais() {
    trap(QStringLiteral("LoadOficiais"), [this] {
        loadList(QStringLiteral("select * from TBOficiais where Ativo = 'SIM'"));
        showMemberRolls();
    });
}

// Puts each linked officer's roll number beside the name, so that two officers of the same
// name can be told apart.
void UsrCadOficiais::showMemberRolls() {
    ControlState& list = form_[kList];
    QStringList marks;
    QVariantList codes;
    for (const QStringList& row : list.rows) {
        bool number = false;
        const qint64 code = row.value(MemberCodeColumn).toLongLong(&number);
        if (number) {
            marks << QStringLiteral("?");
            codes << code;
        }
    }
    if (codes.isEmpty()) {
        return;
    }
    std::map<QString, QString> rolls;
    for (const QStringList& member : readRows(
             QStringLiteral("Select * from TBMembros where Codigo in (%1)").arg(marks.join(u',')),
             {QStringLiteral("codigo"), QStringLiteral("registro")}, codes)) {
        rolls[member.value(0)] = member.value(1);
    }
    std::vector<QStringList> rows = list.rows;
    for (QStringList& row : rows) {
        const auto roll = rolls.find(row.value(MemberCodeColumn));
        if (roll != rolls.end() && row.size() > RollColumn) {
            row[RollColumn] = roll->second;
        }
    }
    const int selected = list.selectedRow;
    list.setRows(std::move(rows));
    list.selectedRow = selected;
}

void UsrCadOficiais::controlEvent(const QString& control) {
    if (control == kName) {
        CBMembro_Click();
    } else if (control == kInvestiture || control == kStart || control == kEnd) {
        // A date changed by hand is this officer's own: the kept term no longer stands.
        form_.setVisible(kKeptNote, false);
    }
}

// Shows where the member chosen worships: the entry chosen, or the one member of the typed
// name, is read by its key; a typed text that names no member shows no place, since a part
// of a name is no member. The officer key of a selected row is left alone.
void UsrCadOficiais::CBMembro_Click() {
    trap(QStringLiteral("CBMembro_Click"), [this] {
        const ControlState& box = form_[kName];
        const std::vector<size_t> named = entriesNamed(members_, box.currentIndex, box.text);
        std::vector<QStringList> rows;
        if (named.size() == 1) {
            rows = readRows(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                            {QStringLiteral("codigo"), QStringLiteral("OndeCongrega")},
                            {members_.at(named.front()).code});
        }
        form_[QStringLiteral("LstCongrega")].setRows(rows);
        if (!rows.empty()) {
            form_.setText(kPlace, rows.front().value(1));
        }
    });
}

std::optional<UsrCadOficiais::ChosenMember> UsrCadOficiais::chosenMember() {
    const ControlState& box = form_[kName];
    const QString text = box.text.trimmed();
    const std::vector<size_t> named = entriesNamed(members_, box.currentIndex, box.text);
    const auto entry = [this](size_t index) {
        const MemberEntry& member = members_.at(index);
        return ChosenMember{member.name, QString::number(member.code)};
    };
    // The loaded row's own name, untouched: it keeps its member, or an unlinked row gains
    // the one member of that name.
    if (loadedMember_ && box.currentIndex < 0 && text == loadedMember_->name.trimmed()) {
        if (loadedMember_->code.isEmpty() && named.size() == 1) {
            return entry(named.front());
        }
        return loadedMember_;
    }
    if (named.size() == 1) {
        return entry(named.front());
    }
    if (named.empty()) {
        context_.prompt.tell(QStringLiteral("O nome ") + text +
                                 QStringLiteral(" não está na lista. Escolha o Membro na lista."),
                             MessageIcon::Exclamation);
    } else {
        context_.prompt.tell(QStringLiteral("Há mais de um membro com o nome ") + text +
                                 QStringLiteral(". Escolha na lista o membro certo."),
                             MessageIcon::Exclamation);
    }
    form_.setFocus(kName);
    return std::nullopt;
}

void UsrCadOficiais::writeOfficer(RecordSet& rs, const ChosenMember& member) const {
    rs.setField(Membro, member.name);
    const QString office = checkedOption(kOfficeChoice);
    if (office == kElder) {
        rs.setField(CargoOficial, QStringLiteral("PRESBÍTERO"));
    } else if (office == kDeacon) {
        rs.setField(CargoOficial, QStringLiteral("DIÁCONO"));
    }
    const std::pair<Position, QString> dates[] = {
        {DataInvestidura, kInvestiture}, {DataInicial, kStart}, {DataFinal, kEnd}};
    for (const auto& [position, picker] : dates) {
        const QString shown = form_.text(picker);
        const auto loaded = loadedDates_.find(picker);
        rs.setField(position,
                    !shown.isEmpty() || loaded == loadedDates_.end() ? shown : loaded->second);
    }
    rs.setField(Ata, chosenMinuteText(form_.text(kMinute)));
    rs.setField(QStringLiteral("CodigoMembro"), member.code);
}

void UsrCadOficiais::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        if (form_.text(kName).trimmed().isEmpty()) {
            context_.prompt.tell(QStringLiteral("Você deve informar o nome do Membro!"),
                                 MessageIcon::Exclamation);
            form_.setFocus(kName);
            return;
        }
        const std::optional<ChosenMember> member = chosenMember();
        if (!member) {
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        store.openRecordSet(QStringLiteral("Select * from TBOficiais"), CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeOfficer(rs, *member);
        rs.setField(Ativo, QStringLiteral("SIM"));
        rs.setField(OndeCongrega, form_.text(kPlace));
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Cadastro do Oficial ") + member->name +
                                 QStringLiteral(" efetuado com sucesso"),
                             MessageIcon::Exclamation);
        // Officers elected in one assembly share their term: the next one starts from the
        // same dates, and the note says so until one of them is changed.
        Limpar(TermAfterClear::Keep);
        form_.setVisible(kKeptNote, true);
        LoadOficiais();
    });
}

// Alter writes the officer row selected in the list, found by its own key, so that a
// changed name or investiture date still reaches it.
void UsrCadOficiais::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        const std::optional<qint64> key = heldKey();
        if (!key) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Oficial que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        const std::optional<ChosenMember> member = chosenMember();
        if (!member) {
            return;
        }
        const QString active = checkedOption(kActiveChoice);
        DataStore& store = context_.store;
        WriteUnit unit(store);
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        writeOfficer(rs, *member);
        if (!active.isEmpty()) {
            rs.setField(Ativo, active == kActive ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        }
        rs.update();
        unit.commit();
        context_.prompt.tell(QStringLiteral("Alteração do Cadastro do Oficial ") + member->name +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadOficiais();
    });
}

// Delete removes only the officer row selected in the list, by its key.
void UsrCadOficiais::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        if (askAndDeleteHeldRow(QStringLiteral("Tem certeza que deseja excluir este Oficial?"),
                                QStringLiteral("Escolha na lista o Oficial que deseja excluir."),
                                kName, QStringLiteral("Exclusão do Cadastro do Oficial "))) {
            LoadOficiais();
        }
        setButtons(true, false, false);
        Limpar();
    });
}

void UsrCadOficiais::reloadList(qint64 key) {
    static_cast<void>(key);
    LoadOficiais();
}

void UsrCadOficiais::Cmdlimpar_Click() {
    trap(QStringLiteral("Limpar"), [this] { Limpar(); });
    LoadOficiais();
}

// Gives a fresh record: empty fields, the proposed term (or the dates shown, kept), and no
// row or key held.
void UsrCadOficiais::Limpar(TermAfterClear term) {
    emptyFields({kName, kMinute, kPlace, kKey});
    form_[kName].currentIndex = -1;
    checkOption(kOfficeChoice, QString());
    checkOption(kActiveChoice, QString());
    form_.setVisible(kActive, false);
    form_.setVisible(kInactive, false);
    form_.setVisible(kKeptNote, false);
    if (term == TermAfterClear::Propose) {
        proposeTerm();
    }
    loadedMember_.reset();
    loadedDates_.clear();
    setButtons(true, false, {});
}

// Copies the selected row into the fields, and nothing but that row: its member is chosen
// by code when the row is linked to one offered, and a stored date that is empty or not a
// date leaves its picker empty.
void UsrCadOficiais::listRowChosen() {
    trap(QStringLiteral("LstOficiais_ItemClick"), [this] {
        setButtons(false, true, true);
        form_.setVisible(kKeptNote, false);
        form_.setVisible(kActive, true);
        form_.setVisible(kInactive, true);
        if (!loadSelectedRow()) {
            return;
        }
        const QStringList& cells =
            form_[kList].rows.at(static_cast<size_t>(form_[kList].selectedRow));
        const QString code = cells.value(MemberCodeColumn);
        loadedMember_ = ChosenMember{cells.value(1), code};
        ControlState& box = form_[kName];
        box.currentIndex = -1;
        for (size_t i = 0; !code.isEmpty() && i < members_.size(); ++i) {
            if (QString::number(members_[i].code) == code) {
                box.currentIndex = static_cast<int>(i);
                form_.setText(kName, members_[i].label);
                break;
            }
        }
        loadedDates_.clear();
        const std::pair<int, QString> dates[] = {{3, kInvestiture}, {4, kStart}, {5, kEnd}};
        for (const auto& [column, picker] : dates) {
            const QString stored = cells.value(column);
            QDate date = parseShortDate(stored);
            if (!date.isValid()) {
                date = QDate::fromString(stored.trimmed(), QStringLiteral("d/M/yyyy"));
            }
            form_.setText(picker, date.isValid() ? formatShortDate(date) : QString());
            loadedDates_[picker] = stored;
        }
        const QString office = cells.value(2);
        checkOption(kOfficeChoice, office == u"PRESBÍTERO" ? kElder
                                   : office == u"DIÁCONO"  ? kDeacon
                                                           : QString());
        const QString active = cells.value(7);
        checkOption(kActiveChoice, active == u"SIM"   ? kActive
                                   : active == u"NÃO" ? kInactive
                                                      : QString());
    });
}

}  // namespace velorina
