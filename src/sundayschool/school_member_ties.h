#pragma once

#include <QString>

namespace velorina {

class DataStore;

// Why a member cannot be deleted while the Sunday school counts on them: teaching a class
// (open or closed) or enrolled in one now, each class named. Empty when nothing holds the
// member.
QString sundaySchoolDeletionRefusal(DataStore& store, qint64 memberCode);

// Before a member who was once a student is deleted: the student's rows keep the name and
// birth date the roll gives and stop pointing at the member, so the enrolment history
// still reads whole.
void keepFormerStudent(DataStore& store, qint64 memberCode);

}  // namespace velorina
