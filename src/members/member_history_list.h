#pragma once

#include <QString>
#include <QtGlobal>

namespace velorina {

class DataStore;
class Form;

// The member form's read-only list of the loaded member's movements (LstHistorico):
// kind, date, minute, destination or origin, newest first. A minute number the council's
// book does not hold shows marked "(não registrada)".
inline const QString kHistoryList = QStringLiteral("LstHistorico");

// Gives the list its captions, empty.
void setUpHistoryList(Form& form);
// Fills the list with the member's movements.
void showMemberHistory(Form& form, DataStore& store, qint64 member);
// Empties the list.
void clearMemberHistory(Form& form);

}  // namespace velorina
