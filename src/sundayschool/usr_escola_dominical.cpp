/*
 * Attendance screen for the Sunday school: the user chooses a class and a quarter, marks who was
 * present on each lesson day in a grid, records each day's visitors, Bibles and offering, and
 * prints the school's reports. data_ is a snapshot read by readSchool. loadClasses refreshes it
 * and classCodes_, and showGrid rebuilds lessons_ (pointers into data_.lessons) and rowStudents_
 * from it, while showDay follows chosenColumn_ into lessons_. Because lessons_ points into data_,
 * every reread of data_ is followed by showGrid before lessons_ is used again. Writes go to the
 * store inside a WriteUnit, and then the screen rereads and redraws, except cellToggled, which
 * updates data_ and the one row in place.
 */
#include "sundayschool/usr_escola_dominical.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/prompt.h"
#include "data/schema_upgrade.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "reports/report_viewer.h"
#include "sundayschool/school_reports.h"

#include <QRegularExpression>

namespace velorina {
namespace {

// A count typed in: empty for none, or digits.
bool countTyped(const QString& text, int& count) {
    // Surrounding spaces are ignored, and an empty box counts as zero. At most six digits are
    // accepted, so "12" gives 12, while "1.2", "-3" and "1234567" are refused.
    const QString plain = text.trimmed();
    if (plain.isEmpty()) {
        count = 0;
        return true;
    }
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    if (!digits.match(plain).hasMatch()) {
        return false;
    }
    count = plain.toInt();
    return true;
}

// An amount typed in: empty for none, or "45", "45,50", "1.234,50", "R$ 45,50".
bool amountTyped(const QString& text, double& amount) {
    // The currency sign and spaces around it are dropped before the check, so "R$ 45,50" is
    // checked as "45,50".
    QString plain = text.trimmed();
    plain.remove(QStringLiteral("R$"));
    plain = plain.trimmed();
    if (plain.isEmpty()) {
        amount = 0;
        return true;
    }
    // Either plain digits or groups of three separated by dots, then an optional comma with one or
    // two decimals. "1.234,50" and "1234,5" pass; "12.34", "1.23,00" and "45,505" are refused.
    static const QRegularExpression money(
        QStringLiteral("^(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d{1,2})?$"));
    if (!money.match(plain).hasMatch()) {
        return false;
    }
    amount = typedAmount(plain);
    return true;
}

}  // namespace

const QString UsrEscolaDominical::kClass = QStringLiteral("CbClasse");
const QString UsrEscolaDominical::kQuarter = QStringLiteral("CbTrimestre");
const QString UsrEscolaDominical::kDay = QStringLiteral("DtpAula");
const QString UsrEscolaDominical::kAddDay = QStringLiteral("cmdIncluirData");
const QString UsrEscolaDominical::kRemoveDay = QStringLiteral("cmdExcluirData");
const QString UsrEscolaDominical::kGrid = QStringLiteral("GridChamada");
const QString UsrEscolaDominical::kDayCaption = QStringLiteral("LblAula");
const QString UsrEscolaDominical::kVisitors = QStringLiteral("txtVisitantes");
const QString UsrEscolaDominical::kBibles = QStringLiteral("txtBiblias");
const QString UsrEscolaDominical::kOffering = QStringLiteral("txtOferta");
const QString UsrEscolaDominical::kSaveDay = QStringLiteral("cmdGravarAula");
const QString UsrEscolaDominical::kMonth = QStringLiteral("CbMes");
const QString UsrEscolaDominical::kSheet = QStringLiteral("cmdFolha");
const QString UsrEscolaDominical::kSummary = QStringLiteral("cmdResumo");
const QString UsrEscolaDominical::kBirthdays = QStringLiteral("cmdAniversariantes");
const QString UsrEscolaDominical::kClasses = QStringLiteral("cmdClasses");
const QString UsrEscolaDominical::kStudents = QStringLiteral("cmdAlunos");
// The grid's cell texts: an X for present, a dash for a day the student was not in this class, and
// empty for absent.
const QString UsrEscolaDominical::kPresent = QStringLiteral("X");
const QString UsrEscolaDominical::kNotEnrolled = QStringLiteral("—");

UsrEscolaDominical::UsrEscolaDominical(ProgramContext& context, ReportViewer& viewer)
    : Screen(QStringLiteral("UsrEscolaDominical"), context), viewer_(viewer) {
    form_.setText(QStringLiteral("Caption"), QStringLiteral("Escola Dominical"));
}

void UsrEscolaDominical::Form_Load() {
    trap(QStringLiteral("Form_Load"), [this] {
        SchemaUpgrade(context_.store).AtualizaEscolaDominical();
        const QDate today = context_.today();
        quarters_.clear();
        QStringList captions;
        // Three years of four quarters each, in order from the previous year to the next.
        for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
            for (int quarter = 1; quarter <= 4; ++quarter) {
                quarters_.emplace_back(year, quarter);
                captions << quarterCaption(year, quarter);
            }
        }
        ControlState& quarter = form_[kQuarter];
        quarter.items = captions;
        // The previous year takes entries 0 to 3, so the current year's quarter sits at 4 plus its
        // index: the third quarter gives 3 + 3 = 6.
        quarter.currentIndex = 4 + quarterOf(today) - 1;
        quarter.text = captions.at(quarter.currentIndex);
        ControlState& month = form_[kMonth];
        month.items = rollMonthNames();
        month.currentIndex = today.month() - 1;
        month.text = rollMonthNames().at(month.currentIndex);
        form_.setText(kDay, formatShortDate(today));
        loadClasses();
        // A class kept in class_ from before stays chosen. Otherwise the first active class is
        // chosen and the box is reloaded so it shows it. When no class is active, nothing is
        // chosen.
        if (!class_) {
            for (const SchoolClass& each : data_.classes) {
                if (each.active) {
                    class_ = each.code;
                    break;
                }
            }
            loadClasses();
        }
        showGrid();
    });
}

