/*
 * A register screen for TBEDAlunos, built on RegisterScreen, where a student is either a linked
 * member of the roll or a person whose name is typed in. Form_Load upgrades the school schema,
 * fills the member box from active members and loads the list. Choosing a list row loads the
 * stored row and sets the kind, member, class and history fields from a fresh readSchool.
 * Cadastrar adds a student with a first enrolment, Alterar writes the row and may end or move the
 * open enrolment, and Excluir deletes the student together with their enrolments and attendance.
 * members_ runs parallel to the member box items and classCodes_ to the class box items, so each
 * is refilled together with its box.
 */
#include "sundayschool/usr_escola_alunos.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "sundayschool/school_data.h"

namespace velorina {
namespace {

const QString kList = QStringLiteral("LstAlunos");
const QString kKey = QStringLiteral("txtCodigo");
const QString kMemberKind = QStringLiteral("OptMembro");
const QString kOtherKind = QStringLiteral("OptNaoMembro");
const QString kMember = QStringLiteral("CbMembro");
const QString kName = QStringLiteral("txtNome");
const QString kBirth = QStringLiteral("DtpNascimento");
const QString kParents = QStringLiteral("txtPais");
const QString kPhone = QStringLiteral("txtFone");
const QString kClass = QStringLiteral("CbClasse");
const QString kDate = QStringLiteral("DtpMatricula");
const QString kHistory = QStringLiteral("txtHistorico");
// The two option buttons: member of the roll, or someone typed in.
const QStringList kKinds{kMemberKind, kOtherKind};

// Indices into the list's columns, in the order studentColumns gives them.
enum ListColumn { MemberColumn = 2, MemberCodeColumn = 8 };

// Only Codigo, Nome, Pais and Fone name a stored field. MEMBRO, CLASSE, DESDE, NASCIMENTO and
// CodigoMembro are worked out by LoadAlunos, which fills each row in this same order.
std::vector<RegisterColumn> studentColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Codigo"), kKey, true},
        {QStringLiteral("NOME"), QStringLiteral("Nome"), QString()},
        {QStringLiteral("MEMBRO"), QString(), QString()},
        {QStringLiteral("CLASSE"), QString(), QString()},
        {QStringLiteral("DESDE"), QString(), QString()},
        {QStringLiteral("NASCIMENTO"), QString(), QString()},
        {QStringLiteral("PAIS"), QStringLiteral("Pais"), kParents},
        {QStringLiteral("FONE"), QStringLiteral("Fone"), kPhone},
        {QStringLiteral("CodigoMembro"), QString(), QString(), true},
    };
}

// One entry per enrolment, in data.enrolments order. A closed stay reads "Name de start a end" and
// an open one "Name desde start"; a class no longer in the data shows as "?".
QString historyText(const SchoolData& data, qint64 student) {
    QStringList stays;
    for (const Enrolment& each : data.enrolments) {
        if (each.student != student) {
            continue;
        }
        const SchoolClass* schoolClass = data.schoolClass(each.schoolClass);
        const QString name = schoolClass ? schoolClass->name.trimmed() : QStringLiteral("?");
        stays << (each.end.isValid()
                      ? QStringLiteral("%1 de %2 a %3")
                            .arg(name, formatShortDate(each.start), formatShortDate(each.end))
                      : QStringLiteral("%1 desde %2").arg(name, formatShortDate(each.start)));
    }
    return stays.join(QStringLiteral("; "));
}

}  // namespace

UsrEscolaAlunos::UsrEscolaAlunos(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrEscolaAlunos"), context, QStringLiteral("TBEDAlunos"),
                     kList, studentColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Escola Dominical — Alunos"));
    // The history box only displays stays; it is filled from the enrolments.
    form_.setEnabled(kHistory, false);
    form_.setMaxLength(kName, 60);
}

