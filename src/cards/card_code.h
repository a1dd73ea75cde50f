#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace velorina {

struct CardSigningKey;

// What a member card's QR code says: the church, the member's code and roll number, the
// day the card was issued and the last day it is valid.
struct CardFacts {
    QString church;
    qint64 member = 0;
    QString rollNumber;
    QDate issued;
    QDate validUntil;
};

// The QR code's text: the facts, then the Ed25519 signature of everything before it:
//   VCART1|church|member|roll|yyyyMMdd|yyyyMMdd|signature (base64url)
// A '|' in the church's name is written as '/', so the fields stay apart.
QString signedCardText(const CardFacts& facts, const CardSigningKey& key);

// A church whose cards this copy can check: its name as given and its public key.
struct KnownChurch {
    QString name;
    QByteArray publicKey;
};

// What the signature of a card's text says.
enum class CardSignature {
    NotACard,     // the text is no card's text
    ThisChurch,   // signed by this church's key
    KnownChurch,  // signed by one of the known churches
    NotValid,     // no key known here signed it: changed, forged, or an unknown church
};

struct CardCheck {
    CardSignature signature = CardSignature::NotACard;
    CardFacts facts;       // read from the text when it is a card's
    QString signedBy;      // the known church's name, when one signed it
    bool expired = false;  // validUntil before the day checked
};

// Checks text (as read from the QR, blanks around it ignored) against this church's public
// key and the known churches' keys, on day today.
CardCheck checkCardText(const QString& text, const QByteArray& ownPublicKey,
                        const std::vector<KnownChurch>& known, const QDate& today);

}  // namespace velorina
