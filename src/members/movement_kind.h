#pragma once

#include <QString>

#include <vector>

namespace velorina {

// The kinds of movement the movements screen records, in the order Record looks at them.
enum class Movement {
    Profession,
    Transfer,
    Exclusion,
    SeparateRoll,
    Reactivation,
    ExclusionFromSeparateRoll,
    Death,
    Discipline,
    Restoration,
};

// What the movements screen shows and offers for one kind.
struct MovementKind {
    Movement movement;
    QString option;      // the kind's option button
    QString memberList;  // the list its member is chosen in
    // The condition on TBMembros of the members the kind applies to: who already has the
    // standing it records is not offered for it again.
    QString members;
    QString inputGroup;  // the frame of its inputs
    QString datePicker;
    QString minuteBox;  // empty: the kind has none
    QString dateCaption;
    bool writesYear = true;            // whether it records the movement's year in Ano
    bool officerLeavesOffice = false;  // whether the member's officer record is ended too
};

// The condition on TBMembros of the members offered for the kind: those it applies to, less
// any member anonymised, who is no one to move any more.
QString offeredMembers(const MovementKind& kind);

// Every kind, in the order Record looks at them. Exclusion and separate roll share Option3.
const std::vector<MovementKind>& movementKinds();
const MovementKind& movementKind(Movement movement);

// A member's standing columns, by name, as a movement changes them.
struct StandingWrite {
    QString column;
    QString value;
};

// What a movement writes on the member's row, given the texts of its inputs.
struct MovementInputs {
    QString date;         // dd/MM/yyyy
    QString minute;       // minute number
    QString destination;  // transfers only
    QString year;         // the year of date
};
std::vector<StandingWrite> standingWrites(Movement movement, const MovementInputs& inputs);

// The message after a recorded movement, or empty when the kind shows none.
QString movementMessage(Movement movement, const QString& memberName);

}  // namespace velorina
