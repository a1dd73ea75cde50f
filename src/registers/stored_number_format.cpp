#include "registers/stored_number_format.h"

#include <algorithm>

namespace velorina {

namespace {

bool isPlainNumber(const QString& value) {
    return !value.isEmpty() &&
           std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

}  // namespace

QString formatStoredNumber(const QString& value, QStringView pattern) {
    if (!isPlainNumber(value)) {
        return value;
    }
    const auto firstNonZero =
        std::find_if(value.begin(), value.end(), [](QChar c) { return c != u'0'; });
    const QStringView digits = QStringView(value).mid(firstNonZero - value.begin());
    const auto first = std::find_if(pattern.begin(), pattern.end(), isPlaceholder);
    const qsizetype firstPlaceholder = first - pattern.begin();

    QString shown;
    qsizetype left = digits.size();
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (!isPlaceholder(c)) {
            shown.prepend(c);
            continue;
        }
        const qsizetype take = i == firstPlaceholder ? left : std::min<qsizetype>(left, 1);
        left -= take;
        if (take > 0) {
            shown.prepend(digits.mid(left, take));
        } else if (c == u'0') {
            shown.prepend(u'0');
        }
    }
    return shown;
}

}  // namespace velorina
