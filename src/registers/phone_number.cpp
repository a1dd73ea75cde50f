/*
 * Turns phone text into digits and lays digits out in a mask. phoneDigits keeps only ASCII digits,
 * and maskedPhone rebuilds the "(81)" area code and the hyphenated number from them. shownPhone
 * applies the mask only to a stored all-digit value whose length isWholeLength accepts for the
 * field's kind. Kinds outside the listed ones take 0 digits and have no whole length, so their
 * values show as stored.
 */
#include "registers/phone_number.h"

#include <algorithm>

namespace velorina {

namespace {

// Only ASCII 0–9 count, unlike QChar::isDigit, which also accepts other scripts' decimal digits.
bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

bool hasAreaCode(FieldKind kind) {
    return kind == FieldKind::FullPhone || kind == FieldKind::FullMobile;
}

// The number after the area code: four digits and the hyphen, then the rest; nine digits
// put five before the hyphen.
QString maskedNumber(QStringView digits) {
    // "992224444" (nine digits) gives "99222-4444", "32224444" gives "3222-4444", and four digits
    // or fewer come back with no hyphen.
    const qsizetype before = digits.size() > 8 ? 5 : 4;
    if (digits.size() <= before) {
        return digits.toString();
    }
    return digits.left(before).toString() + u'-' + digits.mid(before).toString();
}

// The lengths a whole value of the kind has.
bool isWholeLength(FieldKind kind, qsizetype digits) {
    switch (kind) {
        case FieldKind::AreaCode:
            return digits == 2;
        case FieldKind::ShortPhone:
        case FieldKind::ShortMobile:
            return digits == 8 || digits == 9;
        case FieldKind::FullPhone:
        case FieldKind::FullMobile:
            return digits == 10 || digits == 11;
        default:
            return false;
    }
}

}  // namespace

int mostPhoneDigits(FieldKind kind) {
    switch (kind) {
        case FieldKind::AreaCode:
            return 2;
        case FieldKind::ShortPhone:
        case FieldKind::ShortMobile:
            return 9;
        case FieldKind::FullPhone:
        case FieldKind::FullMobile:
            return 11;
        default:
            return 0;
    }
}

bool isPhoneShaped(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar character) {
        return isDigit(character) || QStringView(u"()-_ ").contains(character);
    });
}

QString phoneDigits(QStringView text) {
    QString digits;
    for (const QChar character : text) {
        if (isDigit(character)) {
            digits += character;
        }
    }
    return digits;
}

QString maskedPhone(FieldKind kind, QStringView digits) {
    if (digits.isEmpty()) {
        return {};
    }
    if (kind == FieldKind::AreaCode || hasAreaCode(kind)) {
        QString text = u'(' + digits.left(2).toString();
        // A single digit "8" gives "(8" with no closing bracket, so partial typing shows as far as
        // it goes; the area-code kind stops at the bracket.
        if (digits.size() >= 2) {
            text += u')';
        }
        return kind == FieldKind::AreaCode ? text : text + maskedNumber(digits.mid(2));
    }
    return maskedNumber(digits);
}

QString shownPhone(FieldKind kind, const QString& stored) {
    const bool plainNumber =
        !stored.isEmpty() && std::all_of(stored.begin(), stored.end(), isDigit);
    // "8132224444" for FullPhone has ten digits and becomes "(81)3222-4444"; "81-3222" or a
    // nine-digit value for FullPhone shows exactly as stored.
    return plainNumber && isWholeLength(kind, stored.size()) ? maskedPhone(kind, stored) : stored;
}

QString printedPhone(const QString& stored) {
    return isPhoneShaped(stored) && phoneDigits(stored).isEmpty() ? QString() : stored;
}

}  // namespace velorina