void UsrEscolaDominical::refresh() {
    // The screen rereads the store each time it comes back, so classes and lessons changed
    // elsewhere appear. The chosen class survives only if it still exists.
    trap(QStringLiteral("Form_Activate"), [this] {
        loadClasses();
        showGrid();
    });
}

// Reads the school and offers its classes; the class shown stays chosen while it exists.
void UsrEscolaDominical::loadClasses() {
    data_ = readSchool(context_.store);
    classCodes_.clear();
    for (const SchoolClass& each : data_.classes) {
        classCodes_.push_back(each.code);
    }
    ControlState& box = form_[kClass];
    // All classes are offered, closed ones included, in the order of data_.classes. classCodes_
    // keeps the same order so a box index maps to a code.
    box.items = classLabels(data_.classes);
    box.currentIndex = -1;
    box.text.clear();
    for (size_t i = 0; class_ && i < classCodes_.size(); ++i) {
        if (classCodes_[i] == *class_) {
            box.currentIndex = static_cast<int>(i);
            box.text = box.items.at(box.currentIndex);
        }
    }
    // A chosen class that is no longer in the store is dropped, so every later use of *class_
    // names an existing class.
    if (box.currentIndex < 0) {
        class_.reset();
    }
}

void UsrEscolaDominical::CbClasse_Click() {
    trap(QStringLiteral("CbClasse_Click"), [this] {
        const int index = form_[kClass].currentIndex;
        class_ = index >= 0 && index < static_cast<int>(classCodes_.size())
                     ? std::optional<qint64>(classCodes_[static_cast<size_t>(index)])
                     : std::nullopt;
        // Setting -1 makes showGrid pick the first day of the new class.
        chosenColumn_ = -1;
        showGrid();
    });
}

void UsrEscolaDominical::CbTrimestre_Click() {
    trap(QStringLiteral("CbTrimestre_Click"), [this] {
        chosenColumn_ = -1;
        showGrid();
    });
}

bool UsrEscolaDominical::chosenQuarter(int& year, int& quarter) const {
    // Returns false when the box has no valid entry, and callers then skip the grid or the report.
    const int index = form_.at(kQuarter).currentIndex;
    if (index < 0 || index >= static_cast<int>(quarters_.size())) {
        return false;
    }
    std::tie(year, quarter) = quarters_[static_cast<size_t>(index)];
    return true;
}

