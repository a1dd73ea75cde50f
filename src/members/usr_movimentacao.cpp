#include "members/usr_movimentacao.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "members/member_history.h"

#include <QDate>

namespace velorina {
namespace {

const QString kDateForm = QStringLiteral("dd/MM/yyyy");
const QString kFrame3DateLabel = QStringLiteral("LblDataFrame3");
const QString kFrame3MinuteLabel = QStringLiteral("LblAtaFrame3");
const QString kExclusion = QStringLiteral("Option5");
const QString kSeparateRoll = QStringLiteral("Option6");

const QStringList& inputGroups() {
    static const QStringList groups{QStringLiteral("Frame2"), QStringLiteral("Frame3"),
                                    QStringLiteral("Frame4"), QStringLiteral("Frame5")};
    return groups;
}

const QStringList& memberLists() {
    static const QStringList lists{
        QStringLiteral("CBMembroProfesso"), QStringLiteral("CBMembroTransferência"),
        QStringLiteral("CbMembroExclusão"), QStringLiteral("CBMembroInativo"),
        QStringLiteral("CBMembroRol")};
    return lists;
}

const QStringList& datePickers() {
    static const QStringList pickers{QStringLiteral("DTPicker1"), QStringLiteral("DTPArrolamento"),
                                     QStringLiteral("DTPicker2"), QStringLiteral("DTPicker3")};
    return pickers;
}

// The first kind an option stands for (Option3 stands for exclusion and separate roll).
const MovementKind& kindOfOption(const QString& option) {
    for (const MovementKind& kind : movementKinds()) {
        if (kind.option == option) {
            return kind;
        }
    }
    throw std::out_of_range("unknown movement option");
}

}  // namespace

const QString UsrMovimentacao::kRecord = QStringLiteral("cmdCadMovimentação");
const QString UsrMovimentacao::kClear = QStringLiteral("Cmdlimpar");
const QString UsrMovimentacao::kMemberGroup = QStringLiteral("FrameMembro");
const QString UsrMovimentacao::kActiveList = QStringLiteral("LstMembros");

const QStringList& UsrMovimentacao::kindOptions() {
    static const QStringList options{QStringLiteral("Option1"),  QStringLiteral("Option2"),
                                     QStringLiteral("Option3"),  QStringLiteral("Option4"),
                                     QStringLiteral("Option7"),  QStringLiteral("Option8"),
                                     QStringLiteral("Option10"), QStringLiteral("Option12")};
    return options;
}

UsrMovimentacao::UsrMovimentacao(ProgramContext& context)
    : Screen(QStringLiteral("UsrMovimentacao"), context) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Movimentação de Rolvastra"));
    form_[kActiveList].headers = {QStringLiteral("Codigo"), QStringLiteral("MEMBRO"),
                                  QStringLiteral("ROL"), QStringLiteral("CONGREGA")};
    form_.setText(kFrame3DateLabel, QStringLiteral("Data........................."));
}

void UsrMovimentacao::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        const QString today = context_.today().toString(kDateForm);
        for (const QString& picker : datePickers()) {
            form_.setText(picker, today);
        }
        form_.setVisible(kMemberGroup, false);
        for (const QString& option : kindOptions().mid(0, 4)) {
            form_[option].checked = false;
        }
        for (const QString& group : inputGroups()) {
            form_.setVisible(group, false);
        }
    });
    carregar();
    LoadMembros();
}

// Fills every member list with the members its kinds apply to.
void UsrMovimentacao::carregar() {
    trap(QStringLiteral("carregar"), [this] {
        QStringList filled;
        for (const MovementKind& kind : movementKinds()) {
            if (!filled.contains(kind.memberList)) {
                filled << kind.memberList;
                fillList(kind);
            }
        }
    });
}

void UsrMovimentacao::fillList(const MovementKind& kind) {
    QStringList names;
    std::vector<qint64> codes;
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(kind.filter, CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        names << rs.text(QStringLiteral("Membro"));
        codes.push_back(rs.value(QStringLiteral("Codigo")).toLongLong());
    }
    store.FechaDB();
    ControlState& list = form_[kind.memberList];
    list.items = names;
    list.currentIndex = -1;
    list.text.clear();
    codes_[kind.memberList] = std::move(codes);
}

