#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace velorina {

class DataStore;
class Form;

// The member form's "Aceita receber mensagens" box: a check box for e-mail, one for
// WhatsApp, and the day the consent was given.
inline const QString kConsentEmailBox = QStringLiteral("ChkMensagemEmail");
inline const QString kConsentWhatsAppBox = QStringLiteral("ChkMensagemWhatsApp");
inline const QString kConsentDateLabel = QStringLiteral("LblConsentimento");

// Shows the member's consent (all unchecked, no date, for no member).
void showMemberConsent(Form& form, DataStore& store, std::optional<qint64> member);

// Keeps what the boxes say, inside the write unit the caller has open. A change of either
// box dates the consent today; boxes left as they were keep the day already kept.
void writeConsentOf(DataStore& store, qint64 member, const Form& form, const QDate& today);

}  // namespace velorina
