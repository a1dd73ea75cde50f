/*
 * Turns the raw bytes of one Jet column value into a QVariant chosen by the column's type,
 * checking the byte count first for every fixed-size kind. Currency and Numeric both end in
 * decimalText, which places the decimal point by counting digits and drops the sign of a zero.
 * Dates go through jetDateText, which splits the day count into whole days from the epoch and
 * rounded seconds. Text goes through decodeJetText, which reads plain UTF-16LE or the compressed
 * form. The helpers share no state.
 */
#include "data/legacy/jet_value.h"

#include <QDate>
#include <QTime>
#include <QUuid>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cmath>

namespace velorina {
namespace {

const QDate kJetEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
// Jet's own range is about -657434 (year 100) to 2958465 (year 9999); far beyond it the
// bytes are not a date anyone typed.
constexpr double kFarestDay = 1.0e7;

template <typename T>
T littleEndian(QByteArrayView raw, qsizetype offset = 0) {
    return qFromLittleEndian<T>(raw.data() + offset);
}

// digits (most significant first, no sign) with scale of them after the decimal point.
QString decimalText(QString digits, int scale, bool negative) {
    // Tested before padding, so a negative zero such as "0" with scale 4 comes out as "0.0000" and
    // never "-0.0000".
    const bool zero = digits.count(u'0') == digits.size();
    // Pads until at least one digit stands before the point: "5" with scale 4 becomes "00005",
    // then "0.0005".
    while (digits.size() <= scale) {
        digits.prepend(u'0');
    }
    if (scale > 0) {
        digits.insert(digits.size() - scale, u'.');
    }
    return negative && !zero ? u'-' + digits : digits;
}

QString currencyText(qint64 tenThousandths) {
    // Negates in unsigned arithmetic, so the most negative qint64 still gets its magnitude,
    // 9223372036854775808, without overflow.
    const quint64 magnitude = tenThousandths < 0 ? 0 - static_cast<quint64>(tenThousandths)
                                                 : static_cast<quint64>(tenThousandths);
    // For example, -11105540 becomes "11105540", then "1110.5540", then "-1110.5540".
    return decimalText(QString::number(magnitude), 4, tenThousandths < 0);
}

// A Numeric value: a sign byte, then a 128-bit magnitude stored as four little-endian
// 32-bit words, the most significant word first.
QString numericText(QByteArrayView raw, int scale) {
    std::array<quint32, 4> words{};
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = littleEndian<quint32>(raw, 1 + static_cast<qsizetype>(i) * 4);
    }
    QString digits;
    auto isZero = [&words] {
        return words[0] == 0 && words[1] == 0 && words[2] == 0 && words[3] == 0;
    };
    // Long division of the 128-bit magnitude by 10, most significant word first, carrying the
    // remainder down. Each pass yields the lowest remaining digit, which is prepended: {0,0,0,123}
    // gives 3, then 2, then 1.
    while (!isZero()) {
        quint64 remainder = 0;
        for (quint32& word : words) {
            const quint64 current = (remainder << 32) | word;
            word = static_cast<quint32>(current / 10);
            remainder = current % 10;
        }
        digits.prepend(QChar(u'0' + static_cast<char16_t>(remainder)));
    }
    // Only the top bit of the first byte is read as the sign.
    const bool negative = (static_cast<quint8>(raw[0]) & 0x80) != 0;
    // A zero magnitude yields no digits in the loop, so "0" is supplied.
    return decimalText(digits.isEmpty() ? QStringLiteral("0") : digits, scale, negative);
}

// The shortest decimal that reads back as the same single-precision number, so 0.1 stays
// 0.1 rather than 0.100000001490116.
double singleAsDouble(float value) {
    std::array<char, 32> text{};
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    // Parsing that text as a double gives the double nearest the decimal; result keeps the plain
    // conversion if parsing fails.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double result = value;
    std::from_chars(text.data(), written.ptr, result);
    return result;
}

QString guidText(QByteArrayView raw) {
    const auto byte = [&raw](qsizetype i) { return static_cast<uchar>(raw[i]); };
    // The first three fields are read little-endian; the last eight bytes are taken in stored
    // order.
    const QUuid uuid(littleEndian<quint32>(raw), littleEndian<quint16>(raw, 4),
                     littleEndian<quint16>(raw, 6), byte(8), byte(9), byte(10), byte(11), byte(12),
                     byte(13), byte(14), byte(15));
    return uuid.toString(QUuid::WithBraces).toUpper();
}

bool hasSize(QByteArrayView raw, qsizetype size) {
    return raw.size() == size;
}

}  // namespace

