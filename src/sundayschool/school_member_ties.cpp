/*
 * Both functions read the whole Sunday school with readSchool and look for one member by code.
 * sundaySchoolDeletionRefusal collects the classes the member teaches and the class of their open
 * enrolment, and turns them into one Portuguese sentence. keepFormerStudent rewrites each of the
 * member's student rows in one unit of work, so the rows no longer point at the member.
 */
#include "sundayschool/school_member_ties.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/sqlite_connection.h"
#include "data/write_unit.h"
#include "sundayschool/school_data.h"

namespace velorina {

QString sundaySchoolDeletionRefusal(DataStore& store, qint64 memberCode) {
    const SchoolData data = readSchool(store);
    QStringList ties;
    // A teacher entry whose class code is not among the read classes adds no tie.
    for (const auto& [classCode, members] : data.teachers) {
        const SchoolClass* schoolClass = data.schoolClass(classCode);
        if (schoolClass != nullptr &&
            std::find(members.begin(), members.end(), memberCode) != members.end()) {
            ties << QStringLiteral("professor da classe ") + schoolClass->name.trimmed();
        }
    }
    // Only an open enrolment counts. A member whose every stay has ended adds no student tie.
    for (const SchoolStudent& student : data.students) {
        const Enrolment* open =
            student.member == memberCode ? data.openEnrolment(student.code) : nullptr;
        const SchoolClass* schoolClass = open ? data.schoolClass(open->schoolClass) : nullptr;
        if (schoolClass != nullptr) {
            ties << QStringLiteral("aluno da classe ") + schoolClass->name.trimmed();
        }
    }
    if (ties.isEmpty()) {
        return QString();
    }
    QString list = ties.join(QStringLiteral(", "));
    // Turns the last ", " into " e ", so ties A, B and C read "A, B e C". With a single tie there
    // is no separator to replace.
    if (ties.size() > 1) {
        const qsizetype last = list.lastIndexOf(QStringLiteral(", "));
        list.replace(last, 2, QStringLiteral(" e "));
    }
    return QStringLiteral("Este membro não pode ser excluído: é ") + list +
           QStringLiteral(
               " da Escola Dominical. Tire-o da classe na tela da Escola Dominical "
               "(Classes ou Alunos) antes de excluí-lo.");
}

void keepFormerStudent(DataStore& store, qint64 memberCode) {
    const SchoolData data = readSchool(store);
    WriteUnit unit(store);
    for (const SchoolStudent& student : data.students) {
        if (student.member != memberCode) {
            continue;
        }
        // Copies the name and birth date the student row holds while linked into the row's own
        // columns, and clears CodigoMembro in the same statement. An invalid birth date is stored
        // as an empty string.
        store.connection().execute(
            QStringLiteral("Update TBEDAlunos set Nome = ?, Nascimento = ?, CodigoMembro = NULL "
                           "where Codigo = ?"),
            {student.name, student.birth.isValid() ? formatShortDate(student.birth) : QString(),
             student.code});
    }
    // Commits once, after every matching row, so all of a member's student rows change together.
    unit.commit();
}

}  // namespace velorina
