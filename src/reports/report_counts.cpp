/*
 * Formats counts for reports and works out a quorum by dividing two numbers typed in Brazilian
 * notation.
 */
#include "reports/report_counts.h"

#include "data/brazilian_format.h"

#include <cmath>

namespace velorina {

QString formatMemberTotal(double total) {
    const auto whole = static_cast<qint64>(std::llround(total));
    const QString grouped = formatRollNumber(whole);
    return whole >= 0 && whole < 10 ? QStringLiteral("0") + grouped : grouped;
}

QString formatCount(double count) {
    return formatRollNumber(static_cast<qint64>(std::llround(count)));
}

namespace {

double numberOf(const QString& text) {
    QString plain = text.trimmed();
    // Dots are thousands separators and the comma is the decimal mark, so "1.234,5" reads as
    // 1234.5; unparseable text counts as 0.
    plain.remove(u'.');
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

QString quorumOf(const QString& sedeCount, const QString& divisor) {
    const double members = numberOf(sedeCount.isEmpty() ? QStringLiteral("0") : sedeCount);
    const double by = numberOf(divisor);
    // A zero or unreadable divisor gives 0; "1.234" over "3" is 411.33, shown as 411.
    return formatCount(by == 0 ? 0 : members / by);
}

}  // namespace velorina
