/*
 * Loads the Sunday school's classes, teachers, students, enrolments, lessons and attendance from
 * the store in a single opening into a SchoolData, and answers period questions over it.
 * Enrolments cover half-open date ranges, and lookups return pointers into the loaded vectors,
 * which stay valid only while those vectors are left unchanged. Class and school figures are
 * counted from the students enrolled and the lessons given between two inclusive dates. The rest
 * is shared helpers: quarter boundaries and captions, reading typed Brazilian amounts, formatting
 * money and averages, and labels that tell namesake students or classes apart.
 */
#include "sundayschool/school_data.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/text_compare.h"
#include "data/write_unit.h"

#include <algorithm>

namespace velorina {
namespace {

// Codes are read as trimmed text. Empty or non-numeric text yields 0, as QString::toLongLong does
// on failure.
qint64 key(const RecordSet& rs, const QString& column) {
    return rs.text(column).trimmed().toLongLong();
}

// An enrolment without a valid start never covers a day. One without a valid end is still open.
// With a start of 01/02 and an end of 01/05, it covers 30/04 but not 01/05.
bool covers(const Enrolment& enrolment, const QDate& day) {
    return enrolment.start.isValid() && enrolment.start <= day &&
           (!enrolment.end.isValid() || day < enrolment.end);
}

}  // namespace

// The month is matched by its trimmed, upper-cased name. An unknown name gives index -1 and hence
// month 0, so the date is invalid, as it also is for a non-numeric day or year.
QDate rollBirth(const QString& day, const QString& month, const QString& year) {
    const qsizetype index = rollMonthNames().indexOf(month.trimmed().toUpper());
    return QDate(year.trimmed().toInt(), static_cast<int>(index) + 1, day.trimmed().toInt());
}

// Each month's number is its index plus one.
const QStringList& rollMonthNames() {
    static const QStringList names{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
        QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
        QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
        QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
    return names;
}

// Linear search returning the first class with the code, or null when there is none.
const SchoolClass* SchoolData::schoolClass(qint64 code) const {
    for (const SchoolClass& each : classes) {
        if (each.code == code) {
            return &each;
        }
    }
    return nullptr;
}

const SchoolStudent* SchoolData::student(qint64 code) const {
    for (const SchoolStudent& each : students) {
        if (each.code == code) {
            return &each;
        }
    }
    return nullptr;
}

// Returns the first matching enrolment in load order, which follows Codigo, when overlapping ones
// exist.
const Enrolment* SchoolData::enrolmentOn(qint64 studentCode, const QDate& day) const {
    for (const Enrolment& each : enrolments) {
        if (each.student == studentCode && covers(each, day)) {
            return &each;
        }
    }
    return nullptr;
}

// Open means the enrolment has no valid end date.
const Enrolment* SchoolData::openEnrolment(qint64 studentCode) const {
    for (const Enrolment& each : enrolments) {
        if (each.student == studentCode && !each.end.isValid()) {
            return &each;
        }
    }
    return nullptr;
}

std::vector<const SchoolStudent*> SchoolData::studentsOf(qint64 classCode, const QDate& from,
                                                         const QDate& to) const {
    // The set counts a student once even when several enrolments in the class overlap the period.
    // An enrolment ending exactly on from does not overlap, because end must be later than from.
    std::set<qint64> codes;
    for (const Enrolment& each : enrolments) {
        // An enrolment ends on the day the student moved on: it covers [start, end).
        if (each.schoolClass == classCode && each.start <= to &&
            (!each.end.isValid() || each.end > from)) {
            codes.insert(each.student);
        }
    }
    std::vector<const SchoolStudent*> found;
    for (const SchoolStudent& each : students) {
        if (codes.count(each.code) > 0) {
            found.push_back(&each);
        }
    }
    // The sort is stable, so equal names keep their load order by student code.
    std::stable_sort(found.begin(), found.end(),
                     [](const SchoolStudent* a, const SchoolStudent* b) {
                         return compareText(a->name, b->name) < 0;
                     });
    return found;
}

std::vector<const Lesson*> SchoolData::lessonsOf(qint64 classCode, const QDate& from,
                                                 const QDate& to) const {
    std::vector<const Lesson*> found;
    for (const Lesson& each : lessons) {
        // Both period ends are inclusive. Lessons on the same date keep their code order.
        if (each.schoolClass == classCode && each.date >= from && each.date <= to) {
            found.push_back(&each);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Lesson* a, const Lesson* b) { return a->date < b->date; });
    return found;
}

SchoolData readSchool(DataStore& store) {
    SchoolData data;
    // The store stays open across every read below, and each openRecordSet replaces the current
    // record set.
    store.AbreDB();
    store.openRecordSet(QStringLiteral("Select * from TBEDClasses order by Codigo"),
                        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        // Only the exact text "NÃO" marks a class inactive; empty text counts as active.
        data.classes.push_back(
            {key(rs, QStringLiteral("Codigo")), rs.text(QStringLiteral("Classe")),
             rs.text(QStringLiteral("FaixaEtaria")), rs.text(QStringLiteral("Sala")),
             rs.text(QStringLiteral("Revista")), rs.text(QStringLiteral("Ativa")) != u"NÃO"});
    }
    store.openRecordSet(
        QStringLiteral("Select p.CodigoClasse, p.CodigoMembro, m.Membro from TBEDProfessores p "
                       "left join TBMembros m on m.Codigo = p.CodigoMembro order by p.Codigo"),
        CursorUse::List);
    // Teachers are listed per class in TBEDProfessores order. Through the left join, a teacher
    // with no roll entry gets an empty name.
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const qint64 member = key(rs, QStringLiteral("CodigoMembro"));
        data.teachers[key(rs, QStringLiteral("CodigoClasse"))].push_back(member);
        data.teacherNames[member] = rs.text(QStringLiteral("Membro")).trimmed();
    }
    store.openRecordSet(
        QStringLiteral("Select a.Codigo, a.CodigoMembro, a.Nome, a.Nascimento, a.Pais, a.Fone, "
                       "m.Membro, m.Dia1, m.Mes1, m.Ano1 from TBEDAlunos a left join TBMembros m "
                       "on m.Codigo = a.CodigoMembro order by a.Codigo"),
        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        SchoolStudent student;
        student.code = key(rs, QStringLiteral("Codigo"));
        student.member = key(rs, QStringLiteral("CodigoMembro"));
        student.parents = rs.text(QStringLiteral("Pais"));
        student.phone = rs.text(QStringLiteral("Fone"));
        const QString rollName = rs.text(QStringLiteral("Membro")).trimmed();
        // A student linked to a roll member with a name takes that name and the roll's birth date,
        // instead of the school's own Nome and Nascimento.
        if (student.member > 0 && !rollName.isEmpty()) {
            student.name = rollName;
            student.birth =
                rollBirth(rs.text(QStringLiteral("Dia1")), rs.text(QStringLiteral("Mes1")),
                          rs.text(QStringLiteral("Ano1")));
        } else {
            student.name = rs.text(QStringLiteral("Nome")).trimmed();
            student.birth = parseShortDate(rs.text(QStringLiteral("Nascimento")));
        }
        data.students.push_back(std::move(student));
    }
    store.openRecordSet(QStringLiteral("Select * from TBEDMatriculas order by Codigo"),
                        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        data.enrolments.push_back({key(rs, QStringLiteral("Codigo")),
                                   key(rs, QStringLiteral("CodigoAluno")),
                                   key(rs, QStringLiteral("CodigoClasse")),
                                   parseShortDate(rs.text(QStringLiteral("Inicio"))),
                                   parseShortDate(rs.text(QStringLiteral("Fim")))});
    }
    // Maps each lesson code to its index in data.lessons, so the attendance rows can be attached
    // to their lessons.
    std::map<qint64, size_t> lessonAt;
    store.openRecordSet(QStringLiteral("Select * from TBEDAulas order by Codigo"), CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        Lesson lesson;
        lesson.code = key(rs, QStringLiteral("Codigo"));
        lesson.schoolClass = key(rs, QStringLiteral("CodigoClasse"));
        lesson.date = parseShortDate(rs.text(QStringLiteral("Data")));
        lesson.visitors = static_cast<int>(typedAmount(rs.text(QStringLiteral("Visitantes"))));
        lesson.bibles = static_cast<int>(typedAmount(rs.text(QStringLiteral("Biblias"))));
        lesson.offering = typedAmount(rs.text(QStringLiteral("Oferta")));
        lessonAt[lesson.code] = data.lessons.size();
        data.lessons.push_back(std::move(lesson));
    }
    store.openRecordSet(QStringLiteral("Select CodigoAula, CodigoAluno from TBEDPresencas"),
                        CursorUse::List);
    for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
        const auto at = lessonAt.find(key(rs, QStringLiteral("CodigoAula")));
        // Attendance rows naming no loaded lesson are dropped. Since present is a set, a repeated
        // row counts once.
        if (at != lessonAt.end()) {
            data.lessons[at->second].present.insert(key(rs, QStringLiteral("CodigoAluno")));
        }
    }
    store.FechaDB();
    return data;
}

