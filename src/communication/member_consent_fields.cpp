/*
 * Moves a member's message consent between the member form (two check boxes and a date label) and
 * storage. Showing reads the consent in a unit of its own. Writing reads the stored consent inside
 * the caller's unit and rewrites it only when a box has changed.
 */
#include "communication/member_consent_fields.h"

#include "app/form.h"
#include "communication/message_consent.h"
#include "data/brazilian_format.h"
#include "data/data_store.h"

namespace velorina {
namespace {

// A box that the form does not have counts as unchecked.
bool checked(const Form& form, const QString& box) {
    return form.has(box) && form.at(box).checked;
}

}  // namespace

void showMemberConsent(Form& form, DataStore& store, std::optional<qint64> member) {
    const MessageConsent consent = member ? readMessageConsent(store, *member) : MessageConsent{};
    form[kConsentEmailBox].checked = consent.email;
    form[kConsentWhatsAppBox].checked = consent.whatsapp;
    // The label reads "desde" and the short date, or is left empty when no valid date is kept.
    form.setText(kConsentDateLabel, consent.date.isValid()
                                        ? QStringLiteral("desde ") + formatShortDate(consent.date)
                                        : QString());
}

void writeConsentOf(DataStore& store, qint64 member, const Form& form, const QDate& today) {
    MessageConsent consent = readMessageConsentInUnit(store, member);
    const bool email = checked(form, kConsentEmailBox);
    const bool whatsapp = checked(form, kConsentWhatsAppBox);
    // When both boxes match what is stored, nothing is written and the stored date stays.
    if (email == consent.email && whatsapp == consent.whatsapp) {
        return;
    }
    // Any change takes today's date, even when both boxes are cleared; the row then stays with its
    // date, because the date is valid.
    consent = {email, whatsapp, today};
    writeMessageConsentInUnit(store, member, consent);
}

}  // namespace velorina