void UsrEscolaAlunos::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        // Runs the school schema upgrade before anything below reads the school tables.
        SchemaUpgrade(context_.store).AtualizaEscolaDominical();
        // Only members whose Ativo is SIM can be chosen. members_ keeps the order of the box
        // items, which chosenMember and listRowChosen rely on.
        members_ = memberEntries(readMemberFactsByName(context_.store, QStringLiteral("Ativo = ?"),
                                                       {QStringLiteral("SIM")}));
        setItems(kMember, entryLabels(members_));
        Limpar();
        LoadAlunos();
    });
}

// The students with the class they are in now (the list is read whole: the members' names
// come from the roll).
void UsrEscolaAlunos::LoadAlunos() {
    // The list and the class box are rebuilt from a fresh read on every call.
    const SchoolData data = readSchool(context_.store);
    std::vector<SchoolClass> active;
    classCodes_.clear();
    // Only active classes go in the class box, so an inactive class cannot be chosen for a new
    // stay. classCodes_[i] is the code of box item i.
    for (const SchoolClass& each : data.classes) {
        if (each.active) {
            active.push_back(each);
            classCodes_.push_back(each.code);
        }
    }
    setItems(kClass, classLabels(active));
    std::vector<QStringList> rows;
    for (const SchoolStudent& student : data.students) {
        const Enrolment* open = data.openEnrolment(student.code);
        const SchoolClass* schoolClass = open ? data.schoolClass(open->schoolClass) : nullptr;
        // The class and the date shown come from the open enrolment only. A student with no open
        // stay gets empty CLASSE and DESDE cells.
        rows.push_back({QString::number(student.code), student.name,
                        student.member > 0 ? QStringLiteral("SIM") : QStringLiteral("NÃO"),
                        schoolClass ? schoolClass->name : QString(),
                        open ? formatShortDate(open->start) : QString(),
                        student.birth.isValid() ? formatShortDate(student.birth) : QString(),
                        student.parents, student.phone,
                        student.member > 0 ? QString::number(student.member) : QString()});
    }
    ControlState& list = form_[kList];
    list.setRows(std::move(rows));
    // No row stays selected after a reload.
    list.selectedRow = -1;
    resortList();
}

void UsrEscolaAlunos::controlEvent(const QString& control) {
    // Only the two kind options are handled here.
    if (kKinds.contains(control)) {
        trap(control + QStringLiteral("_Click"), [this] { showKind(); });
    }
}

// A member's name and birth date come from the roll: only the member box shows. Someone
// who is not a member is typed in.
void UsrEscolaAlunos::showKind() {
    const QString kind = checkedOption(kKinds);
    form_.setVisible(QStringLiteral("FrameMembro"), kind == kMemberKind);
    form_.setVisible(QStringLiteral("FrameNaoMembro"), kind == kOtherKind);
}

std::optional<MemberEntry> UsrEscolaAlunos::chosenMember() {
    return chosenEntry(members_, kMember, QStringLiteral("Você deve informar o nome do Membro!"));
}

// Returns false only when the typed text matches no item, after telling the user and focusing the
// box. An empty box is accepted with chosen left empty, which callers read as "no class".
bool UsrEscolaAlunos::chosenClass(std::optional<qint64>& chosen) {
    chosen.reset();
    const ControlState& box = form_[kClass];
    const QString text = box.text.trimmed();
    if (text.isEmpty()) {
        return true;
    }
    // The current index is used only while its item still equals the box text. A box edited after
    // a choice is matched by name instead.
    if (box.currentIndex >= 0 && box.currentIndex < box.items.size() &&
        box.items.at(box.currentIndex) == box.text) {
        chosen = classCodes_.at(static_cast<size_t>(box.currentIndex));
        return true;
    }
    // The first item that sameName matches wins.
    for (qsizetype i = 0; i < box.items.size(); ++i) {
        if (sameName(box.items.at(i), text)) {
            chosen = classCodes_.at(static_cast<size_t>(i));
            return true;
        }
    }
    context_.prompt.tell(QStringLiteral("A classe ") + text +
                             QStringLiteral(" não está na lista. Escolha a classe na lista."),
                         MessageIcon::Exclamation);
    form_.setFocus(kClass);
    return false;
}

