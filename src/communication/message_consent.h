#pragma once

#include <QDate>

#include <optional>

namespace velorina {

class DataStore;

// What a member agreed to on "Aceita receber mensagens": by e-mail, by WhatsApp, and the
// day it was given or last changed. A member with no row has agreed to nothing.
struct MessageConsent {
    bool email = false;
    bool whatsapp = false;
    QDate date;

    bool operator==(const MessageConsent&) const = default;
};

// The member's consent, read inside the unit of work the caller has open.
MessageConsent readMessageConsentInUnit(DataStore& store, qint64 member);
// The same in a unit of work of its own.
MessageConsent readMessageConsent(DataStore& store, qint64 member);

// Keeps the member's consent inside the write unit the caller has open.
void writeMessageConsentInUnit(DataStore& store, qint64 member, const MessageConsent& consent);
// Keeps the member's consent, in one write unit: the row is replaced (or taken out when
// nothing is accepted and no date is given).
void writeMessageConsent(DataStore& store, qint64 member, const MessageConsent& consent);

}  // namespace velorina
