#pragma once

#include <QStringList>

#include <optional>

namespace velorina {

class DataStore;
class Form;

// The member form's society check boxes: checked for the societies the member belongs to,
// all unchecked for no member (nothing is read then).
void showMemberSocieties(Form& form, DataStore& store, std::optional<qint64> member);

// The societies whose check boxes are checked, in the sheet's order.
QStringList checkedSocieties(const Form& form);

// Deletes a member with the member's society rows, movements history and consent to messages (the
// log of messages sent keeps its rows without the address), in one write. False when the member
// was not found (nothing is deleted then).
bool deleteMemberWithTies(DataStore& store, qint64 member);

}  // namespace velorina
