#pragma once

#include "data/legacy/jet_column.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>

namespace velorina {

// Turns the stored bytes of one non-null value into the value Velorina keeps:
//  - whole numbers as integers, Single and Double as doubles;
//  - Currency and Numeric as exact decimal text ("-1110.554"), which a NUMERIC column
//    takes as a number;
//  - DateTime as the register's date text (see jetDateText);
//  - Text and Memo as text (raw holds the whole long value for Memo);
//  - a GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
//  - Binary, OLE objects and unknown kinds as their bytes.
// Booleans live in the row's null mask, not in bytes, so they are not decoded here.
// Returns nothing when the bytes do not have the size the type needs (a damaged row).
std::optional<QVariant> decodeJetValue(const JetColumn& column, QByteArrayView raw);

// Jet 4 text: UTF-16LE, or the "Unicode compression" form that starts with FF FE and
// alternates one-byte and two-byte runs at each zero byte.
QString decodeJetText(QByteArrayView raw);

// A Jet date (days since 30/12/1899; for negative values the whole part counts the days
// back and the fraction is still the time of day) as "dd/MM/yyyy", with " HH:mm:ss" only
// when there is a time of day. Returns an empty text for a value no calendar can show
// (not a number, or millennia away from Jet's years 100 to 9999).
QString jetDateText(double days);

}  // namespace velorina
