/*
 * Turns a MailMessage into the bytes of one Internet message: From, To, Subject, Date, Message-ID
 * and List-Unsubscribe headers, then a plain-text UTF-8 body in quoted-printable. Header text that
 * is not plain ASCII goes through encodedHeaderText as base64 encoded words, folded so that lines
 * stay within 76 columns. Display names in plain ASCII are quoted instead. Every header line, and
 * the body, ends with CRLF.
 */
#include "communication/mime_message.h"

#include <QTimeZone>

namespace velorina {
namespace {

constexpr int kMostLine = 76;  // RFC 2047 and RFC 2045 line limit
const QByteArray kCrlf = QByteArrayLiteral("\r\n");

QString oneLine(const QString& text) {
    return text.simplified();
}

bool isPlainAscii(const QString& text) {
    for (const QChar c : text) {
        // Tabs and other control characters count as not plain, just like characters outside
        // ASCII.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            return false;
        }
    }
    return true;
}

// A display name, quoted when plain ASCII, encoded otherwise.
QByteArray displayName(const QString& name, int used) {
    const QString line = oneLine(name);
    if (isPlainAscii(line)) {
        QString quoted = line;
        // Backslashes are escaped before quotes, so that the quotes' own backslashes are not
        // doubled: Ana "Bia" becomes "Ana \"Bia\"".
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return '"' + quoted.toLatin1() + '"';
    }
    // used is the length of the header name, so the first encoded word fits on the header's line.
    return encodedHeaderText(line, used);
}

QByteArray addressHeader(const char* header, const MailAddress& who) {
    const QByteArray name = QByteArray(header) + ": ";
    // The address itself is not encoded; it is written as raw UTF-8 bytes between angle brackets.
    const QByteArray address = '<' + oneLine(who.address).toUtf8() + '>';
    if (oneLine(who.name).isEmpty()) {
        return name + address;
    }
    return name + displayName(who.name, static_cast<int>(name.size())) + ' ' + address;
}

QByteArray domainOf(const QString& address) {
    const QString domain = address.section(u'@', -1).trimmed();
    // This takes the text after the last "@". An address with no "@" yields itself whole, and only
    // an empty result falls back to localhost.
    return domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toUtf8();
}

}  // namespace

QByteArray encodedHeaderText(const QString& text, int used) {
    const QString line = oneLine(text);
    const QByteArray prefix = QByteArrayLiteral("=?UTF-8?B?");
    const QByteArray suffix = QByteArrayLiteral("?=");
    QByteArray result;
    // room is the number of columns left on the first line: for "Subject: " (9 characters) it is
    // 67.
    int room = kMostLine - used;
    QByteArray chunk;  // the UTF-8 bytes of the word being filled
    const auto wordLength = [&](const QByteArray& bytes) {
        // Base64 turns n bytes into ceil(n/3)*4 characters, and the markers add 12: 9 bytes give
        // 12 + 10 + 2 = 24.
        return prefix.size() + (bytes.size() + 2) / 3 * 4 + suffix.size();
    };
    const auto flush = [&] {
        if (!result.isEmpty()) {
            result += kCrlf + ' ';
        }
        result += prefix + chunk.toBase64() + suffix;
        chunk.clear();
        // Each folded line starts with a space, so later words have 75 columns.
        room = kMostLine - 1;
    };
    // Character by character (a surrogate pair is one), so no word splits a character.
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype length = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, length).toUtf8();
        // A word is closed before the next character would push it past the room left or past 75
        // characters. A word that is still empty always takes its first character, whatever its
        // size.
        if (!chunk.isEmpty() && wordLength(chunk + bytes) > std::min<qsizetype>(room, 75)) {
            flush();
        }
        chunk += bytes;
        i += length;
    }
    // Empty text still gives one empty encoded word, so the header is never left without a value.
    if (!chunk.isEmpty() || result.isEmpty()) {
        flush();
    }
    return result;
}

QByteArray quotedPrintable(const QString& body) {
    QString text = body;
    // A bare "\r" is not a line break here; it gets encoded as "=0D".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray result;
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray bytes = lines.at(index).toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes.at(i));
            const bool last = i + 1 == bytes.size();
            QByteArray piece;
            // Printable bytes other than "=" stay as they are, and so do blanks that are not at
            // the end of a line. A trailing blank is encoded: "a " becomes "a=20".
            if ((byte >= 33 && byte <= 126 && byte != '=') ||
                ((byte == ' ' || byte == '\t') && !last)) {
                piece = QByteArray(1, static_cast<char>(byte));
            } else {
                piece = '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            }
            // A soft break ("=") keeps every line within the limit, never inside "=XX".
            if (line.size() + piece.size() > kMostLine - 1) {
                result += line + '=' + kCrlf;
                line.clear();
            }
            line += piece;
        }
        result += line;
        if (index + 1 < lines.size()) {
            result += kCrlf;
        }
    }
    return result;
}

QByteArray mailDate(const QDateTime& date) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The offset is in minutes: -10800 seconds gives -180, written as "-0300".
    const int offset = date.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    // Day and month names are fixed English abbreviations whatever the locale; dayOfWeek counts
    // Monday as 1.
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1String(days[date.date().dayOfWeek() - 1]))
        .arg(date.date().day())
        .arg(QLatin1String(months[date.date().month() - 1]))
        .arg(date.date().year())
        .arg(date.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(hours, 2, 10, QChar(u'0'))
        .arg(minutes, 2, 10, QChar(u'0'))
        .toLatin1();
}

QByteArray mimeMessage(const MailMessage& message) {
    QByteArray subject = QByteArrayLiteral("Subject: ");
    const QString subjectLine = oneLine(message.subject);
    // A plain ASCII subject that fits on one line with "Subject: " is written as it is; any other
    // is encoded.
    if (isPlainAscii(subjectLine) && subject.size() + subjectLine.size() <= kMostLine) {
        subject += subjectLine.toLatin1();
    } else {
        subject += encodedHeaderText(subjectLine, static_cast<int>(subject.size()));
    }
    const QByteArray domain = domainOf(message.from.address);
    QByteArray out;
    out += addressHeader("From", message.from) + kCrlf;
    out += addressHeader("To", message.to) + kCrlf;
    out += subject + kCrlf;
    out += "Date: " + mailDate(message.date) + kCrlf;
    // The Message-ID is the message's identifier, "@", and the domain of the From address.
    out += "Message-ID: <" + oneLine(message.messageId).toLatin1() + '@' + domain + '>' + kCrlf;
    // Mail programs show a "stop receiving" button for this header.
    out += "List-Unsubscribe: <mailto:" + oneLine(message.from.address).toUtf8() +
           "?subject=Sair%20da%20lista>" + kCrlf;
    out += "MIME-Version: 1.0" + kCrlf;
    out += "Content-Type: text/plain; charset=UTF-8" + kCrlf;
    out += "Content-Transfer-Encoding: quoted-printable" + kCrlf;
    out += kCrlf;
    // The body is given a final CRLF so that the message ends with a complete line.
    out += quotedPrintable(message.body) + kCrlf;
    return out;
}

}  // namespace velorina
