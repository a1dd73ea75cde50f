/*
 * Produces Brazilian Portuguese forms for dates, date-times and roll numbers, whatever the
 * machine's locale; dates use fixed patterns, and numbers use the pt-BR locale.
 */
#include "data/brazilian_format.h"

namespace velorina {

QLocale brazilianLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString formatShortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatRollNumber(qint64 number) {
    QLocale locale = brazilianLocale();
    // The default options keep the group separator, so thousands are split by points.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(number);
}

QString formatGeneralDateTime(const QDateTime& at) {
    return at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Spaces around the text are trimmed, so " 05/03/2026 " still parses.
QDate parseShortDate(const QString& text) {
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace velorina