// The active members, for the secretary to see who can be moved.
void UsrMovimentacao::LoadMembros() {
    trap(QStringLiteral("LoadMembros"), [this] {
        std::vector<QStringList> rows;
        DataStore& store = context_.store;
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select * from TBMembros where Ativo = 'SIM'"),
                            CursorUse::List);
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            rows.push_back({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Membro")),
                            rs.text(QStringLiteral("registro")),
                            rs.text(QStringLiteral("OndeCongrega"))});
        }
        store.FechaDB();
        form_[kActiveList].setRows(std::move(rows));
    });
}

void UsrMovimentacao::optionClicked(const QString& option) {
    trap(option + QStringLiteral("_Click"), [this, &option] {
        for (const QString& other : kindOptions()) {
            form_[other].checked = other == option;
        }
        const MovementKind& kind = kindOfOption(option);
        fillList(kind);
        showKind(kind);
    });
}

void UsrMovimentacao::showKind(const MovementKind& kind) {
    for (const QString& group : inputGroups()) {
        form_.setVisible(group, group == kind.inputGroup);
    }
    form_.setVisible(kMemberGroup, true);
    for (const QString& list : memberLists()) {
        form_.setVisible(list, list == kind.memberList);
    }
    form_.setText(QStringLiteral("ano"), yearOf(kind.datePicker));
    if (kind.inputGroup == u"Frame3") {
        form_.setText(kFrame3DateLabel, kind.dateCaption);
        const bool hasMinute = !kind.minuteBox.isEmpty();
        form_.setVisible(kind.minuteBox.isEmpty() ? QStringLiteral("Text2") : kind.minuteBox,
                         hasMinute);
        form_.setVisible(kFrame3MinuteLabel, hasMinute);
        const bool exclusionChoice = kind.movement == Movement::Exclusion;
        const bool fromSeparateRoll = kind.movement == Movement::ExclusionFromSeparateRoll;
        form_.setVisible(kExclusion, exclusionChoice || fromSeparateRoll);
        form_.setVisible(kSeparateRoll, exclusionChoice);
        if (fromSeparateRoll) {
            form_[kExclusion].checked = true;
            form_[kSeparateRoll].checked = false;
        }
    }
}

QString UsrMovimentacao::yearOf(const QString& picker) const {
    const QDate date = QDate::fromString(form_.text(picker), kDateForm);
    return date.isValid() ? QString::number(date.year()) : form_.text(QStringLiteral("ano"));
}

std::optional<Movement> UsrMovimentacao::chosenMovement(bool& chosenWithoutChoice) const {
    chosenWithoutChoice = false;
    auto checked = [this](const QString& option) {
        return form_.has(option) && form_.at(option).checked;
    };
    for (const MovementKind& kind : movementKinds()) {
        if (!checked(kind.option)) {
            continue;
        }
        if (kind.option != u"Option3") {
            return kind.movement;
        }
        if (checked(kExclusion)) {
            return Movement::Exclusion;
        }
        if (checked(kSeparateRoll)) {
            return Movement::SeparateRoll;
        }
        chosenWithoutChoice = true;
        return std::nullopt;
    }
    return std::nullopt;
}

// The member chosen in the kind's list: the entry chosen, or else the first entry whose name
// is the typed text. Nothing when the text names no member of the list.
std::optional<qint64> UsrMovimentacao::chosenMemberCode(const MovementKind& kind) const {
    const ControlState& list = form_.at(kind.memberList);
    const auto codes = codes_.find(kind.memberList);
    if (codes == codes_.end()) {
        return std::nullopt;
    }
    const QString name = list.text.trimmed();
    const int chosen = list.currentIndex;
    if (chosen >= 0 && chosen < list.items.size() && list.items.at(chosen) == name &&
        static_cast<size_t>(chosen) < codes->second.size()) {
        return codes->second.at(static_cast<size_t>(chosen));
    }
    for (int i = 0; i < list.items.size() && static_cast<size_t>(i) < codes->second.size(); ++i) {
        if (list.items.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return codes->second.at(static_cast<size_t>(i));
        }
    }
    return std::nullopt;
}

