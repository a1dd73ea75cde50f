#pragma once

#include "minutes/minute.h"
#include "minutes/quorum_rule.h"

#include <optional>
#include <vector>

namespace velorina {

class DataStore;

// Reading and writing the minutes book (TBAtas, TBAtaPresencas, TBAtaQuorum). Each call is a
// unit of work of its own; a failure throws DbError and keeps nothing.

// Every minute of the book, by body and number, each with who was present.
std::vector<Minute> readMinutes(DataStore& store);
std::optional<Minute> readMinute(DataStore& store, qint64 code);
// The next number of a body's book.
int nextMinuteNumber(DataStore& store, MinuteBody body);
// The numbers a body's book holds, for telling typed references from recorded ones.
std::vector<int> recordedNumbers(DataStore& store, MinuteBody body);

// Stores a new minute (its code is set) or the changes of a stored one, with its presence.
// Refused, with the reason and nothing written: a number another minute of the body bears,
// and any change to an approved minute.
QString storeMinute(DataStore& store, Minute& minute);
// Deletes a draft minute and its presence; an approved one is refused with the reason.
QString deleteMinute(DataStore& store, qint64 code);
// Replaces text in the minute's text, approved or not: the one edit an approved minute takes
// (a member's name anonymised). Inside the unit the caller has open on store.
void replaceInMinuteTexts(DataStore& store, const QString& name, const QString& replacement);

// The quorum rule of a body: the one the secretary set, else its default.
QuorumRule readQuorumRule(DataStore& store, MinuteBody body);
void storeQuorumRule(DataStore& store, MinuteBody body, const QuorumRule& rule);

// The members of a body who may be ticked present: for the council its active pastors and
// elders, for the board its active deacons. None for the assembly.
std::vector<MinutePresence> bodyMembers(DataStore& store, MinuteBody body);
// Who may preside or take the minutes: the active pastors and officers.
QStringList presidingChoices(DataStore& store);
// The communicant members on the roll: active professing members.
int communicantsOnRoll(DataStore& store);

}  // namespace velorina

namespace velorina {

// A minute that concerns a member, as his data are handed to him: its body, number and
// date, and its text only when the text names him.
struct MinuteMention {
    MinuteBody body = MinuteBody::Council;
    int number = 0;
    QString date;
    QString text;  // empty when the text does not name him
};
// The recorded minutes that cite the member (his movements and admission, his elections),
// list him present, or name him in their text; inside the unit the caller has open on store.
std::vector<MinuteMention> minutesConcerning(DataStore& store, qint64 member, const QString& name);

// Whether text names name as a whole (letter case and runs of blanks aside).
bool textNames(const QString& text, const QString& name);

}  // namespace velorina
