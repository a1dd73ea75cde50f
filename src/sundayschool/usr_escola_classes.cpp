/*
 * Screen for registering, altering and deleting the Sunday school's classes, built on
 * RegisterScreen's list and field handling. Form_Load runs the school's schema upgrade, offers the
 * active members as teacher choices, clears the fields and fills the list. Choosing a list row
 * loads its fields and its teachers into teachers_ and teacherNames_, which addTeacher and
 * removeTeacher then change only in memory. Cadastrar_Click and Alterar_Click check the fields
 * with refuseClass, write the class row and replace its TBEDProfessores rows with teachers_ inside
 * one WriteUnit, then clear the fields and reload the list. teachers_ keeps the order in which
 * teachers were added, and teacherNames_ holds the name shown for each code.
 */
#include "sundayschool/usr_escola_classes.h"

#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "sundayschool/school_data.h"

namespace velorina {
namespace {

const QString kList = QStringLiteral("LstClasses");
const QString kKey = QStringLiteral("txtCodigo");
const QString kName = QStringLiteral("txtClasse");
const QString kAgeGroup = QStringLiteral("txtFaixaEtaria");
const QString kRoom = QStringLiteral("txtSala");
const QString kMagazine = QStringLiteral("txtRevista");
const QString kActive = QStringLiteral("OptAtiva");
const QString kClosed = QStringLiteral("OptEncerrada");
const QString kTeacher = QStringLiteral("CbProfessor");
const QString kTeachers = QStringLiteral("txtProfessores");
const QString kAddTeacher = QStringLiteral("cmdIncluirProfessor");
const QString kRemoveTeacher = QStringLiteral("cmdTirarProfessor");
// The two option buttons are read and set as one group through checkedOption and checkOption, so
// the situation is whichever of the two is checked.
const QStringList kSituation{kActive, kClosed};

// Indices into classColumns' order: the situation is its sixth entry and the teachers its seventh.
// Moving an entry there means changing these too, or listRowChosen and LoadClasses read and write
// the wrong cell.
enum ListColumn { SituationColumn = 5, TeachersColumn = 6 };

// Any stored value other than exactly "NÃO", an empty one included, shows as ATIVA. listRowChosen
// turns this text back into an option, with ENCERRADA meaning closed.
QString situationText(const QString& stored) {
    return stored == u"NÃO" ? QStringLiteral("ENCERRADA") : QStringLiteral("ATIVA");
}

// The teachers column has neither a field nor a control, so loadList leaves it for LoadClasses to
// fill. The situation column has no control either: it is shown through situationText and read
// back by listRowChosen.
std::vector<RegisterColumn> classColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Codigo"), kKey, true},
        {QStringLiteral("CLASSE"), QStringLiteral("Classe"), kName},
        {QStringLiteral("FAIXA ETÁRIA"), QStringLiteral("FaixaEtaria"), kAgeGroup},
        {QStringLiteral("SALA"), QStringLiteral("Sala"), kRoom},
        {QStringLiteral("REVISTA / ASSUNTO"), QStringLiteral("Revista"), kMagazine},
        {QStringLiteral("SITUAÇÃO"), QStringLiteral("Ativa"), QString(), false, &situationText},
        {QStringLiteral("PROFESSORES"), QString(), QString()},
    };
}

// These are only the fields copied from text boxes by writeFields. Ativa and the teachers are
// written separately by the callers because they do not come from a text box. The vector is built
// once, on first use.
const std::vector<ColumnSource>& fieldSources() {
    static const std::vector<ColumnSource> sources{{QStringLiteral("Classe"), kName},
                                                   {QStringLiteral("FaixaEtaria"), kAgeGroup},
                                                   {QStringLiteral("Sala"), kRoom},
                                                   {QStringLiteral("Revista"), kMagazine}};
    return sources;
}

}  // namespace

UsrEscolaClasses::UsrEscolaClasses(ProgramContext& context)
    : RegisterScreen(QStringLiteral("UsrEscolaClasses"), context, QStringLiteral("TBEDClasses"),
                     kList, classColumns()) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Escola Dominical — Classes"));
    // The teachers box only shows teachers_. It changes only through the include and remove
    // buttons, so typing into it is locked.
    form_.setEnabled(kTeachers, false);
    checkOption(kSituation, kActive);
}

