#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace velorina {

class DataStore;

// The church's internal societies, in the order the statistics sheet lists them.
const QStringList& societyNames();

// How a society is named in a sentence: "sociedade SAF", which reads right for "OUTROS" too.
QString societyInText(const QString& society);

// The check box of the member form that stands for a society ("ChkSAF").
QString societyCheckBox(const QString& society);

// The societies a member belongs to, in societyNames() order.
QStringList societiesOf(DataStore& store, qint64 member);

// Inside an open unit of work: the member belongs to exactly the given societies
// afterwards. Rows of societies the member stays in are left as they are.
void writeSocietiesOf(DataStore& store, qint64 member, const QStringList& societies);

// Inside an open unit of work, as a member is deleted: the member belongs to no society any
// more and holds no post on any society's board, so no society row names a missing member.
void forgetMember(DataStore& store, qint64 member);

// A society's board and departments of one year (TBSociedadeDiretoria); the posts hold
// member codes, nothing for a post left empty.
struct SocietyBoard {
    std::optional<qint64> president;
    std::optional<qint64> vicePresident;
    std::optional<qint64> secretary;
    std::optional<qint64> treasurer;
    QString departments;

    bool operator==(const SocietyBoard&) const = default;
};

// The board kept for a society's year, if any.
std::optional<SocietyBoard> boardOf(DataStore& store, const QString& society, const QString& year);
// Keeps the board as the society's record of that year, replacing the one it had. With
// shown (the board the screen showed for that year, or none), the stored board is read
// again in the same write: when another station has changed it since, nothing is written
// and false is given.
bool keepBoard(DataStore& store, const QString& society, const QString& year,
               const SocietyBoard& board, const std::optional<SocietyBoard>* shown = nullptr);

// The board posts a member holds in a society's (or every society's, when society is empty)
// boards of this year or a later one, each as the secretary reads it
// ("presidente da SAF em 2026").
QStringList heldSocietyPosts(DataStore& store, qint64 member, int currentYear,
                             const QString& society = QString());

// Why a member who holds society posts cannot be deleted; empty when the member holds none.
QString societyDeletionRefusal(DataStore& store, qint64 member, int currentYear);

// Each society's active members (members on the roll whose Ativo is "SIM").
std::map<QString, int> activeMemberCounts(DataStore& store);

// Each society's departments for a year: the number kept with that year's board, or with
// the latest earlier year's board when the year has none typed; societies with neither are
// left out.
std::map<QString, QString> departmentsOf(DataStore& store, int year);

}  // namespace velorina
