/*
 * Sends one plain-text e-mail to each member who can be reached by e-mail, and reports how each
 * try ended. sendEmails keeps only members whose byEmail is Reach::Yes. For each one it builds a
 * message through emailFor, stamped with a fresh time from now(), and passes its MIME text to a
 * single SmtpSender. Each try is added to the send log as soon as it ends. A result whose
 * stopsTheRest() holds, or a progress callback that returns false, ends the loop, and the
 * remaining members go into notTried. The report's counts come from outcomes alone.
 */
#include "communication/email_campaign.h"

#include "communication/mime_message.h"
#include "communication/send_log.h"

#include <QUuid>

namespace velorina {

int CampaignReport::sentCount() const {
    return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(),
                                          [](const EmailOutcome& o) { return o.result.ok(); }));
}

// Members listed in notTried are not outcomes, so they count neither as sent nor as failed.
int CampaignReport::failedCount() const {
    return static_cast<int>(outcomes.size()) - sentCount();
}

MailMessage emailFor(const Recipient& member, const MessageWording& wording,
                     const WordingValues& values, const SmtpSettings& settings,
                     const QDateTime& at) {
    MailMessage message;
    // When the configured sender name is blank after trimming, the church's name is used instead;
    // the address is always the trimmed senderAddress.
    message.from = {
        settings.senderName.trimmed().isEmpty() ? values.churchName : settings.senderName.trimmed(),
        settings.senderAddress.trimmed()};
    message.to = {nameAsWritten(member.name), member.email.trimmed()};
    message.subject = fillWording(wording.subject, member, values);
    // The footer is added after the fields are filled, so its text never goes through fillWording.
    message.body = fillWording(wording.body, member, values) +
                   optOutFooter(values.churchName, settings.senderAddress.trimmed());
    message.date = at;
    // A new random identifier is made for each message; mimeMessage adds "@" and the sender's
    // domain to form the Message-ID header.
    message.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return message;
}

CampaignReport sendEmails(DataStore& store, const SmtpSettings& settings,
                          const std::vector<Recipient>& members, const MessageWording& wording,
                          const WordingValues& values, const CampaignProgress& progress,
                          const std::function<QDateTime()>& now) {
    // These pointers point into members, which the caller keeps alive and unchanged for the whole
    // call.
    std::vector<const Recipient*> reachable;
    for (const Recipient& member : members) {
        if (member.byEmail == Reach::Yes) {
            reachable.push_back(&member);
        }
    }
    CampaignReport report;
    SmtpSender sender(settings);
    const int total = static_cast<int>(reachable.size());
    for (int index = 0; index < total; ++index) {
        const Recipient& member = *reachable[index];
        // The time is taken once per message, so the Date header and the log row record the same
        // instant.
        const QDateTime at = now();
        const MailMessage message = emailFor(member, wording, values, settings, at);
        EmailOutcome outcome{member.code, member.name, member.email.trimmed(),
                             sender.send(message.to.address, mimeMessage(message))};
        // The log row is written before stopping or cancelling is checked, so every message that
        // was tried is logged, even on a run that ends early.
        appendSendLog(store, {member.code, member.name, kEmailChannel, outcome.address, at,
                              message.subject, outcome.result.ok(), outcome.result.text});
        const bool stop = outcome.result.stopsTheRest();
        if (stop) {
            report.stoppedBecause = outcome.result.text;
        }
        report.outcomes.push_back(std::move(outcome));
        // An empty progress function means carry on. The callback is still called after a failure
        // that stops the run, but its answer then changes nothing.
        const bool goOn = !progress || progress(index + 1, total, member.name);
        if (stop || !goOn) {
            // Only the user's stop counts as cancelled. Example: 5 members are reachable and the
            // user cancels after the second (index 1): there are 2 outcomes and 3 codes in
            // notTried.
            report.cancelled = !stop;
            for (int rest = index + 1; rest < total; ++rest) {
                report.notTried.push_back(reachable[rest]->code);
            }
            break;
        }
    }
    return report;
}

}  // namespace velorina