// The grid: one row per student of the class at some day of the quarter, one column per
// day the class met. A day the student was not in the class shows a dash.
void UsrEscolaDominical::showGrid() {
    ControlState& grid = form_[kGrid];
    lessons_.clear();
    QStringList headers{QStringLiteral("ALUNO")};
    rowStudents_.clear();
    std::vector<QStringList> rows;
    int year = 0;
    int quarter = 0;
    if (class_ && chosenQuarter(year, quarter)) {
        const QDate from = quarterStart(year, quarter);
        const QDate to = quarterEnd(year, quarter);
        lessons_ = data_.lessonsOf(*class_, from, to);
        for (const Lesson* lesson : lessons_) {
            headers << lesson->date.toString(QStringLiteral("dd/MM"));
        }
        // The students are whoever studentsOf returns for the class within the quarter's dates.
        // rowStudents_ keeps their codes in row order for cellToggled.
        const std::vector<const SchoolStudent*> students = data_.studentsOf(*class_, from, to);
        const QStringList names = studentLabels(students);
        for (size_t i = 0; i < students.size(); ++i) {
            const SchoolStudent* student = students[i];
            rowStudents_.push_back(student->code);
            QStringList cells{names.at(static_cast<qsizetype>(i))};
            for (const Lesson* lesson : lessons_) {
                const Enrolment* enrolment = data_.enrolmentOn(student->code, lesson->date);
                // A dash when enrolmentOn finds no enrolment for that day or finds one in another
                // class, an X when the student is in the lesson's present set, and empty
                // otherwise.
                cells << (enrolment == nullptr || enrolment->schoolClass != *class_ ? kNotEnrolled
                          : lesson->present.count(student->code) > 0                ? kPresent
                                                                                    : QString());
            }
            rows.push_back(std::move(cells));
        }
    }
    grid.headers = headers;
    const int selected = grid.selectedRow;
    const bool sameRows = static_cast<int>(rows.size()) == static_cast<int>(grid.rows.size());
    grid.setRows(std::move(rows));
    // The selected row is kept only when the row count did not change. Otherwise the first row is
    // selected, or none when the grid is empty.
    grid.selectedRow = sameRows ? selected : (grid.rows.empty() ? -1 : 0);
    const int columns = kFirstDayColumn + static_cast<int>(lessons_.size());
    // A chosen day that is out of range for the new columns falls back to the first day column, or
    // to -1 when the class has no lesson in the quarter.
    if (chosenColumn_ < kFirstDayColumn || chosenColumn_ >= columns) {
        chosenColumn_ = lessons_.empty() ? -1 : kFirstDayColumn;
    }
    showDay();
}

const Lesson* UsrEscolaDominical::lessonAt(int column) const {
    // Columns before kFirstDayColumn, the student column, and past the last lesson give no lesson.
    const int index = column - kFirstDayColumn;
    if (index < 0 || index >= static_cast<int>(lessons_.size())) {
        return nullptr;
    }
    return lessons_[static_cast<size_t>(index)];
}

// The chosen day's caption and figures; with no day chosen they are empty and locked.
void UsrEscolaDominical::showDay() {
    const Lesson* lesson = lessonAt(chosenColumn_);
    // The day's fields and buttons are enabled only while a lesson day is chosen.
    for (const QString& field : {kVisitors, kBibles, kOffering, kSaveDay, kRemoveDay}) {
        form_.setEnabled(field, lesson != nullptr);
    }
    if (lesson == nullptr) {
        form_.setText(kDayCaption, class_ ? QStringLiteral("Inclua a data de uma aula para "
                                                           "marcar a chamada.")
                                          : QStringLiteral("Escolha a classe."));
        form_.setText(kVisitors, QString());
        form_.setText(kBibles, QString());
        form_.setText(kOffering, QString());
        return;
    }
    const int present = static_cast<int>(lesson->present.size());
    // The caption shows the date, the weekday in the Brazilian locale and the present count: 1
    // gives "presente", while 0 or 3 gives "presentes".
    form_.setText(
        kDayCaption,
        QStringLiteral("Aula de %1 (%2): %3 %4")
            .arg(formatShortDate(lesson->date), brazilianLocale().dayName(lesson->date.dayOfWeek()))
            .arg(present)
            .arg(present == 1 ? QStringLiteral("presente") : QStringLiteral("presentes")));
    form_.setText(kVisitors, QString::number(lesson->visitors));
    form_.setText(kBibles, QString::number(lesson->bibles));
    form_.setText(kOffering, moneyText(lesson->offering));
}

