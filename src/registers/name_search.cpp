/*
 * Compares names with accents and letter case set aside. searchKey decomposes a name (form D),
 * drops its non-spacing marks and case-folds the rest; nameHolds and entryTypedAs both compare
 * such keys.
 */
#include "registers/name_search.h"

namespace velorina {

QString searchKey(const QString& name) {
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing) {
            key += character;
        }
    }
    return key.toCaseFolded();
}

bool nameHolds(const QString& name, const QString& typed) {
    return searchKey(name).contains(searchKey(typed));
}

int entryTypedAs(const QStringList& entries, const QString& typed) {
    const QString key = searchKey(typed.trimmed());
    if (key.isEmpty()) {
        return -1;
    }
    // An exact match anywhere beats an earlier prefix match: with entries "ABRIL" and "ABR", typed
    // "abr" gives 1, not 0.
    int begun = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = searchKey(entries.at(i).trimmed());
        if (entry == key) {
            return i;
        }
        if (begun < 0 && entry.startsWith(key)) {
            begun = i;
        }
    }
    return begun;
}

}  // namespace velorina
