#include "data/text_compare.h"

#include <sqlite3.h>

#include <algorithm>

namespace velorina {
namespace {

QString withoutAccents(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString base;
    base.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            base.append(c);
        }
    }
    return base.toCaseFolded();
}

bool isAscii(const char* text, int length) {
    return std::all_of(text, text + length,
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int compareAscii(const char* a, int lengthA, const char* b, int lengthB) {
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* textA = static_cast<const char*>(a);
    const auto* textB = static_cast<const char*>(b);
    if (isAscii(textA, lengthA) && isAscii(textB, lengthB)) {
        return compareAscii(textA, lengthA, textB, lengthB);
    }
    return compareText(QString::fromUtf8(textA, lengthA), QString::fromUtf8(textB, lengthB));
}

QStringView argumentText(sqlite3_value* value, QString& storage) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    storage = QString::fromUtf8(bytes, sqlite3_value_bytes(value));
    return storage;
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QString patternStorage;
    QString valueStorage;
    QString escapeStorage;
    QChar escape;
    if (argc == 3) {
        argumentText(argv[2], escapeStorage);
        if (escapeStorage.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeStorage.at(0);
    }
    const bool matches = likeMatches(argumentText(argv[0], patternStorage),
                                     argumentText(argv[1], valueStorage), escape);
    sqlite3_result_int(context, matches ? 1 : 0);
}

// Matches folded pattern against folded value; classic backtracking over '%'.
bool matchFolded(const QString& pattern, const QString& value, QChar escape) {
    qsizetype p = 0;
    qsizetype v = 0;
    qsizetype starPattern = -1;
    qsizetype starValue = 0;
    while (v < value.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern.at(p);
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (pattern.at(p + 1) == value.at(v)) {
                    p += 2;
                    ++v;
                    continue;
                }
            } else if (pc == u'%') {
                starPattern = p++;
                starValue = v;
                continue;
            } else if (pc == u'_' || pc == value.at(v)) {
                ++p;
                ++v;
                continue;
            }
        }
        if (starPattern < 0) {
            return false;
        }
        p = starPattern + 1;
        v = ++starValue;
    }
    while (p < pattern.size() && pattern.at(p) == u'%') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

int compareText(QStringView a, QStringView b) {
    const int byBase = withoutAccents(a).compare(withoutAccents(b));
    if (byBase != 0) {
        return byBase < 0 ? -1 : 1;
    }
    const int byCase = a.toString().toCaseFolded().compare(b.toString().toCaseFolded());
    return byCase < 0 ? -1 : (byCase > 0 ? 1 : 0);
}

bool likeMatches(QStringView pattern, QStringView value, QChar escape) {
    const QString foldedEscape = escape.isNull() ? QString() : QString(escape).toCaseFolded();
    return matchFolded(pattern.toString().toCaseFolded(), value.toString().toCaseFolded(),
                       foldedEscape.isEmpty() ? QChar() : foldedEscape.at(0));
}

QString likePrefixPattern(const QString& prefix) {
    QString pattern;
    pattern.reserve(prefix.size() + 2);
    for (const QChar c : prefix) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            pattern.append(u'\\');
        }
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

void installTextComparison(sqlite3* db) {
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, &collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, &likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, &likeFunction, nullptr, nullptr);
}

}  // namespace velorina