void UsrEscolaDominical::cellChosen(int column) {
    trap(QStringLiteral("GridChamada_CellChanged"), [this, column] {
        // Clicking the name column, or the day already chosen, changes nothing.
        if (lessonAt(column) != nullptr && column != chosenColumn_) {
            chosenColumn_ = column;
            showDay();
        }
    });
}

void UsrEscolaDominical::cellToggled(int row, int column) {
    trap(QStringLiteral("GridChamada_KeyPress"), [this, row, column] {
        ControlState& grid = form_[kGrid];
        const Lesson* shown = lessonAt(column);
        if (shown == nullptr || row < 0 || row >= static_cast<int>(grid.rows.size())) {
            return;
        }
        chosenColumn_ = column;
        QStringList cells = grid.rows[static_cast<size_t>(row)];
        const qint64 student = rowStudents_.at(static_cast<size_t>(row));
        const Enrolment* enrolment = data_.enrolmentOn(student, shown->date);
        // The same test as showGrid's dash: a student outside the class that day cannot be marked,
        // and the figures are only redrawn.
        if (enrolment == nullptr || enrolment->schoolClass != *class_) {
            context_.prompt.tell(QStringLiteral("%1 não estava matriculado nesta classe em %2.")
                                     .arg(cells.value(0), formatShortDate(shown->date)),
                                 MessageIcon::Information);
            showDay();
            return;
        }
        // lessons_ holds const pointers, so the editable lesson is found again in data_.lessons by
        // its code.
        Lesson* lesson = nullptr;
        for (Lesson& each : data_.lessons) {
            if (each.code == shown->code) {
                lesson = &each;
            }
        }
        // The toggle follows data_: a student present is removed, and an absent one is inserted.
        const bool present = lesson->present.count(student) > 0;
        DataStore& store = context_.store;
        WriteUnit unit(store);
        if (present) {
            store.connection().execute(
                QStringLiteral(
                    "Delete from TBEDPresencas where CodigoAula = ? and CodigoAluno = ?"),
                {lesson->code, student});
        } else {
            store.connection().execute(
                QStringLiteral("Insert into TBEDPresencas (CodigoAula, CodigoAluno) values (?, ?)"),
                {lesson->code, student});
        }
        unit.commit();
        // Memory is changed only after commit, so a write that throws before it leaves data_ and
        // the grid as they were.
        if (present) {
            lesson->present.erase(student);
        } else {
            lesson->present.insert(student);
        }
        // Only this row is replaced, without rereading the school, and the grid keeps the row
        // selected.
        cells[column] = present ? QString() : kPresent;
        grid.replaceRow(row, cells);
        grid.selectedRow = row;
        showDay();
    });
}

bool UsrEscolaDominical::refuseNoClass() {
    if (class_) {
        return false;
    }
    context_.prompt.tell(QStringLiteral("Escolha a classe."), MessageIcon::Exclamation);
    form_.setFocus(kClass);
    return true;
}