// Every statement runs with the key bound, inside one write unit, and only when rowSelect finds a
// row. The result tells whether the row was there, and when it was not, the unit commits with
// nothing done.
bool deleteTogether(DataStore& store, qint64 key, const QString& rowSelect,
                    const QStringList& statements) {
    WriteUnit unit(store);
    store.openRecordSet(rowSelect, CursorUse::Lookup, {key});
    const bool found = !store.rs().eof();
    for (const QString& statement : found ? statements : QStringList()) {
        store.connection().execute(statement, {key});
    }
    unit.commit();
    return found;
}

// May gives (5 - 1) / 3 + 1 = 2.
int quarterOf(const QDate& day) {
    return (day.month() - 1) / 3 + 1;
}

QDate quarterStart(int year, int quarter) {
    return QDate(year, (quarter - 1) * 3 + 1, 1);
}

// Quarter 1 of 2024 runs from 01/01, adds three months to reach 01/04, and steps back one day to
// end on 31/03.
QDate quarterEnd(int year, int quarter) {
    return quarterStart(year, quarter).addMonths(3).addDays(-1);
}

QString quarterCaption(int year, int quarter) {
    return QStringLiteral("%1º trimestre de %2").arg(quarter).arg(year);
}

// "R$ 1.234,56" loses the "R$" and the dots, then its comma becomes a point, giving 1234.56. Dots
// are always taken as thousands separators. Unreadable or negative text gives 0.
double typedAmount(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QStringLiteral("R$")).remove(u'.').replace(u',', u'.');
    bool number = false;
    const double amount = plain.trimmed().toDouble(&number);
    return number && amount >= 0 ? amount : 0;
}