// Returns true when the date is refused, the reverse sense of chosenClass. Callers stop when it
// returns true.
bool UsrEscolaAlunos::refuseDate(QDate& date) {
    // An empty or unparsable text gives an invalid date and counts as missing.
    date = parseShortDate(form_.text(kDate));
    if (date.isValid()) {
        return false;
    }
    context_.prompt.tell(QStringLiteral("Informe a data da matrícula."), MessageIcon::Exclamation);
    form_.setFocus(kDate);
    return true;
}

void UsrEscolaAlunos::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        const QString kind = checkedOption(kKinds);
        if (kind.isEmpty()) {
            context_.prompt.tell(QStringLiteral("Escolha se o aluno é membro da igreja ou não."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kMemberKind);
            return;
        }
        std::optional<MemberEntry> member;
        if (kind == kMemberKind) {
            member = chosenMember();
            if (!member) {
                return;
            }
            // A member can be a student only once. Any student row linked to them, even one with
            // no open stay, blocks a second registration.
            const SchoolData data = readSchool(context_.store);
            for (const SchoolStudent& each : data.students) {
                if (each.member == member->code) {
                    context_.prompt.tell(
                        member->label + QStringLiteral(" já é aluno da Escola Dominical. "
                                                       "Escolha-o na lista para mudá-lo de "
                                                       "classe."),
                        MessageIcon::Exclamation);
                    return;
                }
            }
        } else if (refuseBlank(kName, QStringLiteral("Você deve informar o nome do aluno!"))) {
            return;
        }
        std::optional<qint64> schoolClass;
        if (!chosenClass(schoolClass)) {
            return;
        }
        // chosenClass accepts an empty box, but a new student must start in a class.
        if (!schoolClass) {
            context_.prompt.tell(QStringLiteral("Escolha a classe do aluno."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kClass);
            return;
        }
        QDate start;
        if (refuseDate(start)) {
            return;
        }
        // A member's name is taken from their entry in the member box; a typed name is trimmed.
        const QString name = member ? member->name.trimmed() : form_.text(kName).trimmed();
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // Opened only so that addNew has a record set on TBEDAlunos to add the row to.
        store.openRecordSet(QStringLiteral("Select * from TBEDAlunos where Codigo = 0"),
                            CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        rs.setField(QStringLiteral("Nome"), name);
        if (member) {
            rs.setField(QStringLiteral("CodigoMembro"), member->code);
        } else {
            // Only a typed student gets a birth date written here; a member's is not stored on
            // this row.
            rs.setField(QStringLiteral("Nascimento"), form_.text(kBirth));
        }
        rs.setField(QStringLiteral("Pais"), form_.text(kParents));
        rs.setField(QStringLiteral("Fone"), form_.text(kPhone));
        rs.update();
        // The new row's code is read back after update and becomes the enrolment's CodigoAluno.
        const qint64 student = rs.text(QStringLiteral("Codigo")).toLongLong();
        // The end is written as an empty string, which marks the enrolment as open.
        store.connection().execute(
            QStringLiteral("Insert into TBEDMatriculas (CodigoAluno, CodigoClasse, Inicio, Fim) "
                           "values (?, ?, ?, '')"),
            {student, *schoolClass, formatShortDate(start)});
        // The student row and its first enrolment commit together.
        unit.commit();
        context_.prompt.tell(
            QStringLiteral("Matrícula de ") + name + QStringLiteral(" efetuada com sucesso"),
            MessageIcon::Exclamation);
        Limpar();
        LoadAlunos();
    });
}

