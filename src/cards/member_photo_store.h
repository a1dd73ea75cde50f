#pragma once

#include <QByteArray>
#include <QDate>

#include <optional>

namespace velorina {

class Connection;

// A member's photo as kept (TBFotosMembros, one row per member code): the JPEG, and whether
// and when the member authorised the use of the image. A row may hold the consent alone.
struct MemberPhoto {
    QByteArray jpeg;
    bool consent = false;
    QDate consentDate;
};

// The photo kept for member; nothing when none is. Read in the caller's unit of work.
std::optional<MemberPhoto> readMemberPhoto(Connection& connection, qint64 member);

// Keeps photo as member's in place of any kept, inside the caller's write unit; a photo with
// no picture and no consent removes the row.
void writeMemberPhoto(Connection& connection, qint64 member, const MemberPhoto& photo);

// Removes member's photo and consent, inside the caller's write unit.
void deleteMemberPhoto(Connection& connection, qint64 member);

// The JPEG a card or the album may print for member: the photo only when the member gave
// consent, else nothing.
QByteArray printablePhoto(Connection& connection, qint64 member);

}  // namespace velorina
