/*
 * Renders a stored all-digit number through a display pattern for the register lists, filling
 * placeholders from right to left; any other text passes through unchanged.
 */
#include "registers/stored_number_format.h"

#include <QVarLengthArray>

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
    // Leading zeros are skipped, so "0011" fills as "11"; an all-zero value leaves no digits, and
    // the "0" placeholders then show zeros.
    const auto firstNonZero =
        std::find_if(value.begin(), value.end(), [](QChar c) { return c != u'0'; });
    const QStringView digits = QStringView(value).mid(firstNonZero - value.begin());
    const auto first = std::find_if(pattern.begin(), pattern.end(), isPlaceholder);
    const qsizetype firstPlaceholder = first - pattern.begin();

    // Written from the last character back, as the first placeholder takes what is left.
    QVarLengthArray<QChar, 48> shown(pattern.size() + digits.size());
    // The buffer is large enough: each pattern character writes at most one character, except the
    // first placeholder, which writes all remaining digits.
    qsizetype at = shown.size();
    qsizetype left = digits.size();
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (!isPlaceholder(c)) {
            shown[--at] = c;
            continue;
        }
        // Example: "1133334444" through "(00)####-####" gives "(11)3333-4444", the two leftmost
        // placeholders taking one "1" each.
        const qsizetype take = i == firstPlaceholder ? left : std::min<qsizetype>(left, 1);
        left -= take;
        if (take > 0) {
            at -= take;
            std::copy_n(digits.begin() + left, take, shown.begin() + at);
        } else if (c == u'0') {
            shown[--at] = u'0';
        }
    }
    return QString(shown.constData() + at, shown.size() - at);
}

}  // namespace velorina
