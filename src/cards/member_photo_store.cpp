/*
 * Keeps a member's photo and image consent in TBFotosMembros: the JPEG as base64 text, consent as
 * "SIM" or empty, and its date in ISO form. Writing replaces the kept photo by deleting every row
 * of the member before inserting one. printablePhoto releases the JPEG only when consent was
 * given.
 */
#include "cards/member_photo_store.h"

#include "data/connection.h"

namespace velorina {
namespace {

const QString kConsentGiven = QStringLiteral("SIM");

}  // namespace

std::optional<MemberPhoto> readMemberPhoto(Connection& connection, qint64 member) {
    // When a member has several rows, only the one with the lowest Codigo is read.
    Statement row = connection.prepare(
        QStringLiteral("SELECT Foto, Consentimento, DataConsentimento FROM TBFotosMembros "
                       "WHERE CodigoMembro = ? ORDER BY Codigo"));
    row.bind({member});
    if (!row.step()) {
        return std::nullopt;
    }
    MemberPhoto photo;
    photo.jpeg = QByteArray::fromBase64(row.value(0).toString().toLatin1());
    // Trimmed and case-insensitive, so " sim " counts as consent; any other text does not.
    photo.consent =
        row.value(1).toString().trimmed().compare(kConsentGiven, Qt::CaseInsensitive) == 0;
    // An empty or malformed date gives an invalid QDate.
    photo.consentDate = QDate::fromString(row.value(2).toString(), Qt::ISODate);
    return photo;
}

void writeMemberPhoto(Connection& connection, qint64 member, const MemberPhoto& photo) {
    deleteMemberPhoto(connection, member);
    // Nothing is left to keep, and the delete above has already removed the row.
    if (photo.jpeg.isEmpty() && !photo.consent) {
        return;
    }
    connection.execute(
        QStringLiteral("INSERT INTO TBFotosMembros (CodigoMembro, Foto, Consentimento, "
                       "DataConsentimento) VALUES (?, ?, ?, ?)"),
        {member, QString::fromLatin1(photo.jpeg.toBase64()),
         photo.consent ? kConsentGiven : QString(),
         photo.consent && photo.consentDate.isValid() ? photo.consentDate.toString(Qt::ISODate)
                                                      : QString()});
}

void deleteMemberPhoto(Connection& connection, qint64 member) {
    connection.execute(QStringLiteral("DELETE FROM TBFotosMembros WHERE CodigoMembro = ?"),
                       {member});
}

QByteArray printablePhoto(Connection& connection, qint64 member) {
    const std::optional<MemberPhoto> photo = readMemberPhoto(connection, member);
    return photo && photo->consent ? photo->jpeg : QByteArray();
}

}  // namespace velorina
