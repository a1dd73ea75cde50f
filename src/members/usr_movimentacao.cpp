/*
 * The member movement screen: choosing a kind of movement among the option buttons fills that
 * kind's member list, shows its input group and list, and then records the movement for the member
 * chosen there. Control runs from Form_Load through optionClicked (fillList, showKind) to
 * cmdCadMovimentacao_Click, which checks the choice with chosenMovement and chosenMember, warns
 * with warnMinuteDate, writes with record, and ends with Limpar and LoadMembros. Two pieces of
 * state link the steps: entries_, the members behind each list keyed by the list's name, and
 * councilBook_, the council minutes read by showCouncilMinutes and consulted by warnMinuteDate.
 * All control state lives in form_, read and written by control name.
 */
#include "members/usr_movimentacao.h"

#include "app/list_row_values.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/movement_history.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/write_unit.h"
#include "members/member_history.h"
#include "minutes/minute_choice.h"
#include "minutes/minute_date_order.h"

#include <QDate>

namespace velorina {
namespace {

// Every picker text is written and parsed in this day/month/year form, so yearOf reads
// "15/03/2024" as year 2024.
const QString kDateForm = QStringLiteral("dd/MM/yyyy");
const QString kFrame3DateLabel = QStringLiteral("LblDataFrame3");
const QString kFrame3MinuteLabel = QStringLiteral("LblAtaFrame3");
// Option5 and Option6 are the two answers under Option3: chosenMovement reads Option5 as exclusion
// and Option6 as separate roll.
const QString kExclusion = QStringLiteral("Option5");
const QString kSeparateRoll = QStringLiteral("Option6");
const QString kYear = QStringLiteral("ano");

// One input group per kind; showKind shows only the group that equals kind.inputGroup and hides
// the rest.
const QStringList& inputGroups() {
    static const QStringList groups{QStringLiteral("Frame2"), QStringLiteral("Frame3"),
                                    QStringLiteral("Frame4"), QStringLiteral("Frame5")};
    return groups;
}

// Each kind names one of these lists as its memberList; only that one is shown, and Limpar empties
// all of them.
const QStringList& memberLists() {
    static const QStringList lists{
        QStringLiteral("CBMembroProfesso"), QStringLiteral("CBMembroTransferência"),
        QStringLiteral("CbMembroExclusão"), QStringLiteral("CBMembroInativo"),
        QStringLiteral("CBMembroRol")};
    return lists;
}

// Each of these boxes receives the same council minute entries in showCouncilMinutes.
const QStringList& minuteBoxes() {
    static const QStringList boxes{QStringLiteral("Text1"), QStringLiteral("txtAta"),
                                   QStringLiteral("Text2"), QStringLiteral("Text4")};
    return boxes;
}

// Form_Load and Limpar set all of these pickers to today.
const QStringList& datePickers() {
    static const QStringList pickers{QStringLiteral("DTPicker1"), QStringLiteral("DTPArrolamento"),
                                     QStringLiteral("DTPicker2"), QStringLiteral("DTPicker3")};
    return pickers;
}

// The first kind an option stands for (Option3 stands for exclusion and separate roll).
const MovementKind& kindOfOption(const QString& option) {
    // The loop returns the first kind in movementKinds() order whose option matches, so a later
    // kind sharing the option is never returned here.
    for (const MovementKind& kind : movementKinds()) {
        if (kind.option == option) {
            return kind;
        }
    }
    // No kind has this option; the exception leaves optionClicked before the list is filled or any
    // group is shown.
    throw std::out_of_range("unknown movement option");
}

}  // namespace

const QString UsrMovimentacao::kRecord = QStringLiteral("cmdCadMovimentação");
const QString UsrMovimentacao::kClear = QStringLiteral("Cmdlimpar");
const QString UsrMovimentacao::kMemberGroup = QStringLiteral("FrameMembro");
const QString UsrMovimentacao::kActiveList = QStringLiteral("LstMembros");

// The kind buttons, which optionClicked makes mutually exclusive.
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
    // These headers follow the order of the four columns LoadMembros selects: Codigo, Membro,
    // registro, OndeCongrega.
    form_[kActiveList].headers = {QStringLiteral("Codigo"), QStringLiteral("MEMBRO"),
                                  QStringLiteral("ROL"), QStringLiteral("CONGREGA")};
    // Default Frame3 captions; showKind replaces the date caption with the chosen kind's
    // dateCaption.
    form_.setText(kFrame3DateLabel, QStringLiteral("Data........................."));
    form_.setText(kFrame3MinuteLabel, QStringLiteral("Ata nº............."));
}