// Alter writes the student's own data and, when the class box names another class, moves
// the student on the date given: the open enrolment ends that day and a new one starts.
// An empty class box ends the enrolment (the student left the school).
void UsrEscolaAlunos::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Aluno que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        const qint64 student = *heldKey();
        // For a member, name and birth date are not written here; only a typed student's are.
        const bool isMember = checkedOption(kKinds) == kMemberKind;
        if (!isMember &&
            refuseBlank(kName, QStringLiteral("Você deve informar o nome do aluno!"))) {
            return;
        }
        std::optional<qint64> schoolClass;
        if (!chosenClass(schoolClass)) {
            return;
        }
        const SchoolData data = readSchool(context_.store);
        const Enrolment* open = data.openEnrolment(student);
        // A move happens when there is an open stay and the box is empty or names another class,
        // or when there is no open stay and a class is chosen. For example, with an open stay in
        // class 3: box class 5 moves the student, box class 3 moves nothing, and an empty box ends
        // the stay.
        const bool moves =
            open ? (!schoolClass || *schoolClass != open->schoolClass) : schoolClass.has_value();
        QDate day;
        if (moves) {
            if (refuseDate(day)) {
                return;
            }
            // A change dated before the open stay began is refused. The same day is allowed, so
            // the new stay can start the day the old one ends.
            if (open && day < open->start) {
                context_.prompt.tell(
                    QStringLiteral("A data da mudança não pode ser anterior à matrícula atual "
                                   "(%1).")
                        .arg(formatShortDate(open->start)),
                    MessageIcon::Exclamation);
                form_.setFocus(kDate);
                return;
            }
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // When this fails the action stops, and nothing commits.
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        if (!isMember) {
            rs.setField(QStringLiteral("Nome"), form_.text(kName).trimmed());
            rs.setField(QStringLiteral("Nascimento"), form_.text(kBirth));
        }
        rs.setField(QStringLiteral("Pais"), form_.text(kParents));
        rs.setField(QStringLiteral("Fone"), form_.text(kPhone));
        rs.update();
        // The open stay ends on the change day, the same day the new stay below starts.
        if (moves && open) {
            store.connection().execute(
                QStringLiteral("Update TBEDMatriculas set Fim = ? where Codigo = ?"),
                {formatShortDate(day), open->code});
        }
        // With an empty box only the old stay ends, and the student stays on the list with no
        // class.
        if (moves && schoolClass) {
            store.connection().execute(
                QStringLiteral("Insert into TBEDMatriculas (CodigoAluno, CodigoClasse, "
                               "Inicio, Fim) values (?, ?, ?, '')"),
                {student, *schoolClass, formatShortDate(day)});
        }
        // The row and the enrolment changes commit together.
        unit.commit();
        context_.prompt.tell(QStringLiteral("Alteração do Aluno efetuada com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadAlunos();
    });
}

// A student goes with the enrolments and the attendance that point at them.
void UsrEscolaAlunos::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        const ControlState& list = form_[kList];
        // Also needs a selected row within the list, because the success message takes the name
        // from that row.
        if (!heldKey() || list.selectedRow < 0 ||
            list.selectedRow >= static_cast<int>(list.rows.size())) {
            context_.prompt.tell(QStringLiteral("Escolha na lista o Aluno que deseja excluir."),
                                 MessageIcon::Information);
            return;
        }
        const qint64 key = *heldKey();
        // Column 1 of the list row is the student's name.
        const QString name = list.rows.at(static_cast<size_t>(list.selectedRow)).value(1);
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir este Aluno? Suas "
                                                "matrículas e sua frequência também serão "
                                                "excluídas."),
                                 MessageIcon::None, MessageAnswer::No)) {
            return;
        }
        // Deletes attendance, then enrolments, then the student, all in one unit of work. False
        // means the held row was already gone, and nothing was run.
        if (!deleteTogether(context_.store, key, heldRowSelect(),
                            {QStringLiteral("Delete from TBEDPresencas where CodigoAluno = ?"),
                             QStringLiteral("Delete from TBEDMatriculas where CodigoAluno = ?"),
                             QStringLiteral("Delete from TBEDAlunos where Codigo = ?")})) {
            refuseHeldRow(HeldRow::Removed);
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Exclusão do Aluno ") + name + QStringLiteral(" efetuada com sucesso"),
            MessageIcon::Exclamation);
        Limpar();
        LoadAlunos();
    });
}