QString jetDateText(double days) {
    // An empty result tells decodeJetValue to keep the raw number.
    if (!std::isfinite(days) || std::fabs(days) > kFarestDay) {
        return {};
    }
    const double wholeDays = std::trunc(days);
    // The fraction is taken from the absolute value, so -1.25 gives day -1 and 21600 seconds:
    // 29/12/1899 06:00:00.
    auto seconds = static_cast<qint64>(std::llround(std::fabs(days - wholeDays) * kSecondsPerDay));
    qint64 dayNumber = static_cast<qint64>(wholeDays);
    // For example, 0.9999999 rounds to 86400 seconds, which becomes day 1 at midnight and prints
    // as 31/12/1899 with no time.
    if (seconds >= static_cast<qint64>(kSecondsPerDay)) {
        // Rounded up to midnight: the next day begins.
        seconds -= static_cast<qint64>(kSecondsPerDay);
        ++dayNumber;
    }
    const QDate date = kJetEpoch.addDays(dayNumber);
    const QString dateText = date.toString(QStringLiteral("dd/MM/yyyy"));
    if (seconds == 0) {
        return dateText;
    }
    return dateText + u' ' +
           QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
}

QString decodeJetText(QByteArrayView raw) {
    const bool compressed =
        raw.size() >= 2 && static_cast<uchar>(raw[0]) == 0xFF && static_cast<uchar>(raw[1]) == 0xFE;
    QString text;
    if (!compressed) {
        text.reserve(raw.size() / 2);
        // A trailing odd byte is dropped.
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
            text.append(QChar(littleEndian<quint16>(raw, i)));
        }
        return text;
    }
    text.reserve(raw.size());
    bool oneByte = true;
    qsizetype i = 2;
    while (i < raw.size()) {
        const auto first = static_cast<uchar>(raw[i]);
        // Each zero byte switches the mode. The text starts in one-byte mode after the FF FE
        // marker, and the zero itself adds no character.
        if (first == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            // A single byte becomes the UTF-16 code unit of the same value.
            text.append(QChar(char16_t{first}));
            ++i;
        } else if (i + 1 < raw.size()) {
            text.append(QChar(littleEndian<quint16>(raw, i)));
            i += 2;
        } else {
            // A lone last byte in two-byte mode cannot form a character and is dropped.
            break;
        }
    }
    return text;
}

std::optional<QVariant> decodeJetValue(const JetColumn& column, QByteArrayView raw) {
    switch (column.type) {
        case JetType::Byte:
            return hasSize(raw, 1) ? std::optional<QVariant>(qlonglong{static_cast<uchar>(raw[0])})
                                   : std::nullopt;
        case JetType::Integer:
            return hasSize(raw, 2) ? std::optional<QVariant>(qlonglong{littleEndian<qint16>(raw)})
                                   : std::nullopt;
        case JetType::LongInteger:
            return hasSize(raw, 4) ? std::optional<QVariant>(qlonglong{littleEndian<qint32>(raw)})
                                   : std::nullopt;
        case JetType::Currency:
            return hasSize(raw, 8)
                       ? std::optional<QVariant>(currencyText(littleEndian<qint64>(raw)))
                       : std::nullopt;
        case JetType::Single:
            if (!hasSize(raw, 4)) {
                return std::nullopt;
            }
            return QVariant(singleAsDouble(qFromLittleEndian<float>(raw.data())));
        case JetType::Double:
            return hasSize(raw, 8) ? std::optional<QVariant>(qFromLittleEndian<double>(raw.data()))
                                   : std::nullopt;
        case JetType::DateTime: {
            if (!hasSize(raw, 8)) {
                return std::nullopt;
            }
            const double days = qFromLittleEndian<double>(raw.data());
            const QString text = jetDateText(days);
            // A value no calendar can show is kept as the number it is.
            return text.isEmpty() ? QVariant(days) : QVariant(text);
        }
        case JetType::Text:
        case JetType::Memo:
            return QVariant(decodeJetText(raw));
        case JetType::ReplicationId:
            return hasSize(raw, 16) ? std::optional<QVariant>(guidText(raw)) : std::nullopt;
        case JetType::Numeric:
            return hasSize(raw, 17) ? std::optional<QVariant>(numericText(raw, column.scale))
                                    : std::nullopt;
        case JetType::Boolean:
            // Booleans are never decoded from bytes, whatever their size.
            return std::nullopt;
        case JetType::Binary:
        case JetType::OleObject:
        case JetType::Other:
            break;
    }
    // Binary, OLE objects and unknown kinds reach this line and keep their bytes unchecked for
    // size.
    return QVariant(raw.toByteArray());
}

}  // namespace velorina