void UsrEscolaClasses::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        // The upgrade runs before anything is read, so the school's tables can be read after it.
        SchemaUpgrade(context_.store).AtualizaEscolaDominical();
        // Only members whose Ativo is SIM become teacher choices. members_ stays the list
        // chosenMember looks the box up in.
        members_ = memberEntries(readMemberFactsByName(context_.store, QStringLiteral("Ativo = ?"),
                                                       {QStringLiteral("SIM")}));
        setItems(kTeacher, entryLabels(members_));
        Limpar();
        LoadClasses();
    });
}

// The classes, each with its teachers' names.
void UsrEscolaClasses::LoadClasses() {
    loadList(QStringLiteral("Select * from TBEDClasses order by Codigo"));
    const SchoolData data = readSchool(context_.store);
    ControlState& list = form_[kList];
    // The rows are copied and then filled, and the selected row is saved before setRows and
    // restored after it, so the list keeps its choice across the reload.
    std::vector<QStringList> rows = list.rows;
    for (QStringList& row : rows) {
        QStringList names;
        // Cell 0 is the Codigo column, the first entry in classColumns. A class without teachers
        // gets an empty cell. A class with two teachers gets e.g. "ANA; JOÃO", in the order
        // readSchool lists them.
        const auto found = data.teachers.find(row.value(0).toLongLong());
        if (found != data.teachers.end()) {
            for (const qint64 member : found->second) {
                names << data.teacherNames.at(member);
            }
        }
        row[TeachersColumn] = names.join(QStringLiteral("; "));
    }
    const int selected = list.selectedRow;
    list.setRows(std::move(rows));
    list.selectedRow = selected;
    resortList();
}

void UsrEscolaClasses::controlEvent(const QString& control) {
    // Only the two teacher buttons are handled here. Any other control name is ignored.
    if (control == kAddTeacher) {
        trap(QStringLiteral("cmdIncluirProfessor_Click"), [this] { addTeacher(); });
    } else if (control == kRemoveTeacher) {
        trap(QStringLiteral("cmdTirarProfessor_Click"), [this] { removeTeacher(); });
    }
}

std::optional<MemberEntry> UsrEscolaClasses::chosenMember() {
    return chosenEntry(members_, kTeacher,
                       QStringLiteral("Escolha o professor na lista de membros."));
}

// Adds the chosen member to teachers_ in memory only; nothing is stored until Cadastrar or
// Alterar. A member already listed is not added twice, but the box is still cleared.
void UsrEscolaClasses::addTeacher() {
    const std::optional<MemberEntry> member = chosenMember();
    if (!member) {
        return;
    }
    if (std::find(teachers_.begin(), teachers_.end(), member->code) == teachers_.end()) {
        teachers_.push_back(member->code);
        // The trimmed name is what showTeachers displays for this code.
        teacherNames_[member->code] = member->name.trimmed();
    }
    form_.setText(kTeacher, QString());
    // Both the text and the index are cleared, so the next click needs a fresh choice and cannot
    // reuse the previous member.
    form_[kTeacher].currentIndex = -1;
    showTeachers();
    form_.setFocus(kTeacher);
}

// Removes the member from teachers_ in memory only. A member who is not a teacher of the class is
// refused with a message.
void UsrEscolaClasses::removeTeacher() {
    const std::optional<MemberEntry> member = chosenMember();
    if (!member) {
        return;
    }
    const auto found = std::find(teachers_.begin(), teachers_.end(), member->code);
    if (found == teachers_.end()) {
        context_.prompt.tell(member->label + QStringLiteral(" não é professor desta classe."),
                             MessageIcon::Exclamation);
        return;
    }
    // The name stays in teacherNames_. showTeachers only looks up codes still in teachers_, so the
    // removed name is not shown.
    teachers_.erase(found);
    form_.setText(kTeacher, QString());
    form_[kTeacher].currentIndex = -1;
    showTeachers();
}

// Rebuilds the box text from teachers_ in their order, joined by "; " as in the list column.
void UsrEscolaClasses::showTeachers() {
    QStringList names;
    for (const qint64 member : teachers_) {
        names << teacherNames_[member];
    }
    form_.setText(kTeachers, names.join(QStringLiteral("; ")));
}