// The fields show the student's own stored row, every column of it.
QStringList UsrEscolaAlunos::shownTexts(const RecordSet& rs) const {
    QStringList texts;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        texts << rs.text(i);
    }
    return texts;
}

// The key is not needed, because the whole list is reread.
void UsrEscolaAlunos::reloadList(qint64 key) {
    static_cast<void>(key);
    LoadAlunos();
}

void UsrEscolaAlunos::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] { Limpar(); });
}

// A fresh student: no kind chosen (so neither the member box nor the typed name shows),
// empty fields, today's date for the enrolment, nothing held.
void UsrEscolaAlunos::Limpar() {
    // The enrolment date is left out here because it is set to today just below.
    emptyFields({kKey, kMember, kName, kBirth, kParents, kPhone, kClass, kHistory});
    form_[kMember].currentIndex = -1;
    form_[kClass].currentIndex = -1;
    form_.setText(kDate, formatShortDate(context_.today()));
    // An empty option checks neither kind, so showKind hides both frames.
    checkOption(kKinds, QString());
    form_.setEnabled(kMemberKind, true);
    form_.setEnabled(kOtherKind, true);
    showKind();
    setButtons(true, false, false);
}

void UsrEscolaAlunos::listRowChosen() {
    trap(QStringLiteral("LstAlunos_ItemClick"), [this] {
        // Nothing of the row shown before stays: the fields start fresh, the choice kept.
        const int chosen = form_[kList].selectedRow;
        Limpar();
        // The chosen row is put back after Limpar, since loadSelectedRow below reads it.
        form_[kList].selectedRow = chosen;
        // Switches the buttons from the fresh-student state (true, false, false) to the held-row
        // state.
        setButtons(false, true, true);
        if (!loadSelectedRow()) {
            return;
        }
        // The fields come from the stored row, not from the list: that row is what they show.
        rememberHeldRow();
        const qint64 code = *heldKey();
        const SchoolData data = readSchool(context_.store);
        const SchoolStudent* student = data.student(code);
        // A student missing from the fresh read keeps only the fields loaded from the row.
        if (student == nullptr) {
            return;
        }
        const bool isMember = student->member > 0;
        checkOption(kKinds, isMember ? kMemberKind : kOtherKind);
        // What kind of student it is stays as registered.
        form_.setEnabled(kMemberKind, false);
        form_.setEnabled(kOtherKind, false);
        showKind();
        if (isMember) {
            // Looks for the linked member in members_, whose index is also the member box's item
            // index.
            for (size_t i = 0; i < members_.size(); ++i) {
                if (members_[i].code == student->member) {
                    form_[kMember].currentIndex = static_cast<int>(i);
                    form_.setText(kMember, members_[i].label);
                }
            }
            // A member who is no longer active has no item, so their stored name is shown as text
            // instead.
            if (form_[kMember].currentIndex < 0) {
                form_.setText(kMember, student->name);
            }
        } else {
            form_.setText(kName, student->name);
            form_.setText(kBirth,
                          student->birth.isValid() ? formatShortDate(student->birth) : QString());
        }
        const Enrolment* open = data.openEnrolment(code);
        // Selects the class box item of the open stay's class. With no open stay, or one in an
        // inactive class, the class box stays empty.
        for (size_t i = 0; open && i < classCodes_.size(); ++i) {
            if (classCodes_[i] == open->schoolClass) {
                form_[kClass].currentIndex = static_cast<int>(i);
                form_.setText(kClass, form_[kClass].items.at(static_cast<qsizetype>(i)));
            }
        }
        // The history lists every stay, ended or open.
        form_.setText(kHistory, historyText(data, code));
    });
}

}  // namespace velorina
