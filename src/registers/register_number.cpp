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
    return number ? last : 0;
}

QString nextRegisterNumber(const QString& stored) {
    return formatRollNumber(lastIssuedNumber(stored) + 1);
}

}  // namespace velorina