void UsrMovimentacao::Form_Load() {
    trap(QStringLiteral("form_load"), [this] {
        // The lists leave out anonymised members, whose record an older file may lack.
        SchemaUpgrade(context_.store).AtualizaAnonimizacoes();
        const QString today = context_.today().toString(kDateForm);
        for (const QString& picker : datePickers()) {
            form_.setText(picker, today);
        }
        // The member group stays hidden until showKind runs for a chosen kind.
        form_.setVisible(kMemberGroup, false);
        // Only the first four kind options are unchecked here; Limpar unchecks all eight plus the
        // two Option3 answers.
        for (const QString& option : kindOptions().mid(0, 4)) {
            form_[option].checked = false;
        }
        for (const QString& group : inputGroups()) {
            form_.setVisible(group, false);
        }
        // The minute boxes get their entries before any kind can be chosen.
        showCouncilMinutes();
    });
    // The member lists stay hidden, and empty, until a kind is chosen: choosing it fills its
    // list, so a large roll is not read once for every list on opening.
    LoadMembros();
}

// Reads the members that the kind's offeredMembers condition selects and turns them into labelled
// entries for that kind's list.
void UsrMovimentacao::fillList(const MovementKind& kind) {
    const std::vector<MemberFacts> members = readMemberFacts(context_.store, offeredMembers(kind));
    std::vector<MemberEntry> entries = memberEntries(members);
    ControlState& list = form_[kind.memberList];
    list.items = entryLabels(entries);
    // The selection and text are cleared so an earlier choice cannot point into rows that have
    // just been replaced.
    list.currentIndex = -1;
    list.text.clear();
    // The entries are kept under the list's name, so chosenMember can map the list's index or text
    // back to a member code.
    entries_[kind.memberList] = std::move(entries);
}

// The active members, for the secretary to see who can be moved.
void UsrMovimentacao::LoadMembros() {
    trap(QStringLiteral("LoadMembros"), [this] {
        DataStore& store = context_.store;
        // The store is closed again before the rows reach the list, so no cursor stays open while
        // the screen is shown.
        store.AbreDB();
        store.openRecordSet(QStringLiteral("Select Codigo, Membro, registro, OndeCongrega "
                                           "from TBMembros where Ativo = 'SIM'"),
                            CursorUse::List);
        ListRows rows = readListRows(store.rs());
        store.FechaDB();
        form_[kActiveList].setRows(std::move(rows));
    });
}

