/*
 * Reads and advances register counters kept as formatted text. lastIssuedNumber drops group
 * separators and blanks. nextRegisterNumber formats the value after it, which numberToIssue and
 * numberTakenNotice compare against the shown number.
 */
#include "registers/register_number.h"

#include "data/brazilian_format.h"

namespace velorina {

qint64 lastIssuedNumber(const QString& stored) {
    QString digits;
    for (const QChar c : stored.trimmed()) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        } else if (c != u'.' && c != u',' && !c.isSpace()) {
            return 0;
        }
    }
    bool number = false;
    const qint64 last = digits.toLongLong(&number);
    // "1.234" gives 1234. A digit run too long for qint64 fails toLongLong and also counts as 0.
    return number ? last : 0;
}

QString nextRegisterNumber(const QString& stored) {
    return formatRollNumber(lastIssuedNumber(stored) + 1);
}

QString numberToIssue(const QString& shown, const QString& drawnLast, const QString& lastNow) {
    if (shown == nextRegisterNumber(drawnLast)) {
        return nextRegisterNumber(lastNow);
    }
    return shown;
}

QString numberTakenNotice(const QString& shown, const QString& stored) {
    if (shown == stored) {
        return {};
    }
    return QStringLiteral(".\r\nO número ") + shown +
           QStringLiteral(" já foi dado em outra estação; este cadastro recebeu o número ") +
           stored + u'.';
}

}  // namespace velorina
