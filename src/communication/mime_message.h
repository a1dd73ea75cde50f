#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velorina {

struct MailAddress {
    QString name;     // shown beside the address; may be empty
    QString address;  // checked by the caller (isUsableEmail)
};

// One plain-text message to one person.
struct MailMessage {
    MailAddress from;
    MailAddress to;
    QString subject;
    QString body;  // lines end in "\n"
    QDateTime date;
    QString messageId;  // the part before "@"; the sender's domain follows it
};

// A small writer for the one kind of message the program sends: a single text/plain part in
// UTF-8. Headers follow RFC 5322; a subject or name that is not plain ASCII becomes RFC 2047
// encoded words ("=?UTF-8?B?...?="), each at most 75 characters and never splitting a
// character; the body is quoted-printable with lines of at most 76 characters. Every line
// ends in CRLF. Line breaks in a header value become blanks, so no value adds a header.

// The header's value as RFC 2047 encoded words, folded; used is how many characters of the
// line the header's name already takes ("Subject: " is 9).
QByteArray encodedHeaderText(const QString& text, int used);
// The body as quoted-printable UTF-8.
QByteArray quotedPrintable(const QString& body);
// The date as RFC 5322 writes it: "Mon, 14 Dec 2026 09:05:00 -0300".
QByteArray mailDate(const QDateTime& date);
// The whole message, ready for the DATA of an SMTP exchange.
QByteArray mimeMessage(const MailMessage& message);

}  // namespace velorina