// A day the class met, any day of the week: it gets its column (the quarter shown follows
// the day), and a day already there is only chosen.
void UsrEscolaDominical::cmdIncluirData_Click() {
    trap(QStringLiteral("cmdIncluirData_Click"), [this] {
        if (refuseNoClass()) {
            return;
        }
        // A text that parseShortDate cannot read gives an invalid date and is refused.
        const QDate day = parseShortDate(form_.text(kDay));
        if (!day.isValid()) {
            context_.prompt.tell(QStringLiteral("Informe a data da aula."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kDay);
            return;
        }
        const auto held = std::find_if(
            data_.lessons.begin(), data_.lessons.end(), [this, &day](const Lesson& lesson) {
                return lesson.schoolClass == *class_ && lesson.date == day;
            });
        // A day the class already has is not inserted again; it is only chosen below. A new day
        // starts with zero visitors, zero Bibles and a zero offering.
        if (held == data_.lessons.end()) {
            DataStore& store = context_.store;
            WriteUnit unit(store);
            store.connection().execute(
                QStringLiteral("Insert into TBEDAulas (CodigoClasse, Data, Visitantes, Biblias, "
                               "Oferta) values (?, ?, '0', '0', '0,00')"),
                {*class_, formatShortDate(day)});
            unit.commit();
        }
        const std::pair<int, int> wanted{day.year(), quarterOf(day)};
        ControlState& quarter = form_[kQuarter];
        auto offered = std::find(quarters_.begin(), quarters_.end(), wanted);
        // A day outside the three offered years appends its quarter to the end of the box, keeping
        // quarters_ and the captions in step.
        if (offered == quarters_.end()) {
            quarters_.push_back(wanted);
            quarter.items << quarterCaption(wanted.first, wanted.second);
            offered = quarters_.end() - 1;
        }
        quarter.currentIndex = static_cast<int>(offered - quarters_.begin());
        quarter.text = quarter.items.at(quarter.currentIndex);
        loadClasses();
        // showGrid first picks a default column, and then the loop chooses the added day's column
        // among the lessons of that quarter.
        chosenColumn_ = -1;
        showGrid();
        for (size_t i = 0; i < lessons_.size(); ++i) {
            if (lessons_[i]->date == day) {
                chosenColumn_ = kFirstDayColumn + static_cast<int>(i);
            }
        }
        showDay();
        form_.setFocus(kGrid);
    });
}

void UsrEscolaDominical::cmdExcluirData_Click() {
    trap(QStringLiteral("cmdExcluirData_Click"), [this] {
        const Lesson* lesson = lessonAt(chosenColumn_);
        if (lesson == nullptr) {
            context_.prompt.tell(QStringLiteral("Escolha na grade o dia que deseja excluir."),
                                 MessageIcon::Information);
            return;
        }
        if (!context_.prompt.ask(QStringLiteral("Tem certeza que deseja excluir a chamada de "
                                                "%1?")
                                     .arg(formatShortDate(lesson->date)),
                                 MessageIcon::None, MessageAnswer::No)) {
            return;
        }
        const qint64 code = lesson->code;
        DataStore& store = context_.store;
        WriteUnit unit(store);
        // The day's presences are deleted before the day itself, inside the same unit.
        store.connection().execute(QStringLiteral("Delete from TBEDPresencas where CodigoAula = ?"),
                                   {code});
        store.connection().execute(QStringLiteral("Delete from TBEDAulas where Codigo = ?"),
                                   {code});
        unit.commit();
        loadClasses();
        chosenColumn_ = -1;
        showGrid();
    });
}

void UsrEscolaDominical::cmdGravarAula_Click() {
    trap(QStringLiteral("cmdGravarAula_Click"), [this] {
        const Lesson* lesson = lessonAt(chosenColumn_);
        if (lesson == nullptr) {
            context_.prompt.tell(QStringLiteral("Escolha na grade o dia da aula."),
                                 MessageIcon::Information);
            return;
        }
        int visitors = 0;
        int bibles = 0;
        double offering = 0;
        // Each box is checked in turn. The first one that fails tells the expected form and takes
        // the focus, and nothing is written.
        if (!countTyped(form_.text(kVisitors), visitors)) {
            context_.prompt.tell(QStringLiteral("Informe o número de visitantes em algarismos."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kVisitors);
            return;
        }
        if (!countTyped(form_.text(kBibles), bibles)) {
            context_.prompt.tell(QStringLiteral("Informe o número de Bíblias em algarismos."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kBibles);
            return;
        }
        if (!amountTyped(form_.text(kOffering), offering)) {
            context_.prompt.tell(QStringLiteral("Informe a oferta em reais, por exemplo 45,50."),
                                 MessageIcon::Exclamation);
            form_.setFocus(kOffering);
            return;
        }
        // The date is copied because loadClasses replaces data_, which lesson points into.
        const QDate day = lesson->date;
        DataStore& store = context_.store;
        WriteUnit unit(store);
        store.connection().execute(
            QStringLiteral("Update TBEDAulas set Visitantes = ?, Biblias = ?, Oferta = ? where "
                           "Codigo = ?"),
            {QString::number(visitors), QString::number(bibles), moneyText(offering),
             lesson->code});
        unit.commit();
        // The column is kept across the reload so the same day stays shown after saving.
        const int column = chosenColumn_;
        loadClasses();
        showGrid();
        chosenColumn_ = column;
        showDay();
        context_.prompt.tell(
            QStringLiteral("Dados da aula de %1 gravados com sucesso").arg(formatShortDate(day)),
            MessageIcon::Information);
    });
}

// Takes the church of the row with the highest Codigo in TbIgrejas, or an empty name when there is
// none, for the report headings.
QString UsrEscolaDominical::churchName() {
    DataStore& store = context_.store;
    store.AbreDB();
    store.openRecordSet(QStringLiteral("SELECT Igreja FROM TbIgrejas ORDER BY Codigo DESC LIMIT 1"),
                        CursorUse::List);
    const QString name = store.rs().eof() ? QString() : store.rs().text(QStringLiteral("Igreja"));
    store.FechaDB();
    return name;
}

void UsrEscolaDominical::cmdFolha_Click() {
    trap(QStringLiteral("cmdFolha_Click"), [this] {
        int year = 0;
        int quarter = 0;
        if (refuseNoClass() || !chosenQuarter(year, quarter)) {
            return;
        }
        // Each report rereads the school and then calls showGrid, so lessons_ points into the new
        // data_.
        data_ = readSchool(context_.store);
        showGrid();
        // The sheet's layout is sized by the number of lesson dates in the class's quarter.
        const ReportDesigner designer = attendanceSheetDesigner(
            static_cast<int>(attendanceSheetDates(data_, *class_, year, quarter).size()));
        // The staging table is refilled and read back, and the viewer shows what was read.
        replaceStagingRows(context_.store, designer.table, schoolStagingColumns(),
                           attendanceSheetRows(data_, churchName(), *class_, year, quarter));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrEscolaDominical::cmdResumo_Click() {
    trap(QStringLiteral("cmdResumo_Click"), [this] {
        int year = 0;
        int quarter = 0;
        if (!chosenQuarter(year, quarter)) {
            return;
        }
        data_ = readSchool(context_.store);
        showGrid();
        // The summary needs a quarter but no class.
        const ReportDesigner& designer = quarterSummaryDesigner();
        replaceStagingRows(context_.store, designer.table, schoolStagingColumns(),
                           quarterSummaryRows(data_, churchName(), year, quarter));
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrEscolaDominical::cmdAniversariantes_Click() {
    trap(QStringLiteral("cmdAniversariantes_Click"), [this] {
        // The month comes from the box's position, so "no choice" (-1) gives 0 and is refused.
        const int month = form_[kMonth].currentIndex + 1;
        if (month < 1 || month > 12) {
            context_.prompt.tell(QStringLiteral("Escolha o mês."), MessageIcon::Exclamation);
            return;
        }
        data_ = readSchool(context_.store);
        showGrid();
        const std::vector<StagingRow> rows = studentBirthdayRows(data_, churchName(), month);
        const ReportDesigner& designer = studentBirthdaysDesigner();
        replaceStagingRows(context_.store, designer.table, schoolStagingColumns(), rows);
        viewer_.showReport(designer,
                           readStagingRows(context_.store, designer.table, designer.fields()));
    });
}

void UsrEscolaDominical::cmdClasses_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrEscolaClasses"));
}

void UsrEscolaDominical::cmdAlunos_Click() {
    context_.navigator.openScreen(QStringLiteral("UsrEscolaAlunos"));
}

}  // namespace velorina
