#pragma once

#include "communication/audience.h"
#include "communication/message_wording.h"
#include "communication/mime_message.h"
#include "communication/smtp_sender.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace velorina {

class DataStore;

// How sending to one member ended.
struct EmailOutcome {
    qint64 member = 0;
    QString name;
    QString address;
    SendResult result;
};

// What a send of many messages did: each member tried, in order, and whether it stopped
// before the end (cancelled, or a failure every other message would share).
struct CampaignReport {
    std::vector<EmailOutcome> outcomes;
    std::vector<qint64> notTried;  // members left when it stopped
    bool cancelled = false;
    QString stoppedBecause;  // the failure that stopped it; empty otherwise
    int sentCount() const;
    int failedCount() const;
};

// Told after each message: how many were tried out of how many, and the member's name.
// Returns false to stop (the "Cancelar" button); the messages already sent stay sent and
// logged.
using CampaignProgress = std::function<bool(int done, int total, const QString& name)>;

// The message one member gets: the wording filled in for them, from the church's account,
// ending with how to ask to stop.
MailMessage emailFor(const Recipient& member, const MessageWording& wording,
                     const WordingValues& values, const SmtpSettings& settings,
                     const QDateTime& at);

// Sends the wording to each member who can be reached by e-mail (the others are passed
// over: the screen counts them), one message per member with that member alone as its
// recipient. Each try is added to the send log as it ends.
CampaignReport sendEmails(DataStore& store, const SmtpSettings& settings,
                          const std::vector<Recipient>& members, const MessageWording& wording,
                          const WordingValues& values, const CampaignProgress& progress,
                          const std::function<QDateTime()>& now = &QDateTime::currentDateTime);

}  // namespace velorina