void UsrMovimentacao::optionClicked(const QString& option) {
    trap(option + QStringLiteral("_Click"), [this, &option] {
        // Only the clicked option ends up checked among the eight, whatever was checked before.
        for (const QString& other : kindOptions()) {
            form_[other].checked = other == option;
        }
        const MovementKind& kind = kindOfOption(option);
        // The list is filled before it is shown, so the kind's list never appears holding another
        // kind's members.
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
    // The year box follows the kind's own date picker; yearOf keeps the current year text when
    // that picker holds no valid date.
    form_.setText(kYear, yearOf(kind.datePicker));
    if (kind.inputGroup == u"Frame3") {
        form_.setText(kFrame3DateLabel, kind.dateCaption);
        const bool hasMinute = !kind.minuteBox.isEmpty();
        // When the kind has no minute box, Text2 is the box hidden, since hasMinute is then false;
        // otherwise the kind's own box is shown.
        form_.setVisible(kind.minuteBox.isEmpty() ? QStringLiteral("Text2") : kind.minuteBox,
                         hasMinute);
        form_.setVisible(kFrame3MinuteLabel, hasMinute);
        const bool exclusionChoice = kind.movement == Movement::Exclusion;
        const bool fromSeparateRoll = kind.movement == Movement::ExclusionFromSeparateRoll;
        // Option5 is shown for exclusion and for exclusion from the separate roll, Option6 for
        // exclusion alone; from the separate roll, Option5 is forced on and Option6 off.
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
    // For example, "07/11/2023" gives "2023", while an empty or malformed text returns the year
    // box's text unchanged.
    return date.isValid() ? QString::number(date.year()) : form_.text(kYear);
}

const MovementKind* UsrMovimentacao::chosenKind() const {
    for (const MovementKind& kind : movementKinds()) {
        // The has() check skips a kind whose option this form does not hold; the first checked
        // kind in movementKinds() order wins, and nullptr means none is checked.
        if (form_.has(kind.option) && form_.at(kind.option).checked) {
            return &kind;
        }
    }
    return nullptr;
}

void UsrMovimentacao::datePickerChanged(const QString& picker) {
    const MovementKind* kind = chosenKind();
    // A change in any other picker leaves the year alone, since the year belongs to the chosen
    // kind's date.
    if (kind != nullptr && kind->datePicker == picker) {
        form_.setText(kYear, yearOf(picker));
    }
}

// Returns nullopt both when no kind is checked and when Option3 lacks its answer; only the second
// case sets chosenWithoutChoice, which the caller uses to tell the two apart.
std::optional<Movement> UsrMovimentacao::chosenMovement(bool& chosenWithoutChoice) const {
    chosenWithoutChoice = false;
    auto checked = [this](const QString& option) {
        return form_.has(option) && form_.at(option).checked;
    };
    for (const MovementKind& kind : movementKinds()) {
        if (!checked(kind.option)) {
            continue;
        }
        // Every kind except Option3 yields its own movement; Option3's movement comes from Option5
        // or Option6, with Option5 checked first.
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

// The member chosen in the kind's list: the entry chosen, or else the one member whose name
// is the typed text, whatever blanks the stored name has around it.
std::optional<MemberEntry> UsrMovimentacao::chosenMember(const MovementKind& kind) {
    const ControlState& list = form_.at(kind.memberList);
    const auto found = entries_.find(kind.memberList);
    const std::vector<MemberEntry> none;
    // A list that fillList has not yet filled is searched as an empty set of entries.
    const std::vector<MemberEntry>& entries = found == entries_.end() ? none : found->second;
    const std::vector<size_t> named = entriesNamed(entries, list.currentIndex, list.text);
    // Exactly one match is accepted; no match or several give a message naming the trimmed text,
    // and focus goes back to the list.
    if (named.size() == 1) {
        return entries.at(named.front());
    }
    const QString name = list.text.trimmed();
    context_.prompt.tell(named.empty()
                             ? QStringLiteral("O nome ") + name +
                                   QStringLiteral(" não está na lista. Escolha o Membro na lista.")
                             : QStringLiteral("Há mais de um membro com o nome ") + name +
                                   QStringLiteral(". Escolha na lista o membro certo."),
                         MessageIcon::Exclamation);
    form_.setFocus(kind.memberList);
    return std::nullopt;
}

void UsrMovimentacao::cmdCadMovimentacao_Click() {
    trap(QStringLiteral("cmdCadMovimentação_Click"), [this] {
        // The tables are upgraded before anything is read or written, so their columns exist for
        // the checks and the write that follow.
        SchemaUpgrade upgrade(context_.store);
        upgrade.AtualizaMembros();
        upgrade.AtualizaCongregacoes();
        upgrade.AtualizaMovimentos();

        bool withoutChoice = false;
        const std::optional<Movement> movement = chosenMovement(withoutChoice);
        // Returning here skips Limpar, so the kind and inputs stay on screen for the missing
        // answer to be given.
        if (withoutChoice) {
            context_.prompt.tell(
                QStringLiteral("Você precisa definir se é exclusão ou rol em separado"),
                MessageIcon::Exclamation);
            return;
        }
        // With no kind checked at all, nothing is recorded and control falls through to Limpar and
        // LoadMembros.
        if (movement) {
            const MovementKind& kind = movementKind(*movement);
            if (form_.text(kind.memberList).trimmed().isEmpty()) {
                context_.prompt.tell(QStringLiteral("Você deve informar o nome do Membro!"),
                                     MessageIcon::Exclamation);
                form_.setFocus(kind.memberList);
                return;
            }
            const std::optional<MemberEntry> member = chosenMember(kind);
            if (!member) {
                return;
            }
            // The minute warning is told before the write and never stops it.
            warnMinuteDate(kind);
            // When record fails, the screen is not cleared, so the user can see the refreshed list
            // and choose again.
            if (!record(kind, *member)) {
                return;
            }
            const QString message = movementMessage(*movement, member->name.trimmed());
            if (!message.isEmpty()) {
                context_.prompt.tell(message, MessageIcon::Exclamation);
            }
            // The letter is offered only for a transfer, and only when a printer callback has been
            // set.
            if (*movement == Movement::Transfer && printTransferLetter_ &&
                context_.prompt.ask(QStringLiteral("Deseja imprimir a carta de transferência de ") +
                                        member->name.trimmed() + QStringLiteral("?"),
                                    MessageIcon::Information)) {
                // The movement is kept whatever becomes of the letter, and the screen is
                // cleared all the same.
                const qint64 code = member->code;
                trap(QStringLiteral("CartaTransferencia"),
                     [this, code] { printTransferLetter_(code); });
            }
        }
        // Reached after a recorded movement or when no kind was checked; the active list is read
        // again so it shows the new standing.
        Limpar();
        LoadMembros();
    });
}

// Finds active officer records with no member code whose name is the member's trimmed name, so a
// movement that ends office can end them too.
std::vector<qint64> UsrMovimentacao::unlinkedOfficerRecords(const MemberEntry& member) {
    const QString name = member.name.trimmed();
    struct Officer {
        qint64 code;
        QString office;
        QString investiture;
    };
    std::vector<Officer> officers;
    int bearers = 0;
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(
        QStringLiteral("Select * from TBOficiais where Ativo = 'SIM' and "
                       "coalesce(cast(CodigoMembro as text), '') = '' and Membro = ?"),
        CursorUse::List, {name});
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        officers.push_back({rs.value(QStringLiteral("Codigo")).toLongLong(),
                            rs.text(QStringLiteral("CargoOficial")),
                            rs.text(QStringLiteral("DataInvestidura"))});
    }
    // Members bearing the name are counted only when there are unlinked officer records to decide
    // about.
    if (!officers.empty()) {
        store.openRecordSet(QStringLiteral("Select * from TBMembros where Membro = ?"),
                            CursorUse::List, {name});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            ++bearers;
        }
    }
    store.FechaDB();
    std::vector<qint64> chosen;
    for (const Officer& officer : officers) {
        // With at most one bearer every unlinked record is taken without asking; with two members
        // named alike and one unlinked record, the user is asked once and the record is kept only
        // on a yes.
        if (bearers > 1) {
            QStringList facts;
            if (!officer.office.isEmpty()) {
                facts << officer.office;
            }
            if (!officer.investiture.isEmpty()) {
                facts << QStringLiteral("investidura em ") + officer.investiture;
            }
            const QString described =
                facts.isEmpty() ? QString() : QStringLiteral(" (") + facts.join(u", ") + u')';
            if (!context_.prompt.ask(
                    QStringLiteral("O registro de oficial de ") + name + described +
                        QStringLiteral(" não está ligado a nenhum membro, e há mais de um membro "
                                       "com este nome. Esse registro é de ") +
                        member.label +
                        QStringLiteral("? Se for, o mandato será encerrado com esta "
                                       "movimentação; se não for, ficará como está."),
                    MessageIcon::Exclamation)) {
                continue;
            }
        }
        chosen.push_back(officer.code);
    }
    return chosen;
}

// Writes the movement in one unit of work: the officer records and the member's row change
// together or not at all.
bool UsrMovimentacao::record(const MovementKind& kind, const MemberEntry& member) {
    // The year from the kind's picker is written back to the year box, so the box and the stored
    // year agree.
    const QString year = yearOf(kind.datePicker);
    form_.setText(kYear, year);
    MovementInputs inputs;
    inputs.date = form_.text(kind.datePicker);
    inputs.minute =
        kind.minuteBox.isEmpty() ? QString() : chosenMinuteText(form_.text(kind.minuteBox));
    inputs.destination = form_.text(QStringLiteral("Text3"));
    inputs.year = year;
    // The unlinked records are found, with their questions, before the unit of work begins.
    const std::vector<qint64> unlinked =
        kind.officerLeavesOffice ? unlinkedOfficerRecords(member) : std::vector<qint64>();

    // Begun as the file's one writer: the member's standing read here is the one the
    // movement changes, whatever another station does meanwhile.
    DataStore& store = context_.store;
    WriteUnit unit(store);
    // The member is read again under the same condition that offered him, so a member whose
    // standing changed since the list was filled is found missing here.
    const QString memberSql =
        QStringLiteral("Select * from TBMembros where Codigo = ? and %1").arg(offeredMembers(kind));
    store.openRecordSet(memberSql, CursorUse::Lookup, {member.code});
    if (store.rs().eof()) {
        // The unit is abandoned before telling the user, then the list is refilled from the
        // current standing and record returns false.
        unit.abandon();
        context_.prompt.tell(QStringLiteral("Esta movimentação não se aplica mais a ") +
                                 member.name.trimmed() +
                                 QStringLiteral(". A lista de membros foi atualizada."),
                             MessageIcon::Exclamation);
        fillList(kind);
        return false;
    }
    // A member who leaves the church leaves office too, so a former elder is not offered
    // for the council.
    if (kind.officerLeavesOffice) {
        // Ending a term marks the record inactive, stores the movement's year and links the record
        // to the member's code.
        const auto endTerm = [&year, &member](RecordSet& rs) {
            rs.setField(QStringLiteral("Ativo"), QStringLiteral("NÃO"));
            rs.setField(QStringLiteral("ano"), year);
            rs.setField(QStringLiteral("CodigoMembro"), QString::number(member.code));
            rs.update();
        };
        store.openRecordSet(
            QStringLiteral("Select * from TBOficiais where Ativo = 'SIM' and CodigoMembro = ?"),
            CursorUse::Lookup, {member.code});
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            endTerm(rs);
        }
        // Unlinked records confirmed earlier are reopened by code; one no longer found is passed
        // over.
        for (const qint64 officer : unlinked) {
            store.openRecordSet(QStringLiteral("Select * from TBOficiais where Codigo = ?"),
                                CursorUse::Lookup, {officer});
            if (!store.rs().eof()) {
                endTerm(store.rs());
            }
        }
    }
    // The member's row is opened again because the officer queries replaced the store's current
    // record set.
    store.openRecordSet(memberSql, CursorUse::Lookup, {member.code});
    RecordSet& rs = store.rs();
    // standingWrites decides which columns the movement sets and to what values.
    for (const StandingWrite& write : standingWrites(kind.movement, inputs)) {
        rs.setField(write.column, write.value);
    }
    rs.update();
    // The history entry is written inside the same unit, so it is committed or dropped with the
    // member's row.
    recordMovementHistory(store, member.code, kind.movement, inputs);
    unit.commit();
    return true;
}

// The minute boxes offer the council's recorded minutes; a number typed that no minute bears
// is kept as typed.
void UsrMovimentacao::showCouncilMinutes() {
    // The minutes table is upgraded first; councilBook_ is kept for warnMinuteDate to look typed
    // numbers up.
    SchemaUpgrade(context_.store).AtualizaAtas();
    councilBook_ = bodyBook(context_.store, MinuteBody::Council);
    const QStringList entries = minuteEntries(councilBook_);
    for (const QString& box : minuteBoxes()) {
        form_[box].items = entries;
        form_[box].currentIndex = -1;
    }
}

// A minute on the unusual side of the movement's date (after it, or before a death) is
// told plainly; the movement is recorded all the same.
void UsrMovimentacao::warnMinuteDate(const MovementKind& kind) {
    if (kind.minuteBox.isEmpty()) {
        return;
    }
    const std::optional<Minute> minute = recordedMinute(councilBook_, form_.text(kind.minuteBox));
    // A typed number that matches no recorded minute gives no warning.
    if (!minute) {
        return;
    }
    // Only a death passes its history name, which is how a minute dated before the death becomes
    // the unusual case.
    const QString warning = minuteDateWarning(
        kind.movement == Movement::Death ? history::kDeath : QString(),
        parseShortDate(form_.text(kind.datePicker)), minute->number, minute->date);
    if (!warning.isEmpty()) {
        context_.prompt.tell(warning, MessageIcon::Exclamation);
    }
}

void UsrMovimentacao::Cmdlimpar_Click() {
    Limpar();
}

// Gives a fresh screen: no kind, no member and empty inputs, so nothing of the last movement
// can be recorded again by mistake.
void UsrMovimentacao::Limpar() {
    trap(QStringLiteral("Limpar"), [this] {
        // Option5 and Option6 are unchecked along with the kind buttons, so no Option3 answer
        // survives into the next movement.
        for (const QString& option : kindOptions() + QStringList{kExclusion, kSeparateRoll}) {
            form_[option].checked = false;
        }
        for (const QString& group : inputGroups()) {
            form_.setVisible(group, false);
        }
        form_.setVisible(kMemberGroup, false);
        for (const QString& list : memberLists()) {
            form_[list].currentIndex = -1;
            form_.setText(list, QString());
        }
        // The minute boxes, the destination box Text3 and the year box are emptied and lose their
        // selection.
        for (const QString& box :
             {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text4"),
              QStringLiteral("txtAta"), QStringLiteral("Text3"), kYear}) {
            form_.setText(box, QString());
            form_[box].currentIndex = -1;
        }
        const QString today = context_.today().toString(kDateForm);
        // The pickers return to today, as on Form_Load.
        for (const QString& picker : datePickers()) {
            form_.setText(picker, today);
        }
    });
}

}  // namespace velorina
