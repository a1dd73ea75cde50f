#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace velorina {

class DataStore;

// A class of the Sunday school (TBEDClasses).
struct SchoolClass {
    qint64 code = 0;
    QString name;
    QString ageGroup;
    QString room;
    QString magazine;
    bool active = true;
};

// A student (TBEDAlunos): a member of the roll (member > 0) or someone who is not.
struct SchoolStudent {
    qint64 code = 0;
    qint64 member = 0;
    QString name;  // the member's name on the roll when linked, else the name typed
    QDate birth;
    QString parents;
    QString phone;
};

// A stay of a student in a class (TBEDMatriculas); an open one has no end.
struct Enrolment {
    qint64 code = 0;
    qint64 student = 0;
    qint64 schoolClass = 0;
    QDate start;
    QDate end;  // invalid while the student is still in the class
};

// A day the class met (TBEDAulas), with who came.
struct Lesson {
    qint64 code = 0;
    qint64 schoolClass = 0;
    QDate date;
    int visitors = 0;
    int bibles = 0;
    double offering = 0;
    std::set<qint64> present;  // students
};

// What the Sunday school holds, read in one unit of work.
struct SchoolData {
    std::vector<SchoolClass> classes;
    std::map<qint64, std::vector<qint64>> teachers;  // class -> members, in entry order
    std::map<qint64, QString> teacherNames;          // member -> name on the roll
    std::vector<SchoolStudent> students;
    std::vector<Enrolment> enrolments;
    std::vector<Lesson> lessons;

    const SchoolClass* schoolClass(qint64 code) const;
    const SchoolStudent* student(qint64 code) const;
    // The student's enrolment that covers the day, if any.
    const Enrolment* enrolmentOn(qint64 student, const QDate& day) const;
    // The open enrolment of a student, if any.
    const Enrolment* openEnrolment(qint64 student) const;
    // The students of a class at some day of [from, to], by name.
    std::vector<const SchoolStudent*> studentsOf(qint64 schoolClass, const QDate& from,
                                                 const QDate& to) const;
    // The class's lessons in [from, to], by date.
    std::vector<const Lesson*> lessonsOf(qint64 schoolClass, const QDate& from,
                                         const QDate& to) const;
};

SchoolData readSchool(DataStore& store);

// The months as the roll writes them: "JANEIRO" to "DEZEMBRO".
const QStringList& rollMonthNames();
// A member's birth date from the roll's split day, month name and year; invalid when they
// make no date.
QDate rollBirth(const QString& day, const QString& month, const QString& year);

// Runs each statement with key as its one parameter, all in one unit of work: a row and
// the rows that point at it go together or not at all. Nothing is run, and false given,
// when rowSelect (key as its parameter) finds the row gone.
bool deleteTogether(DataStore& store, qint64 key, const QString& rowSelect,
                    const QStringList& statements);

// The quarter (1 to 4) of a day, and its first and last days.
int quarterOf(const QDate& day);
QDate quarterStart(int year, int quarter);
QDate quarterEnd(int year, int quarter);
// "1º trimestre de 2026".
QString quarterCaption(int year, int quarter);

// A figure typed by the secretary: "12", "1.234,50", "45,5"; 0 for anything else.
double typedAmount(const QString& text);
// 1234.5 as "1.234,50".
QString moneyText(double amount);
// 12.25 as "12,3": one decimal, Brazilian comma.
QString averageText(double average);

// A class's figures over a period: the students enrolled on its last day, the lessons,
// the attendance summed over the lessons and its average per lesson, visitors, Bibles and
// offerings.
struct ClassFigures {
    int enrolled = 0;
    int lessons = 0;
    int attendance = 0;
    double average = 0;
    int visitors = 0;
    int bibles = 0;
    double offering = 0;
};
ClassFigures classFigures(const SchoolData& data, qint64 schoolClass, const QDate& from,
                          const QDate& to);
// The whole school over the period: students enrolled summed over the classes (each student
// is in one class at a time), the average attendance as the sum of the classes' averages
// (the school on a usual lesson day), and the other figures summed.
ClassFigures schoolFigures(const SchoolData& data, const QDate& from, const QDate& to);

// The names a list of students shows: a name borne by two of them gets the birth date, or
// the student's code when that still leaves them alike.
QStringList studentLabels(const std::vector<const SchoolStudent*>& students);

// Classes told apart for a drop-down: a name borne by two classes gets its room or code.
QStringList classLabels(const std::vector<SchoolClass>& classes);

}  // namespace velorina
