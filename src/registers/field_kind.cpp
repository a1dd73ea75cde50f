/*
 * Maps each field kind to the mask it shows while empty, and derives from that text whether the
 * kind is masked and whether it filters keys. A kind with no case here gets the empty text and so
 * counts as neither.
 */
#include "registers/field_kind.h"

namespace velorina {

QString fieldMask(FieldKind kind) {
    switch (kind) {
        case FieldKind::AreaCode:
            return QStringLiteral("(  )");
        case FieldKind::ShortPhone:
            return QStringLiteral("____-____");
        case FieldKind::ShortMobile:
            return QStringLiteral("_____-____");
        case FieldKind::FullPhone:
            return QStringLiteral("(__)____-____");
        case FieldKind::FullMobile:
            return QStringLiteral("(__)_____-____");
        case FieldKind::PostalCode:
            return QStringLiteral("__.___-___");
        case FieldKind::UpperCase:
        case FieldKind::LowerCase:
            break;
    }
    return {};
}

bool hasMask(FieldKind kind) {
    return !fieldMask(kind).isEmpty();
}

bool filtersKeys(FieldKind kind) {
    // The postal code has a mask but is typed by hand, so it is the one masked kind that does not
    // filter keys.
    return hasMask(kind) && kind != FieldKind::PostalCode;
}

}  // namespace velorina