// Register's and Alter's checks: a name, a teacher at least, and a class closed only when
// no student is left in it.
bool UsrEscolaClasses::refuseClass() {
    // The checks run in this order, and the first one that fails tells why, puts the focus on the
    // field and stops the save.
    if (refuseBlank(kName, QStringLiteral("Você deve informar o nome da Classe!"))) {
        return true;
    }
    if (teachers_.empty()) {
        context_.prompt.tell(QStringLiteral("Inclua ao menos um professor na classe."),
                             MessageIcon::Exclamation);
        form_.setFocus(kTeacher);
        return true;
    }
    // Only a held class is checked. A class being registered cannot have students yet, so it may
    // be saved as closed.
    if (checkedOption(kSituation) == kClosed && heldKey()) {
        const SchoolData data = readSchool(context_.store);
        for (const SchoolStudent& student : data.students) {
            // Only the open enrolment of each student counts. Students whose enrolment in this
            // class has ended do not block closing it.
            const Enrolment* open = data.openEnrolment(student.code);
            if (open != nullptr && open->schoolClass == *heldKey()) {
                context_.prompt.tell(QStringLiteral("A classe ainda tem alunos matriculados. "
                                                    "Mude-os de classe antes de encerrá-la."),
                                     MessageIcon::Exclamation);
                return true;
            }
        }
    }
    return false;
}

// Replaces the class's teachers with the ones the fields hold (inside the open unit of work).
void UsrEscolaClasses::writeTeachers(qint64 classCode) {
    DataStore& store = context_.store;
    // Deleting first and then inserting each code makes the stored set equal teachers_. For
    // example, {7, 12} leaves exactly the rows (class, 7) and (class, 12), whatever was stored
    // before.
    store.connection().execute(QStringLiteral("Delete from TBEDProfessores where CodigoClasse = ?"),
                               {classCode});
    for (const qint64 member : teachers_) {
        store.connection().execute(
            QStringLiteral(
                "Insert into TBEDProfessores (CodigoClasse, CodigoMembro) values (?, ?)"),
            {classCode, member});
    }
}

void UsrEscolaClasses::Cadastrar_Click() {
    trap(QStringLiteral("Cadastrar_Click"), [this] {
        if (refuseClass()) {
            return;
        }
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // The select only opens TBEDClasses for addNew. The new class's key is read back from the
        // record after update.
        store.openRecordSet(QStringLiteral("Select * from TBEDClasses where Codigo = 0"),
                            CursorUse::Lookup);
        RecordSet& rs = store.rs();
        rs.addNew();
        writeFields(rs, fieldSources());
        // Stored as SIM or NÃO, the two values situationText tells apart.
        rs.setField(QStringLiteral("Ativa"), checkedOption(kSituation) == kClosed
                                                 ? QStringLiteral("NÃO")
                                                 : QStringLiteral("SIM"));
        rs.update();
        // The key exists only after update, so the teachers are written after the class row and
        // within the same unit.
        writeTeachers(rs.text(QStringLiteral("Codigo")).toLongLong());
        unit.commit();
        context_.prompt.tell(QStringLiteral("Cadastro da Classe ") + form_.text(kName).trimmed() +
                                 QStringLiteral(" efetuado com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadClasses();
    });
}

void UsrEscolaClasses::Alterar_Click() {
    trap(QStringLiteral("Alterar_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista a Classe que deseja alterar."),
                                 MessageIcon::Information);
            return;
        }
        if (refuseClass()) {
            return;
        }
        // The key is copied before writing, and writeTeachers uses it rather than the record.
        const qint64 key = *heldKey();
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // When the held row cannot be opened for writing, nothing is written and the fields stay
        // as typed.
        if (!beginHeldRowWrite(unit)) {
            return;
        }
        RecordSet& rs = store.rs();
        writeFields(rs, fieldSources());
        rs.setField(QStringLiteral("Ativa"), checkedOption(kSituation) == kClosed
                                                 ? QStringLiteral("NÃO")
                                                 : QStringLiteral("SIM"));
        rs.update();
        writeTeachers(key);
        unit.commit();
        context_.prompt.tell(QStringLiteral("Alteração da Classe ") + form_.text(kName).trimmed() +
                                 QStringLiteral(" efetuada com sucesso"),
                             MessageIcon::Exclamation);
        Limpar();
        LoadClasses();
    });
}

