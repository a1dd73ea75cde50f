#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace velorina {

// Brazilian Portuguese forms, whatever the machine's locale.
QLocale brazilianLocale();
QString formatShortDate(const QDate& date);          // 05/03/2026
QString formatRollNumber(qint64 number);             // "#,##0": 1235 -> 1.235
QString formatGeneralDateTime(const QDateTime& at);  // 05/03/2026 14:07:09
// Reads a dd/mm/yyyy text; an invalid date when the text is not one.
QDate parseShortDate(const QString& text);

}  // namespace velorina