// In the Brazilian locale, 1234.5 is written as "1.234,50".
QString moneyText(double amount) {
    return brazilianLocale().toString(amount, 'f', 2);
}

QString averageText(double average) {
    return brazilianLocale().toString(average, 'f', 1);
}

ClassFigures classFigures(const SchoolData& data, qint64 schoolClass, const QDate& from,
                          const QDate& to) {
    ClassFigures figures;
    // A student counts as enrolled only when their enrolment on the period's last day is in this
    // class. A student who moved to another class mid-period is listed but not counted.
    for (const SchoolStudent* student : data.studentsOf(schoolClass, from, to)) {
        const Enrolment* enrolment = data.enrolmentOn(student->code, to);
        if (enrolment != nullptr && enrolment->schoolClass == schoolClass) {
            ++figures.enrolled;
        }
    }
    for (const Lesson* lesson : data.lessonsOf(schoolClass, from, to)) {
        ++figures.lessons;
        figures.attendance += static_cast<int>(lesson->present.size());
        figures.visitors += lesson->visitors;
        figures.bibles += lesson->bibles;
        figures.offering += lesson->offering;
    }
    if (figures.lessons > 0) {
        // The average is attendance per lesson given, and stays 0 when the period had no lessons.
        figures.average = static_cast<double>(figures.attendance) / figures.lessons;
    }
    return figures;
}

ClassFigures schoolFigures(const SchoolData& data, const QDate& from, const QDate& to) {
    ClassFigures total;
    for (const SchoolClass& each : data.classes) {
        const ClassFigures figures = classFigures(data, each.code, from, to);
        total.enrolled += figures.enrolled;
        total.lessons += figures.lessons;
        total.attendance += figures.attendance;
        // The school's average is the sum of the class averages rather than the total attendance
        // over the total lessons. Classes averaging 10.0 and 5.5 give 15.5.
        total.average += figures.average;
        total.visitors += figures.visitors;
        total.bibles += figures.bibles;
        total.offering += figures.offering;
    }
    return total;
}

// The labels line up by index with students. Namesakes, compared trimmed and case-folded, get
// their birth date when it is valid, and any label still shared afterwards gets the student's
// code.
QStringList studentLabels(const std::vector<const SchoolStudent*>& students) {
    std::map<QString, int> bearers;
    for (const SchoolStudent* each : students) {
        ++bearers[each->name.trimmed().toCaseFolded()];
    }
    QStringList labels;
    std::map<QString, int> shown;
    for (const SchoolStudent* each : students) {
        QString label = each->name.trimmed();
        if (bearers[label.toCaseFolded()] > 1 && each->birth.isValid()) {
            label += QStringLiteral(" (NASC. %1)").arg(formatShortDate(each->birth));
        }
        ++shown[label.toCaseFolded()];
        labels << label;
    }
    // This pass runs only after every label is counted, so all bearers of a repeated label get the
    // code, the first one included.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (shown[labels.at(i).toCaseFolded()] > 1) {
            // The code, as every list marks namesakes: "ANA (NASC. 02/03/2015, CÓD. 4)".
            const QString code =
                QStringLiteral("CÓD. %1").arg(students[static_cast<size_t>(i)]->code);
            // A label already ending in the birth date's parenthesis takes the code inside it. Two
            // ANA without birth dates become "ANA (CÓD. 4)" and "ANA (CÓD. 7)".
            if (labels.at(i).endsWith(u')')) {
                labels[i].insert(labels.at(i).size() - 1, QStringLiteral(", ") + code);
            } else {
                labels[i] += QStringLiteral(" (") + code + u')';
            }
        }
    }
    return labels;
}

QStringList classLabels(const std::vector<SchoolClass>& classes) {
    std::map<QString, int> bearers;
    for (const SchoolClass& each : classes) {
        ++bearers[each.name.trimmed().toCaseFolded()];
    }
    QStringList labels;
    for (const SchoolClass& each : classes) {
        QString label = each.name.trimmed();
        // Every class sharing a trimmed, case-folded name gets its code, the first one included.
        if (bearers[label.toCaseFolded()] > 1) {
            label += QStringLiteral(" (CÓD. %1)").arg(each.code);
        }
        labels << label;
    }
    return labels;
}

}  // namespace velorina