// A class with students or attendance keeps its history: it is closed, not deleted.
void UsrEscolaClasses::Excluir_Click() {
    trap(QStringLiteral("Excluir_Click"), [this] {
        if (!heldKey()) {
            context_.prompt.tell(QStringLiteral("Escolha na lista a Classe que deseja excluir."),
                                 MessageIcon::Information);
            return;
        }
        const qint64 key = *heldKey();
        const QString name = form_.text(kName).trimmed();
        const SchoolData data = readSchool(context_.store);
        // Any enrolment, ended ones included, or any lesson of the class blocks deletion; only a
        // class never used can be deleted.
        const bool used = std::any_of(data.enrolments.begin(), data.enrolments.end(),
                                      [key](const Enrolment& e) { return e.schoolClass == key; }) ||
                          std::any_of(data.lessons.begin(), data.lessons.end(),
                                      [key](const Lesson& l) { return l.schoolClass == key; });
        if (used) {
            context_.prompt.tell(QStringLiteral("A classe ") + name +
                                     QStringLiteral(" tem alunos ou chamadas registrados e não "
                                                    "pode ser excluída. Para deixar de usá-la, "
                                                    "marque-a como encerrada."),
                                 MessageIcon::Exclamation);
            return;
        }
        // The question's default answer is No.
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir esta Classe?"),
                                 MessageIcon::None, MessageAnswer::No)) {
            return;
        }
        // The teachers' rows are deleted before the class row. When deleteTogether reports
        // failure, refuseHeldRow is told the held row was removed.
        if (!deleteTogether(context_.store, key, heldRowSelect(),
                            {QStringLiteral("Delete from TBEDProfessores where CodigoClasse = ?"),
                             QStringLiteral("Delete from TBEDClasses where Codigo = ?")})) {
            refuseHeldRow(HeldRow::Removed);
            return;
        }
        context_.prompt.tell(
            QStringLiteral("Exclusão da Classe ") + name + QStringLiteral(" efetuada com sucesso"),
            MessageIcon::Exclamation);
        Limpar();
        LoadClasses();
    });
}

void UsrEscolaClasses::reloadList(qint64 key) {
    // The key is not used: the whole list is reloaded with the teachers column.
    static_cast<void>(key);
    LoadClasses();
}

void UsrEscolaClasses::Cmdlimpar_Click() {
    trap(QStringLiteral("Cmdlimpar_Click"), [this] { Limpar(); });
}

// A fresh class: empty fields, active, no teacher, nothing held.
void UsrEscolaClasses::Limpar() {
    emptyFields({kKey, kName, kAgeGroup, kRoom, kMagazine, kTeacher, kTeachers});
    form_[kTeacher].currentIndex = -1;
    checkOption(kSituation, kActive);
    teachers_.clear();
    teacherNames_.clear();
    // Together with listRowChosen's setButtons(false, true, true), this switches between the
    // new-class state and the held-class state.
    setButtons(true, false, false);
}

void UsrEscolaClasses::listRowChosen() {
    trap(QStringLiteral("LstClasses_ItemClick"), [this] {
        // The buttons are switched before the row is loaded, so they change even when
        // loadSelectedRow fails.
        setButtons(false, true, true);
        if (!loadSelectedRow()) {
            return;
        }
        const QStringList& cells =
            form_[kList].rows.at(static_cast<size_t>(form_[kList].selectedRow));
        // The situation is taken from the list's text, not from a new read of the row.
        checkOption(kSituation, cells.value(SituationColumn) == u"ENCERRADA" ? kClosed : kActive);
        const SchoolData data = readSchool(context_.store);
        teachers_.clear();
        teacherNames_.clear();
        // The teachers come from a fresh readSchool, in the order it lists them, and replace
        // whatever was being edited.
        const auto found = data.teachers.find(*heldKey());
        if (found != data.teachers.end()) {
            for (const qint64 member : found->second) {
                teachers_.push_back(member);
                teacherNames_[member] = data.teacherNames.at(member);
            }
        }
        form_.setText(kTeacher, QString());
        form_[kTeacher].currentIndex = -1;
        showTeachers();
    });
}

}  // namespace velorina