void UsrMovimentacao::cmdCadMovimentacao_Click() {
    trap(QStringLiteral("cmdCadMovimentação_Click"), [this] {
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaMembros();
        upgrade.AtualizaCongregacoes();
        upgrade.AtualizaMovimentos();

        bool withoutChoice = false;
        const std::optional<Movement> movement = chosenMovement(withoutChoice);
        if (withoutChoice) {
            context_.prompt.tell(
                QStringLiteral("Você precisa definir se é exclusão ou rol em separado"),
                MessageIcon::Exclamation);
            return;
        }
        if (movement) {
            const MovementKind& kind = movementKind(*movement);
            const QString name = form_.text(kind.memberList).trimmed();
            if (name.isEmpty()) {
                context_.prompt.tell(QStringLiteral("Você deve informar o nome do Membro!"),
                                     MessageIcon::Exclamation);
                form_.setFocus(kind.memberList);
                return;
            }
            const std::optional<qint64> code = chosenMemberCode(kind);
            if (!code) {
                context_.prompt.tell(QStringLiteral("O nome ") + name +
                                         QStringLiteral(" não está na lista. Escolha o "
                                                        "Membro na lista."),
                                     MessageIcon::Exclamation);
                form_.setFocus(kind.memberList);
                return;
            }
            record(kind, *code, name);
            const QString message = movementMessage(*movement, name);
            if (!message.isEmpty()) {
                context_.prompt.tell(message, MessageIcon::Exclamation);
            }
        }
        Limpar();
        LoadMembros();
    });
}

// Writes the movement in one unit of work: the officer record and the member's row change
// together or not at all.
void UsrMovimentacao::record(const MovementKind& kind, qint64 code, const QString& name) {
    const QString year = yearOf(kind.datePicker);
    form_.setText(QStringLiteral("ano"), year);
    MovementInputs inputs;
    inputs.date = form_.text(kind.datePicker);
    inputs.minute = kind.minuteBox.isEmpty() ? QString() : form_.text(kind.minuteBox);
    inputs.destination = form_.text(QStringLiteral("Text3"));
    inputs.year = year;

    DataStore& store = context_.store;
    store.AbreDB();
    // A member who leaves the church leaves office too, so a former elder is not offered
    // for the council.
    if (kind.officerLeavesOffice) {
        store.openRecordSet(
            QStringLiteral("Select * from TBOficiais where Membro = ? and Ativo = 'SIM'"),
            CursorUse::Lookup, {name});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            rs.setField(QStringLiteral("Ativo"), QStringLiteral("NÃO"));
            rs.setField(QStringLiteral("ano"), year);
            rs.update();
        }
    }
    store.openRecordSet(QStringLiteral("Select * from TBMembros where Codigo = ?"),
                        CursorUse::Lookup, {code});
    RecordSet& rs = store.rs();
    if (rs.eof()) {
        throw std::runtime_error("O membro escolhido não foi encontrado no cadastro.");
    }
    for (const StandingWrite& write : standingWrites(kind.movement, inputs)) {
        rs.setField(write.column, write.value);
    }
    rs.update();
    recordMovementHistory(store, code, kind.movement, inputs);
    store.FechaDB();
}

void UsrMovimentacao::Cmdlimpar_Click() {
    Limpar();
}

void UsrMovimentacao::Limpar() {
    trap(QStringLiteral("Limpar"), [this] {
        for (const QString& option :
             {QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3"),
              QStringLiteral("Option12"), kExclusion, kSeparateRoll}) {
            form_[option].checked = false;
        }
        for (const QString& group : inputGroups()) {
            form_.setVisible(group, false);
        }
        form_.setVisible(kMemberGroup, false);
        for (const QString& box :
             {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text4")}) {
            form_.setText(box, QString());
        }
    });
}

}  // namespace velorina
