#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace velorina {

class DataStore;

// One message the program tried to send, as TBEnvios keeps it.
struct SendLogEntry {
    qint64 member = 0;
    QString memberName;  // read from the roll, not stored in the log
    QString channel;     // kEmailChannel or kWhatsAppChannel
    QString address;     // the e-mail address or the number used
    QDateTime at;
    QString subject;
    bool sent = false;
    QString detail;  // why it failed, in plain words; empty when sent
};

inline const QString kEmailChannel = QStringLiteral("E-MAIL");
inline const QString kWhatsAppChannel = QStringLiteral("WHATSAPP");
inline const QString kSentResult = QStringLiteral("ENVIADA");
inline const QString kFailedResult = QStringLiteral("FALHOU");

// Adds one row to the log, in a write unit of its own, so that what was sent stays recorded
// whatever happens to the messages after it.
void appendSendLog(DataStore& store, const SendLogEntry& entry);

// The latest rows of the log (newest first), with the member's name from the roll.
std::vector<SendLogEntry> readSendLog(DataStore& store, int most = 500);

// How a row shows in the log list: member, address, time, result.
QStringList sendLogCells(const SendLogEntry& entry);

}  // namespace velorina
