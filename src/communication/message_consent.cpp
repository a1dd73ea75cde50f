/*
 * Reads and writes a member's consent as a TBConsentimentos row holding "SIM"/"NÃO" flags and a
 * short date. Each operation has a form that runs inside the caller's unit and a self-contained
 * form that wraps it. Writing deletes all of the member's rows before inserting one; reading takes
 * the row with the highest Codigo.
 */
#include "communication/message_consent.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/write_unit.h"

namespace velorina {
namespace {

bool isYes(const QString& text) {
    // Only "sim", in any letter case and with surrounding blanks allowed, means yes. Empty or any
    // other text means no.
    return text.trimmed().compare(u"SIM", Qt::CaseInsensitive) == 0;
}

QString yesNo(bool value) {
    return value ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

}  // namespace

MessageConsent readMessageConsentInUnit(DataStore& store, qint64 member) {
    store.openRecordSet(QStringLiteral("Select Email, WhatsApp, Data from TBConsentimentos "
                                       "where CodigoMembro = ? order by Codigo desc"),
                        CursorUse::List, {member});
    MessageConsent consent;
    // With no row the consent stays all false with an invalid date, the same as a member who
    // agreed to nothing.
    if (!store.rs().eof()) {
        consent.email = isYes(store.rs().text(0));
        consent.whatsapp = isYes(store.rs().text(1));
        consent.date = parseShortDate(store.rs().text(2));
    }
    return consent;
}

MessageConsent readMessageConsent(DataStore& store, qint64 member) {
    store.AbreDB();
    MessageConsent consent;
    try {
        consent = readMessageConsentInUnit(store, member);
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    return consent;
}

void writeMessageConsent(DataStore& store, qint64 member, const MessageConsent& consent) {
    WriteUnit unit(store);
    writeMessageConsentInUnit(store, member, consent);
    unit.commit();
}

void writeMessageConsentInUnit(DataStore& store, qint64 member, const MessageConsent& consent) {
    store.connection().execute(
        QStringLiteral("DELETE FROM TBConsentimentos WHERE CodigoMembro = ?"), {member});
    // A row is kept whenever the date is valid, so a withdrawn consent still keeps its day. With
    // both flags false and no date there is no row at all, and reading it back gives the default.
    if (consent.email || consent.whatsapp || consent.date.isValid()) {
        store.connection().execute(
            QStringLiteral("INSERT INTO TBConsentimentos (CodigoMembro, "
                           "Email, WhatsApp, Data) VALUES (?, ?, ?, ?)"),
            {member, yesNo(consent.email), yesNo(consent.whatsapp),
             consent.date.isValid() ? formatShortDate(consent.date) : QString()});
    }
}

}  // namespace velorina
