#pragma once

#include <QString>

namespace velorina {

class Connection;

// What the roll says today of the member a card names.
enum class MemberStanding { Active, Transferred, Deceased, Excluded, Inactive, NotOnRoll };

// The standing of member (by code) in the roll, read in the caller's unit of work.
MemberStanding memberStanding(Connection& connection, qint64 member);

// The standing as the secretary reads it: "ativo", "transferido", ...
QString standingText(MemberStanding standing);

}  // namespace velorina
